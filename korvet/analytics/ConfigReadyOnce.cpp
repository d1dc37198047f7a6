/*
 * Runs an action once, either immediately or on the ready notification.
 */
#include "korvet/analytics/ConfigReadyOnce.h"

namespace korvet::analytics {

void ConfigReadyOnce(IRemoteConfigSystem* remoteConfig, std::weak_ptr<void> alive, std::function<void()> action)
{
    if (!remoteConfig) return;
    // Both copies of run share this flag, so whichever call comes second does nothing.
    auto done = std::make_shared<bool>(false);
    auto run = [done, alive, action] {
        if (*done || alive.expired()) return;
        *done = true;
        action();
    };
    remoteConfig->OnConfigReady().Add(run);
    if (remoteConfig->InitialFetchDone()) run();
}

} // namespace korvet::analytics
