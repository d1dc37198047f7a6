#pragma once

#include "engine/core/Event.h"

namespace solitaire {

// The user-agreement screen as the consent state sees it: its accept event and its set-up.
// The screen of the loaded agreement scene puts itself in ServiceLocator<IUserAgreementScreen>
// while it lives.
class IUserAgreementScreen {
public:
    virtual ~IUserAgreementScreen() = default;
    virtual engine::Event<>& ClickAcceptEvent() = 0; // raised when the player accepts the terms
    virtual void Initialize() = 0;
};

} // namespace solitaire
