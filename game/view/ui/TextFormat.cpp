/*
 * Expands numbered placeholders in one pass from left to right, copying whatever it does not
 * recognise.
 */
#include "game/view/ui/TextFormat.h"

#include <cctype>

namespace solitaire {

std::string FormatText(const std::string& format, const std::vector<std::string>& arguments)
{
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested first, so "{{0}}" comes out as the literal text "{0}" and
        // takes no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            std::size_t j = i + 1;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
            // "{}" fails for want of digits, and the six-digit cap keeps stoul from overflowing.
            if (j > i + 1 && j < format.size() && format[j] == '}' && j - i - 1 <= 6) {
                const std::size_t index = std::stoul(format.substr(i + 1, j - i - 1));
                if (index < arguments.size()) {
                    // Inserted text is not scanned again, so braces inside an argument stay
                    // literal.
                    out += arguments[index];
                    i = j + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace solitaire
