/*
 * Turns remote JSON text into a SharingConfig, all or nothing. Parse walks the members of the top
 * object and hands texts and lists to two helpers that throw on a wrong type; a single catch turns
 * every such failure, and a syntax error, into an empty result plus a message. The caller
 * therefore never sees a half-filled record.
 */
#include "game/view/sharing/SharingConfig.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace solitaire {

namespace {

// JSON null is accepted and means no value, unlike any other non-text, which throws; `name` serves
// only the error message.
std::optional<std::string> Text(const nlohmann::json& value, const char* name)
{
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw std::invalid_argument(std::string(name) + " is not a text");
    return value.get<std::string>();
}

// One item that is not text rejects the whole list, null items included. An empty array gives an
// empty list, which is not the same as none.
std::optional<std::vector<std::string>> Texts(const nlohmann::json& value, const char* name)
{
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw std::invalid_argument(std::string(name) + " is not a list");
    std::vector<std::string> texts;
    for (const nlohmann::json& item : value) {
        if (!item.is_string()) throw std::invalid_argument(std::string(name) + " holds something other than text");
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

} // namespace

std::optional<SharingConfig> SharingConfig::Parse(const std::string& text, std::string* error)
{
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::invalid_argument("not a JSON object");
        // Starts with the defaults, so a member absent from the JSON keeps its own. A null member
        // does not: "SharingAppPriority": null removes the default whatsapp, facebook list and
        // leaves none.
        SharingConfig config;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& value = it.value();
            if (key == "AppLink") config.AppLink = Text(value, "AppLink");
            else if (key == "SharingPopupTitle") config.SharingPopupTitle = Text(value, "SharingPopupTitle");
            else if (key == "SharingSubject") config.SharingSubject = Text(value, "SharingSubject");
            else if (key == "SharingMessages") config.SharingMessages = Texts(value, "SharingMessages");
            else if (key == "SharingAppPriorityUS") config.SharingAppPriorityUS = Texts(value, "SharingAppPriorityUS");
            else if (key == "SharingAppPriority") config.SharingAppPriority = Texts(value, "SharingAppPriority");
            else if (key == "ShareBestScore") {
                // The field is a plain bool with no state for none, so null is refused here too.
                if (!value.is_boolean()) throw std::invalid_argument("ShareBestScore is not true or false");
                config.ShareBestScore = value.get<bool>();
            } else if (key == "CountryConfigs") {
                if (value.is_null()) {
                    config.CountryConfigs.reset();
                    continue;
                }
                if (!value.is_array()) throw std::invalid_argument("CountryConfigs is not a list");
                std::vector<SharingCountryConfig> countries;
                for (const nlohmann::json& item : value) {
                    if (!item.is_object()) throw std::invalid_argument("a country entry is not an object");
                    SharingCountryConfig country;
                    if (const auto p = item.find("SystemLangPattern"); p != item.end()) country.SystemLangPattern = Text(*p, "SystemLangPattern");
                    // The list in a country entry is not optional, so null and a missing member
                    // both end as an empty list. An entry without a pattern is kept, though
                    // SharingManager::GetCountryConfig passes over it.
                    if (const auto p = item.find("SharingAppPriority"); p != item.end())
                        country.SharingAppPriority = Texts(*p, "SharingAppPriority").value_or(std::vector<std::string>{});
                    countries.push_back(std::move(country));
                }
                config.CountryConfigs = std::move(countries);
            }
            // Any other member ("$type", "$id", "$ref" among them) chooses nothing and is ignored.
        }
        return config;
    } catch (const std::exception& e) {
        // Covers the JSON library's exceptions as well as those thrown above, since both derive
        // from std::exception.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace solitaire
