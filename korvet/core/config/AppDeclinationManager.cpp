/*
 * Fills the two platform configurations once the singleton is ready, reading from a JSON resource
 * only those that SetAssets has not already supplied. Both loaders share one template, which logs
 * a missing or malformed asset and still returns an object holding its defaults, so neither of
 * them returns null.
 */
#include "korvet/core/config/AppDeclinationManager.h"

#include "engine/core/Resources.h"
#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {
template <class T>
std::unique_ptr<T> LoadAsset(const std::string& assetName)
{
    auto asset = std::make_unique<T>();
    const auto text = engine::Resources::LoadText(assetName);
    if (!text) {
        Logger::LogErrorFormat("App configuration {0} was not found in the resources; defaults are used", assetName);
        return asset;
    }
    // With exceptions switched off by the last argument, malformed text gives a discarded value,
    // tested next, instead of a throw.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        Logger::LogErrorFormat("App configuration {0} is not valid JSON; defaults are used", assetName);
        return asset;
    }
    asset->Read(json);
    return asset;
}
} // namespace

std::unique_ptr<AppDeclinationAndroid> AppDeclinationManager::LoadAndroid(const std::string& assetName)
{
    return LoadAsset<AppDeclinationAndroid>(assetName);
}

std::unique_ptr<AppDeclinationIOS> AppDeclinationManager::LoadIos(const std::string& assetName)
{
    return LoadAsset<AppDeclinationIOS>(assetName);
}

void AppDeclinationManager::SetAssets(std::unique_ptr<AppDeclinationAndroid> android, std::unique_ptr<AppDeclinationIOS> ios)
{
    // A null argument is replaced by a default object, so after this call OnSingletonReady finds
    // both pointers set and loads nothing.
    Android = android ? std::move(android) : std::make_unique<AppDeclinationAndroid>();
    IOS = ios ? std::move(ios) : std::make_unique<AppDeclinationIOS>();
}

void AppDeclinationManager::OnSingletonReady()
{
    if (!Android) Android = LoadAndroid();
    if (!IOS) IOS = LoadIos();
}

const AppDeclination* AppDeclinationManager::CurrentDeclination()
{
    const AppDeclinationManager* manager = Instance();
    return manager && manager->Android ? manager->Android.get() : nullptr;
}

} // namespace korvet
