#pragma once

#include <cstdint>

namespace solitaire {

// The key of every popup template; the value is also the template's index in the template list.
// Values 1, 7 to 11, 15 and 16 are not defined.
enum class PopupType : std::int32_t {
    SETTINGS = 0,
    NOTIFICATION = 2,
    RULES = 3,
    END_GAME = 4,
    STATISTICS = 5,
    GAME_BLOCKED = 6,
    NEW_GAME_ANDROID = 12,
    NEW_GAME_IOS = 13,
    PRIVACY = 14,
    QUIT_GAME_ANDROID = 17,
    QUIT_GAME_IOS = 18,
    CALIFORNIA = 19,
    ALLOW_SEND_DATA = 20,
    COUNT = 21, // the size of the template list, not a popup
};

// What the short notification popup says.
enum class NotificationType : std::int32_t {
    NO_HINT = 0,
    NO_JOKER = 1,
};

} // namespace solitaire
