/*
 * Encodes three bytes at a time into four characters of six bits each, and decodes by the reverse
 * path through a lookup table. Both public decoders share one template that differs only in the
 * container it fills. Decoding first strips white space, so the length and padding checks see only
 * significant characters.
 */
#include "korvet/core/crypto/Base64.h"

#include <array>
#include <stdexcept>

namespace korvet {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time: 'A' maps to 0 and '/' to 63, while -1 marks every byte
// outside it.
constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

template <class Out>
Out DecodeInto(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) compact.push_back(c);
    if (compact.size() % 4 != 0) throw std::invalid_argument("Base64 text has a length that is not a multiple of four");

    std::size_t padding = 0;
    if (!compact.empty() && compact.back() == '=') ++padding;
    if (compact.size() >= 2 && compact[compact.size() - 2] == '=') ++padding;

    Out out;
    out.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        const bool last = i + 4 == compact.size();
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = compact[i + k];
            int v = 0;
            if (c == '=') {
                // Padding may stand only at the end of the last group. "AA=A" counts one padding
                // character, so '=' is allowed at index 3 only and the one at index 2 throws.
                if (!last || k < 4 - padding) throw std::invalid_argument("Base64 text has misplaced padding");
            } else {
                v = kDecode[static_cast<unsigned char>(c)];
                if (v < 0) throw std::invalid_argument("Base64 text holds a character outside the alphabet");
            }
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        // Each padding character drops one byte of the last group. "TWE=" has one, so two bytes
        // come out: shift 16 gives 0x4D and shift 8 gives 0x61, the text "Ma".
        const std::size_t count = last ? 3 - padding : 3;
        for (std::size_t k = 0; k < count; ++k)
            out.push_back(static_cast<typename Out::value_type>((group >> (16 - 8 * k)) & 0xFF));
    }
    return out;
}

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    // Rounds up to whole groups, so 4 bytes reserve 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(kAlphabet[(group >> 6) & 63]);
        out.push_back(kAlphabet[group & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two leftover bytes are placed at the top of the group, with zero bits below. The
        // single byte 0x4D gives the indexes 19 and 16, hence "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64::Encode(std::string_view text)
{
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) { return DecodeInto<std::vector<std::uint8_t>>(text); }

std::string Base64::DecodeToString(std::string_view text) { return DecodeInto<std::string>(text); }

} // namespace korvet
