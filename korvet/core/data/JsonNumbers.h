#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvet {

// Numbers read from stored records and configuration, checked before they are converted: a JSON
// float where an integer is expected, or a value outside the target type, is a decode error
// (std::invalid_argument naming `what`), never a silent, undefined conversion.
namespace JsonNumbers {

std::int32_t ToInt32(const nlohmann::json& value, std::string_view what);
std::int64_t ToInt64(const nlohmann::json& value, std::string_view what);
std::vector<std::int32_t> ToInt32List(const nlohmann::json& value, std::string_view what);
// Any JSON number that is finite and within a float's range.
float ToFloat(const nlohmann::json& value, std::string_view what);

// The member `key` of an object (nlohmann's out_of_range when it is missing), checked as above.
std::int32_t Int32At(const nlohmann::json& object, const char* key);
std::vector<std::int32_t> Int32ListAt(const nlohmann::json& object, const char* key);
float FloatAt(const nlohmann::json& object, const char* key);

} // namespace JsonNumbers

// a + b, held at the ends of the 32-bit range instead of overflowing: counters that a stored
// record may have brought close to the maximum stay there.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}

// value truncated toward zero, held at the ends of the 32-bit range (NaN gives 0): a float that
// grew too large never becomes an undefined conversion.
constexpr std::int32_t SaturatingTruncate(double value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

} // namespace korvet
