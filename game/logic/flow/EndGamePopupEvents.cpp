/*
 * Creates the popup's one shared close event on first use.
 */
#include "game/logic/flow/EndGamePopupEvents.h"

namespace solitaire {

engine::Event<>& EndGamePopupEvents::CloseEvent()
{
    static engine::Event<> event;
    return event;
}

} // namespace solitaire
