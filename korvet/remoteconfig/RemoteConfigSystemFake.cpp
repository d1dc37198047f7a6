/*
 * Keeps configuration entries as strings in memory and answers lookups from them. Both forms of
 * Initialize end in the map form, which merges the entries and then raises the ready event, so
 * listeners already find the new values.
 */
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace korvet {

RemoteConfigSystemFake::Values RemoteConfigSystemFake::RetrieveDataDict(const std::string& json)
{
    const nlohmann::json document = nlohmann::json::parse(json);
    if (!document.is_object()) throw std::invalid_argument("the fake's configuration is not a JSON object");
    Values values;
    // dump keeps the JSON form: the number 5 is stored as 5, while a string is stored with its
    // quotes.
    for (auto it = document.begin(); it != document.end(); ++it) values[it.key()] = it.value().dump();
    return values;
}

void RemoteConfigSystemFake::Initialize(const std::string& json) { Initialize(RetrieveDataDict(json)); }

void RemoteConfigSystemFake::Initialize(const Values& map)
{
    for (const auto& [key, value] : map) data[key] = value;
    NotifyInitializationFinish();
}

void RemoteConfigSystemFake::NotifyInitializationFinish()
{
    // Set before the event, so a listener that asks InitialFetchDone gets true.
    initialFetchDone = true;
    configReady.Invoke();
}

std::vector<std::string> RemoteConfigSystemFake::GetKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : data) keys.push_back(key);
    return keys;
}

std::optional<std::string> RemoteConfigSystemFake::GetValueString(const std::string& key) const
{
    const auto it = data.find(key);
    return it == data.end() ? std::string() : it->second;
}

} // namespace korvet
