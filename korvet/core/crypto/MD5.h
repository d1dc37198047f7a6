#pragma once

#include <string>
#include <string_view>

namespace korvet {

// MD5 digests as stable file names (the web-resource cache keys its files by them).
class MD5 {
public:
    // The MD5 digest (RFC 1321) of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string Hash(std::string_view input);
};

} // namespace korvet
