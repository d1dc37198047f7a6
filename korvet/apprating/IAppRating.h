#pragma once

// The rating prompt as the game and the library see it, and the platform dialog behind it.

#include "engine/core/Event.h"
#include "korvet/core/modules/ServiceLocator.h"

namespace korvet {

class IAppRating {
public:
    virtual ~IAppRating() = default;
    virtual void Initialize() = 0;
    // Counts one rating event (a won game) and shows the prompt when its conditions hold.
    virtual void RegisterEventAndTryToShowPopup() = 0;
};

// The service slot of the rating prompt.
using AppRating = ServiceLocator<IAppRating>;

class IAppRatingPopup {
public:
    virtual ~IAppRatingPopup() = default;
    virtual void ShowRatingPopup() = 0;
};

// A dialog that reports the player's choice; the events are raised on the main thread.
class IAppRatingCustomPopup {
public:
    virtual ~IAppRatingCustomPopup() = default;
    engine::Event<> Rated;
    engine::Event<> NeverRemind;
    engine::Event<> RemindMeLater;
};

} // namespace korvet
