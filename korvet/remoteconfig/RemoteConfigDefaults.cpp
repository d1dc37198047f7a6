/*
 * Loads a JSON text resource into a flat map of strings, from which the remote configuration's
 * defaults are assembled. Parse and conversion errors end in Load as a log line and an empty
 * result.
 */
#include "korvet/remoteconfig/RemoteConfigDefaults.h"

#include "engine/core/Resources.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace korvet {

void from_json(const nlohmann::json& json, RemoteConfigDefaults& defaults)
{
    if (!json.is_object()) throw DataCacheException("Expected Dictionary in " + json.dump());
    defaults.Entries.clear();
    // For example, {"a": {"b": 1}} gives one entry, a, with the text {"b":1}.
    for (auto it = json.begin(); it != json.end(); ++it) defaults.Entries[it.key()] = it.value().dump();
}

void to_json(nlohmann::json&, const RemoteConfigDefaults&)
{
    throw DataCacheException("Cannot serialize RemoteConfigDefaults");
}

std::optional<std::map<std::string, std::string>> RemoteConfigDefaults::Load(std::string_view resourcePath)
{
    const std::optional<std::string> text = engine::Resources::LoadText(std::string(resourcePath) + ".json");
    // Not logged here; AssembleDefaults warns when it gets no map.
    if (!text || text->empty()) return std::nullopt;
    try {
        return DataCache::Deserialize<RemoteConfigDefaults>(*text).AsDictionaryStringObject();
    } catch (const std::exception& e) {
        Logger::LogErrorFormat("RemoteConfigSystem: the defaults resource {0} cannot be read: {1}", resourcePath, e.what());
        return std::nullopt;
    }
}

} // namespace korvet
