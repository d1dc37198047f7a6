#pragma once

// Runs an action once per run when the remote configuration has finished its first fetch: at once
// when it already has (its notification may still be on its way and is then ignored), else on the
// notification. The action is dropped when `alive` has expired by then, so a subscriber may go
// away before the configuration does. Main thread.

#include "korvet/core/config/IRemoteConfigSystem.h"

#include <functional>
#include <memory>

namespace korvet::analytics {

void ConfigReadyOnce(IRemoteConfigSystem* remoteConfig, std::weak_ptr<void> alive, std::function<void()> action);

} // namespace korvet::analytics
