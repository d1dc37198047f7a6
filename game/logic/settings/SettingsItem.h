#pragma once

#include "engine/core/Event.h"

#include <cstdint>

namespace solitaire {

// The rows of the settings screen; the values name the setting a change event is about.
enum class SettingsItem : std::int32_t {
    CONTACT = 0,
    STATISTICS = 1,
    RULES = 2,
    SOUND = 3,
    CARD_DRAWED = 4,
    LEFT_HAND = 5,
    HINTS_JOKER = 6,
    TIME_MOVES = 7,
    VEGAS_SCORE = 8,
    VEGAS_CUMULATIVE = 9,
    BOARD_THEME = 10,
    CARD_BACK_THEME = 11,
    CARD_FRONT_THEME = 12,
    WINNING_DEALS = 15,
    VERSION = 16,
    PRIVACY = 17,
    STORE = 18,
    SHARE = 19,
};

// A setting's on/off change: the setting and its new value (raised even when unchanged).
using ToggleFieldChangeEvent = engine::Event<SettingsItem, bool>;

// A setter's work: stores `value` in `field`, then raises `changed` with the setting and the
// stored value (also when it did not change).
template <class T, class Event>
void StoreAndRaise(T& field, T value, Event& changed, SettingsItem item)
{
    field = value;
    changed.Invoke(item, field);
}

} // namespace solitaire
