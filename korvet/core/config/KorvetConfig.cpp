/*
 * Loads a JSON resource and copies fixed group and field names into a KorvetConfig through TextAt.
 * A missing resource or an unusable document gives no configuration at all, while a missing group
 * or field only leaves its text empty, so callers have to allow for both.
 */
#include "korvet/core/config/KorvetConfig.h"

#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {
std::string TextAt(const nlohmann::json& json, const char* group, const char* field)
{
    auto g = json.find(group);
    if (g == json.end() || !g->is_object()) return {};
    auto f = g->find(field);
    return f != g->end() && f->is_string() ? f->get<std::string>() : std::string();
}
} // namespace

std::optional<KorvetConfig> KorvetConfig::Load(const std::string& assetName)
{
    const auto text = engine::Resources::LoadText(assetName);
    if (!text) return std::nullopt;
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // A discarded parse result is not an object either, so this one test covers malformed text and
    // valid JSON such as an array.
    if (!json.is_object()) return std::nullopt;
    KorvetConfig config;
    config.CrossPromo.AndroidDatabase = TextAt(json, "CrossPromo", "AndroidDatabase");
    config.CrossPromo.IosDatabase = TextAt(json, "CrossPromo", "IosDatabase");
    config.CrossPromo.StorePage = TextAt(json, "CrossPromo", "StorePage");
    config.Templates.FastRewardedLoadingScreen = TextAt(json, "Templates", "FastRewardedLoadingScreen");
    config.DebugMenu.TestersAddress = TextAt(json, "DebugMenu", "TestersAddress");
    return config;
}

} // namespace korvet
