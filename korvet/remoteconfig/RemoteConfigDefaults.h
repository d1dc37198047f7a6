#pragma once

// The default values of the remote configuration as a defaults resource holds them: one entry per
// top-level member of a JSON object, the member's value kept as its compact JSON text (so a string
// keeps its quotes). Read-only: a defaults record is never written.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvet {

struct RemoteConfigDefaults {
    std::map<std::string, std::string> Entries;

    const std::map<std::string, std::string>& AsDictionaryStringObject() const { return Entries; }

    // The defaults of a text resource ("RemoteConfig/Defaults"; ".json" is added). A missing or
    // empty resource gives none; one that is not a JSON object is logged and gives none.
    static std::optional<std::map<std::string, std::string>> Load(std::string_view resourcePath);
};

// Throws "Expected Dictionary in <json>" for anything but an object.
void from_json(const nlohmann::json& json, RemoteConfigDefaults& defaults);
// Always throws "Cannot serialize RemoteConfigDefaults".
void to_json(nlohmann::json& json, const RemoteConfigDefaults& defaults);

} // namespace korvet
