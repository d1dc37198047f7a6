#pragma once

#include "engine/core/Event.h"

namespace solitaire {

// The end-of-game popup's notifications the flow listens to; the popup raises them.
struct EndGamePopupEvents {
    static engine::Event<>& CloseEvent(); // the popup closed
};

} // namespace solitaire
