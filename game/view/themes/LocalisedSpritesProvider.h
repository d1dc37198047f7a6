#pragma once
// Images that carry text, per language: one slot per SpriteType, for portrait (or both
// orientations) and for landscape.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace solitaire {

enum class SpriteType : std::int32_t {
    PLAY_AGAIN = 0,
    WIN = 1,
    NEW_RECORD = 2,
    WIZARD = 3,
    HINT = 4,
    NEW_GAME = 5,
    UNDO = 6,
    SETTINGS = 7,
};
inline constexpr std::size_t SpriteTypeCount = 8;

struct LocalizationSprites {
    std::string language;                                        // language name, e.g. "English"
    bool applyOnBothOrientation = false;
    std::array<std::string, SpriteTypeCount> BothOrPortraitSprites;   // index = SpriteType
    std::array<std::string, SpriteTypeCount> LandscapeSprites;
};

class LocalisedSpritesProvider {
public:
    std::vector<LocalizationSprites> sprites;

    // The directory's provider; null when the directory is unreachable.
    static const LocalisedSpritesProvider* Resource();

    // The first entry of `language`, else the first of `fallbackLanguage`, else null.
    const LocalizationSprites* GetSprites(const std::string& language, const std::string& fallbackLanguage) const;
};

} // namespace solitaire
