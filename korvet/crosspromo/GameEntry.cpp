/*
 * Turns the catalogue's JSON text into a list in file order plus a map from id to position in that
 * list. Load reads the resource and hands it to Parse, which collects the entries and leaves
 * dropping repeated ids to the constructor. Load turns a failure into a logged empty catalogue,
 * while Parse and both lookups throw.
 */
#include "korvet/crosspromo/GameEntry.h"

#include "engine/core/Resources.h"
#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace korvet {

namespace {

// A missing field and a field of another type both give an empty string, so "TrackId": 12 reads as
// "" and the entry is kept.
std::string TextField(const nlohmann::json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::string GameEntry::ToString() const
{
    return AppName + " (" + Id + ")\n - IconName: " + IconName + "\n - TrackId: " + TrackId + "\n - AppAction: " + AppAction;
}

CrossPromoAssetDatabase::CrossPromoAssetDatabase(std::vector<GameEntry> entries)
{
    for (GameEntry& entry : entries) {
        // The size before the push is the position this entry is about to take, so map and list
        // stay in step: ids A, B, A give A at 0 and B at 1, and the third is skipped. Entries
        // without an id share the empty key, so the first of them alone is kept.
        if (!_map.emplace(entry.Id, register_.size()).second) {
            Logger::LogWarningFormat("Cross-promotion catalogue: the app id {0} is listed twice; the later entry is left out",
                                     entry.Id);
            continue;
        }
        register_.push_back(std::move(entry));
    }
}

CrossPromoAssetDatabase CrossPromoAssetDatabase::Parse(const std::string& jsonText)
{
    const nlohmann::json json = nlohmann::json::parse(jsonText);
    std::vector<GameEntry> entries;
    // A document that is not an object gives end() here, so the check below rejects it the same
    // way as an object without the list.
    const auto list = json.is_object() ? json.find("register") : json.end();
    if (list == json.end() || !list->is_array()) throw std::invalid_argument("no \"register\" list");
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) continue;
        entries.push_back({TextField(item, "Id"), TextField(item, "IconName"), TextField(item, "Icon"),
                           TextField(item, "TrackId"), TextField(item, "AppName"), TextField(item, "AppAction")});
    }
    return CrossPromoAssetDatabase(std::move(entries));
}

CrossPromoAssetDatabase CrossPromoAssetDatabase::Load(const std::string& resourceName)
{
    const std::optional<std::string> text = engine::Resources::LoadText(resourceName);
    if (!text) {
        Logger::LogWarningFormat("Cross-promotion catalogue {0} was not found", resourceName);
        return {};
    }
    try {
        return Parse(*text);
    } catch (const std::exception& failure) {
        Logger::LogWarningFormat("Cross-promotion catalogue {0} could not be read: {1}", resourceName, failure.what());
        return {};
    }
}

const GameEntry& CrossPromoAssetDatabase::operator[](std::size_t position) const
{
    if (position >= register_.size()) throw std::out_of_range("position outside the catalogue");
    return register_[position];
}

const GameEntry& CrossPromoAssetDatabase::operator[](const std::string& id) const
{
    const auto it = _map.find(id);
    if (it == _map.end()) throw std::out_of_range("the catalogue has no app " + id);
    return register_[it->second];
}

} // namespace korvet
