/*
 * Turns keys into localized texts through the module's current instance, then fills placeholders
 * or composes dates from the results. The date functions use English month and day names as keys,
 * so without a module they still give readable English.
 */
#include "korvet/localization/LocalizationHelper.h"

#include "korvet/core/utilities/StringHelper.h"
#include "korvet/localization/Localization.h"

#include <cstdio>

namespace korvet {

namespace {
const char* const Months[] = {"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};
const char* const Days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Lookup(const std::string& key)
{
    const Localization* module = Localization::Instance();
    return module ? module->Get(key) : key;
}
} // namespace

std::string LocalizationHelper::L(const std::string& tag)
{
    return Lookup(tag);
}

std::string LocalizationHelper::L(const std::string& tag, const std::optional<LocalizationParams>& replace)
{
    return Apply(L(tag), replace);
}

std::string LocalizationHelper::Apply(const std::string& text, const std::optional<LocalizationParams>& replace)
{
    if (!replace) return text;
    std::string result = text;
    // Each pair works on the result of the one before, so an inserted value can itself be matched
    // by a later key.
    for (const auto& [key, value] : *replace)
        if (!key.empty()) result = StringHelper::ReplaceIgnoreCase(result, key, value);
    return result;
}

std::string LocalizationDate::LocalizedMonth(const DateTime& date)
{
    // Month() must be 1 to 12; 1 reads index 0, "January".
    return Lookup(Months[date.Month() - 1]);
}

std::string LocalizationDate::LocalizedDay(const DateTime& date)
{
    return Lookup(Days[date.DayOfWeek()]);
}

std::string LocalizationDate::LocalizedLongDate(const DateTime& date)
{
    char day[8];
    // Pads to two digits: without a module, 5 March 2023 gives "Sunday, 05 March, 2023".
    std::snprintf(day, sizeof(day), "%02d", date.Day());
    return LocalizedDay(date) + ", " + day + " " + LocalizedMonth(date) + ", " + std::to_string(date.Year());
}

} // namespace korvet
