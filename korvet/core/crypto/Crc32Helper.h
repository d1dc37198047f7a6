#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvet {

// The standard CRC-32 (the one of zlib and PNG) of texts, as a number or as hex text.
class Crc32Helper {
public:
    static std::uint32_t ComputeHash(std::string_view input);   // over the text's UTF-8 bytes
    static std::string ComputeHexHash(std::string_view input);  // lower-case hex, no leading zeros

    // Reads hex digits (blanks before and after allowed, no "0x"); throws std::invalid_argument
    // for anything else or a value wider than 32 bits.
    static std::uint32_t ParseUint(std::string_view hexHash);
};

} // namespace korvet
