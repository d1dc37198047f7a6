#pragma once

// Shortcuts of code for localized texts. They read the localization module's instance, which must
// exist (without it a key comes back unchanged).

#include "korvet/core/time/DateTime.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvet {

using LocalizationParams = std::vector<std::pair<std::string, std::string>>;

class LocalizationHelper {
public:
    static std::string L(const std::string& tag);
    static std::string L(const std::string& tag, const std::optional<LocalizationParams>& replace);
    // For each pair in order with a non-empty key, its first occurrence (any case) becomes the value.
    static std::string Apply(const std::string& text, const std::optional<LocalizationParams>& replace);
};

struct L {
    static std::pair<std::string, std::string> Param(std::string key, std::string value)
    {
        return {std::move(key), std::move(value)};
    }
};

class LocalizationDate {
public:
    static std::string LocalizedMonth(const DateTime& date);     // key "January" ... "December"
    static std::string LocalizedDay(const DateTime& date);       // key "Sunday" ... "Saturday"
    static std::string LocalizedLongDate(const DateTime& date);  // "{day}, {dd} {month}, {yyyy}"
};

} // namespace korvet
