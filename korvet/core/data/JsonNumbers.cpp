/*
 * Converts JSON values to numbers, throwing on a wrong type or range before any narrowing cast.
 * The 32-bit and list readers go through ToInt64, so the integer check lives in one place. The At
 * forms look the member up and pass its key on as the name shown in the error.
 */
#include "korvet/core/data/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace korvet::JsonNumbers {

namespace {

[[noreturn]] void Refuse(std::string_view what, const nlohmann::json& value, const char* expected)
{
    // The replace handler keeps invalid UTF-8 in the value from making dump throw its own error
    // instead of this one.
    throw std::invalid_argument(std::string(what) + " is " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                                ", not " + expected);
}

} // namespace

std::int64_t ToInt64(const nlohmann::json& value, std::string_view what)
{
    // Unsigned values are tested first because a plain read would wrap: 9223372036854775808 would
    // come out negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) Refuse(what, value, "a 64-bit integer");
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    Refuse(what, value, "an integer");
}

std::int32_t ToInt32(const nlohmann::json& value, std::string_view what)
{
    const std::int64_t number = ToInt64(value, what);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        Refuse(what, value, "a 32-bit integer");
    }
    return static_cast<std::int32_t>(number);
}

std::vector<std::int32_t> ToInt32List(const nlohmann::json& value, std::string_view what)
{
    if (!value.is_array()) Refuse(what, value, "a list of integers");
    std::vector<std::int32_t> numbers;
    numbers.reserve(value.size());
    // One bad element throws and discards the whole list.
    for (const nlohmann::json& element : value) numbers.push_back(ToInt32(element, what));
    return numbers;
}

float ToFloat(const nlohmann::json& value, std::string_view what)
{
    if (!value.is_number()) Refuse(what, value, "a number");
    const double number = value.get<double>();
    // The range is tested on the double, since 1e39 is finite there but beyond a float.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) Refuse(what, value, "a float");
    return static_cast<float>(number);
}

std::int32_t Int32At(const nlohmann::json& object, const char* key) { return ToInt32(object.at(key), key); }

std::vector<std::int32_t> Int32ListAt(const nlohmann::json& object, const char* key) { return ToInt32List(object.at(key), key); }

float FloatAt(const nlohmann::json& object, const char* key) { return ToFloat(object.at(key), key); }

} // namespace korvet::JsonNumbers
