/*
 * Reports the configured variant to the attribution SDK and the manager when it differs from the
 * last stored one. Initialize loads that stored value before it hands UpdateVariation to
 * ConfigReadyOnce, because the comparison with it is what keeps a later run from repeating the
 * report.
 */
#include "korvet/analytics/RemoteConfigVariation.h"

#include "engine/core/PreferenceStore.h"
#include "korvet/analytics/ConfigReadyOnce.h"
#include "korvet/analytics/Manager.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "sdk/attribution/Attribution.h"

namespace korvet::analytics {

void RemoteConfigVariation::Initialize(IRemoteConfigSystem* remote, Manager* given)
{
    remoteConfig = remote;
    manager = given;
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if (store.HasKey(dataKey)) lastVariant = store.GetString(dataKey);
    ConfigReadyOnce(remoteConfig, alive, [this] { UpdateVariation(); });
}

void RemoteConfigVariation::UpdateVariation()
{
    std::optional<std::string> value = remoteConfig ? remoteConfig->GetValueString(remoteConfigKey) : std::nullopt;
    // An empty text counts as no variant, just like a missing one.
    const std::string variant = value && !value->empty() ? *value : eventValueDefault;
    if (lastVariant && *lastVariant == variant) return;
    const std::string name = BuildEvent(variant);
    try {
        sdk::Attribution::SendEvent(name, {});
        if (manager) manager->SendEvent("auto_tracker", name);
    } catch (const std::exception& e) {
        Logger::LogException(e);
        return;
    }
    // A throw above skips this, so a later call still sees a difference and reports again.
    lastVariant = variant;
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetString(dataKey, variant);
    store.Save();
}

} // namespace korvet::analytics
