/*
 * Turns messages, exceptions and composite format strings into log lines and hands them to the
 * engine's log. Plain lines pass through WithContext, which appends the context object's name,
 * while the coloured overload puts the name in front. FormatTexts does the substitution for the
 * header's format templates, which convert their arguments to text beforehand.
 */
#include "korvet/core/logging/Logger.h"

#include "korvet/core/modules/TypeName.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace korvet {

namespace {

std::string WithContext(std::string_view message, const engine::Object* context)
{
    std::string line(message);
    if (context) line += " (context: " + context->GetName() + ")";
    return line;
}

} // namespace

void Logger::Log(std::string_view message, const engine::Object* context)
{
    engine::Log::Info(WithContext(message, context));
}

void Logger::LogWarning(std::string_view message, const engine::Object* context)
{
    engine::Log::Warning(WithContext(message, context));
}

void Logger::LogError(std::string_view message, const engine::Object* context)
{
    engine::Log::Error(WithContext(message, context));
}

void Logger::LogException(const std::exception& exception, const engine::Object* context)
{
    // C++ exceptions carry no stack trace; the line names the exception's type and message.
    engine::Log::Error(WithContext(QualifiedTypeName(typeid(exception)) + ": " + exception.what(), context));
}

void Logger::LogException(std::exception_ptr exception, const engine::Object* context)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so an empty one is dropped without a
    // line.
    if (!exception) return;
    try {
        // Rethrowing is how the object behind the pointer is reached; the handlers then separate
        // std::exception types from anything else thrown.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        engine::Log::Error(WithContext("unknown exception", context));
    }
}

void Logger::Log(std::string_view message, std::string_view colorHex, const engine::Object* context)
{
    const std::string contextText = context ? context->GetName() : std::string();
    engine::Log::Info("[<b>" + contextText + "</b>]: <color=#" + std::string(colorHex) + ">" + std::string(message) +
                      "</color>");
}

std::string Logger::FormatTexts(std::string_view format, const std::vector<std::string>& texts)
{
    // With the single text "7", "{0:F2} of {3}" becomes "7 of {3}": index 0 is replaced up to its
    // closing brace, while index 3 has no text and is copied character by character. "{{0}}" gives
    // "{0}", because doubled braces are handled before placeholders.
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            std::size_t index = 0;
            std::size_t k = i + 1;
            bool digits = false;
            // close is npos when no brace follows, and k < npos would still hold, so the explicit
            // test keeps k inside the format.
            while (k < close && close != std::string_view::npos && format[k] >= '0' && format[k] <= '9') {
                index = index * 10 + static_cast<std::size_t>(format[k] - '0');
                digits = true;
                ++k;
            }
            const bool wellFormed = close != std::string_view::npos && digits && (k == close || format[k] == ':' || format[k] == ',');
            if (wellFormed && index < texts.size()) {
                out += texts[index];
                // The loop's ++i then steps past the brace. Inserted text is not scanned again, so
                // braces inside an argument stay literal.
                i = close;
                continue;
            }
        }
        out.push_back(c); // a stray brace or a placeholder without argument stays as written
    }
    return out;
}

} // namespace korvet
