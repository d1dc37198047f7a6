/*
 * Reads and writes UTF-8 one code point at a time and builds case mapping on top of that. Next is
 * the only decoder: Decode and MapText call it in a loop with a shared index, so progress depends
 * on Next moving that index on each path. The string forms of ToUpper and ToLower run MapText,
 * which decodes, maps and re-encodes through Append. The lower-case form then makes a second pass
 * for the Greek final sigma, which depends on neighbouring letters.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Pairs of an upper-case letter one below its lower-case partner, in ranges that alternate.
bool AlternatingPair(char32_t c)
{
    // The gap at 0x130 and 0x131 is deliberate in effect: these two pair with plain i and I, and
    // the case functions test them separately.
    return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
           (c >= 0x01DE && c <= 0x01EF) || (c >= 0x01F8 && c <= 0x021F) || (c >= 0x0222 && c <= 0x0233) ||
           (c >= 0x03D8 && c <= 0x03EF) || (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) ||
           (c >= 0x04D0 && c <= 0x052F) || (c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF);
}
// The same, with the upper-case letter on the odd code point.
bool OddAlternatingPair(char32_t c)
{
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E) || (c >= 0x04C1 && c <= 0x04CE) ||
           (c >= 0x01CD && c <= 0x01DC);
}
} // namespace

// Needs i < text.size(), which is not checked. The lead byte's top bits give the length and the
// first payload bits; each continuation byte adds six more. For C3 A9, the lead leaves 3, and (3
// << 6) | 0x29 gives 0xE9, with i moved by 2.
char32_t Next(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead >> 5) == 0x6) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead >> 4) == 0xE) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead >> 3) == 0x1E) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text consumes its lead byte only; the continuation
    // bytes left over then each decode as a replacement of their own.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if (!Continuation(b)) {
            // Step over the lead alone, since the byte that broke the sequence may itself start a
            // valid character.
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return c;
}

// The size of c picks one to four bytes. 0x20AC takes the three-byte branch and becomes E2 82 AC.
void Append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) out += Next(text, i);
    return out;
}

char32_t ToUpper(char32_t c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, not a letter. The range starts after 0xDF, which keeps ß
    // unchanged.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    // One-way mapping: the micro sign becomes capital Mu, which ToLower turns into 0x3BC, not back
    // into 0xB5.
    if (c == 0xB5) return 0x39C;
    // The lower-case partner is odd here, so 0x101 gives 0x100 while 0x100 stays; the next test
    // has the parity reversed, so 0x13A gives 0x139.
    if (AlternatingPair(c)) return (c % 2 == 1) ? c - 1 : c;
    if (OddAlternatingPair(c)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    // Greek: accented vowels first, then the plain lower-case block (final sigma included).
    switch (c) {
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    case 0x3C2: return 0x3A3;
    default: break;
    }
    // Final sigma 0x3C2 lies in this range but has already returned above; subtracting 32 would
    // give 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32; // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x561 && c <= 0x586) return c - 48; // Armenian
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32; // full-width Latin
    return c;
}

char32_t ToLower(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (AlternatingPair(c)) return (c % 2 == 0) ? c + 1 : c;
    if (OddAlternatingPair(c)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x130) return 'i';
    switch (c) {
    case 0x386: return 0x3AC;
    case 0x388: return 0x3AD;
    case 0x389: return 0x3AE;
    case 0x38A: return 0x3AF;
    case 0x38C: return 0x3CC;
    case 0x38E: return 0x3CD;
    case 0x38F: return 0x3CE;
    default: break;
    }
    // 0x3A2 is skipped because adding 32 would turn it into final sigma.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x531 && c <= 0x556) return c + 48;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

namespace {
template <char32_t (*Map)(char32_t)>
std::string MapText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = Next(text, i);
        // U+FFFD can be real input or a decoding failure. Only the real one spans three bytes, EF
        // BF BD; a failure spans one.
        if (c == kReplacement && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
            out.append(text.substr(start, i - start)); // a malformed byte is kept as it was
            continue;
        }
        Append(out, Map(c));
    }
    return out;
}
char32_t Upper(char32_t c) { return ToUpper(c); }
char32_t Lower(char32_t c) { return ToLower(c); }
} // namespace

std::string ToUpper(std::string_view text) { return MapText<Upper>(text); }
std::string ToLower(std::string_view text)
{
    std::string out = MapText<Lower>(text);
    // A sigma that ends a word is written as the final form.
    auto letter = [](char32_t c) { return ToLower(c) != ToUpper(c); };
    std::u32string points = Decode(out);
    bool changed = false;
    for (std::size_t k = 1; k < points.size(); ++k) {
        // Needs a letter before and none after: "ΟΔΟΣ" is first mapped to "οδοσ", and only its
        // last sigma becomes 0x3C2. A sigma standing alone stays as it is.
        if (points[k] == 0x3C3 && letter(points[k - 1]) && (k + 1 == points.size() || !letter(points[k + 1]))) {
            points[k] = 0x3C2;
            changed = true;
        }
    }
    if (!changed) return out;
    out.clear();
    for (char32_t c : points) Append(out, c);
    return out;
}

bool BreaksAnywhere(char32_t c)
{
    // Whole blocks are tested, so full-width Latin letters and digits count as well.
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);   // supplementary ideographs
}

} // namespace engine::utf8
