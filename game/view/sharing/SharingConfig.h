#pragma once

// The remote record "SharingConfig": the messages and link of a share, the sheet's title and
// subject, and the order in which the messaging apps are tried (one list for the United States,
// one elsewhere; package lists per system language for the chooser).

#include <optional>
#include <string>
#include <vector>

namespace solitaire {

struct SharingCountryConfig {
    std::optional<std::string> SystemLangPattern;   // contained in the system language's name
    std::vector<std::string> SharingAppPriority;    // Android packages put first in the chooser
};

struct SharingConfig {
    std::optional<std::string> AppLink;
    std::optional<std::string> SharingPopupTitle;
    std::optional<std::string> SharingSubject;
    std::optional<std::vector<std::string>> SharingMessages;
    std::optional<std::vector<SharingCountryConfig>> CountryConfigs;
    std::optional<std::vector<std::string>> SharingAppPriorityUS = std::vector<std::string>{"facebook", "whatsapp"};
    std::optional<std::vector<std::string>> SharingAppPriority = std::vector<std::string>{"whatsapp", "facebook"};
    bool ShareBestScore = false;

    // The record read from remote text: a JSON object whose members are the fields above (absent
    // ones keep their defaults, "$type", "$id" and "$ref" are ignored); none when the text is no
    // such object or a member has the wrong type.
    static std::optional<SharingConfig> Parse(const std::string& text, std::string* error = nullptr);
};

} // namespace solitaire
