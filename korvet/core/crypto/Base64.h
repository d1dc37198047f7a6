#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks on output).
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view text); // the text's bytes as they are (UTF-8)

    // Decodes padded Base64; white space between characters is skipped. Throws
    // std::invalid_argument on any other character, a bad length or misplaced padding.
    static std::vector<std::uint8_t> Decode(std::string_view text);
    static std::string DecodeToString(std::string_view text);
};

} // namespace korvet
