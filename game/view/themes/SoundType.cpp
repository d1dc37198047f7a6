/*
 * Translates sound families to and from their asset names.
 */
#include "game/view/themes/SoundType.h"

#include <array>

namespace solitaire {

namespace {
// A name's position is its enum value, since both directions cast between the two. "UNDO" at index
// 4 becomes the family with value 4, so both orders must change together.
constexpr std::array<std::string_view, 7> Names = {"HUD_BUTTONS", "CARD_MOVE", "CARD_TO_FONDATION", "MAGIC",
                                                   "UNDO",        "WARNING",   "WIN"};
}

std::string_view SoundTypeName(SoundType type)
{
    const auto i = static_cast<std::size_t>(type);
    return i < Names.size() ? Names[i] : std::string_view{};
}

std::optional<SoundType> SoundTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name)
            return static_cast<SoundType>(i);
    return std::nullopt;
}

} // namespace solitaire
