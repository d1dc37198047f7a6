/*
 * Computes a CRC-32 through zlib and converts it to and from hex text. ParseUint reads back what
 * ComputeHexHash writes, and it also takes upper-case digits and leading zeros.
 */
#include "korvet/core/crypto/Crc32Helper.h"

#include <zlib.h>

#include <stdexcept>

namespace korvet {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::uint32_t Crc32Helper::ComputeHash(std::string_view input)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(input.data());
    std::size_t left = input.size();
    while (left > 0) {
        // zlib takes the length as a uInt, which may be narrower than size_t, so long input goes
        // in pieces. The running crc is passed on, so the result is the same as for one call.
        const uInt chunk = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

std::string Crc32Helper::ComputeHexHash(std::string_view input)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint32_t value = ComputeHash(input);
    // The loop below writes nothing for zero, so that digit is returned here.
    if (value == 0) return "0";
    std::string out;
    while (value != 0) {
        // The lowest digit comes first, hence the insertion at the front: 0x1F gives "f", then
        // "1f".
        out.insert(out.begin(), kHex[value & 0x0F]);
        value >>= 4;
    }
    return out;
}

std::uint32_t Crc32Helper::ParseUint(std::string_view hexHash)
{
    std::size_t begin = 0;
    std::size_t end = hexHash.size();
    while (begin < end && IsBlank(hexHash[begin])) ++begin;
    while (end > begin && IsBlank(hexHash[end - 1])) --end;
    if (begin == end) throw std::invalid_argument("empty hex text");
    std::uint64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const int digit = HexValue(hexHash[i]);
        if (digit < 0) throw std::invalid_argument("not a hex digit in hex text");
        value = (value << 4) | static_cast<std::uint64_t>(digit);
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) throw std::invalid_argument("hex text wider than 32 bits");
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace korvet
