/*
 * Converts colours to packed integers and hexadecimal text and back. Encoding goes through Byte
 * and ColorToInt, and the text forms print that integer. Parsing reads digit pairs through
 * HexByte, which accepts any text: missing characters and non-digits count as F, so short input
 * yields high channel values instead of an error.
 */
#include "korvet/core/utilities/ColorHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvet {

namespace {

std::int64_t Byte(float channel)
{
    // 0.5 gives 127.5, which rounds to the even 128. The 64-bit result leaves room for channels
    // above 1 when ColorToInt shifts them.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(channel) * 255.0));
}

int Digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 15;
}

int HexByte(std::string_view text, size_t at)
{
    // Each digit is checked separately: a text ending in a single 1 reads as 1F, 31, and a
    // position past the end reads as 255.
    const char high = at < text.size() ? text[at] : 'F';
    const char low = at + 1 < text.size() ? text[at + 1] : 'F';
    return Digit(high) * 16 + Digit(low);
}

constexpr float ByteScale = 0.003921569f;

} // namespace

std::uint32_t ColorHelper::ColorToInt(const engine::Color& c)
{
    // The bytes are added, so a channel above 1 carries into its neighbour: green 2.0 is 510,
    // which adds 1 to red and leaves 254. In range, (1, 0.5, 0, 1) gives FF8000FF.
    const std::int64_t value = (Byte(c.r) << 24) + (Byte(c.g) << 16) + (Byte(c.b) << 8) + Byte(c.a);
    return static_cast<std::uint32_t>(value);
}

std::string ColorHelper::Encode(const engine::Color& c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%06X", (ColorToInt(c) >> 8) & 0xFFFFFFu);
    return buffer;
}

std::string ColorHelper::Encode32(const engine::Color& c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%08X", ColorToInt(c));
    return buffer;
}

std::string ColorHelper::EncodeAlpha(float a)
{
    char buffer[8];
    // Clamping keeps the text at two digits: 1.5 rounds to 382, is cut to 255 and prints FF.
    std::snprintf(buffer, sizeof(buffer), "%02X", static_cast<unsigned>(std::clamp<std::int64_t>(Byte(a), 0, 255)));
    return buffer;
}

engine::Color ColorHelper::ParseColor24(std::string_view text, size_t offset)
{
    return {HexByte(text, offset) * ByteScale, HexByte(text, offset + 2) * ByteScale,
            HexByte(text, offset + 4) * ByteScale, 1.0f};
}

engine::Color ColorHelper::ParseColor32(std::string_view text, size_t offset)
{
    return {HexByte(text, offset) * ByteScale, HexByte(text, offset + 2) * ByteScale,
            HexByte(text, offset + 4) * ByteScale, HexByte(text, offset + 6) * ByteScale};
}

float ColorHelper::ParseAlpha(std::string_view text, size_t index)
{
    // The index names the character before the digits: "#80" with index 0 reads 80, which is 128 /
    // 255, about 0.5.
    return std::clamp(HexByte(text, index + 1) / 255.0f, 0.0f, 1.0f);
}

engine::Color ColorHelper::SetAlpha(const engine::Color& color, float a)
{
    return {color.r, color.g, color.b, std::clamp(a, 0.0f, 1.0f)};
}

} // namespace korvet
