#pragma once

#include "korvet/core/events/Notification.h"

namespace korvet {

// The event hub's game-round notifications, as the custom-events library and the
// tracking-permission gate see it. Subscribe with Add, unsubscribe with Remove (any thread).
class IEventManager {
public:
    virtual ~IEventManager() = default;
    virtual Notification& GameRoundFinished() = 0;
    virtual Notification& GameRoundStarted() = 0;
    virtual Notification& GameEnded() = 0;
    virtual void EmitGameRoundFinished() = 0;
};

} // namespace korvet
