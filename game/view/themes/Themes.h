#pragma once
// The theme records of the three theme lists. Images are resource names (looked up by the texture
// cache); an empty name means the asset left the image out.

#include <cstdint>
#include <memory>
#include <string>

namespace solitaire {

class CardFaceSpritesProvider;

enum class ThemeType : std::int32_t { Board_Background = 0, Card_Back = 1, Card_Front = 2 };

struct Theme {
    std::string thumbnail;            // shown in the settings theme picker
};

struct BackgroundTheme : Theme {
    std::string background;           // the table
    std::string ribbonBackground;     // the HUD ribbon
    std::string ribbonMoreGame;       // the HUD's more-games button
};

struct CardBackTheme : Theme {
    std::string cardBack;
};

struct CardFaceTheme : Theme {
    // The 52 face images of the theme; shared when several lists name the same asset. Null when the
    // asset could not be read.
    std::shared_ptr<const CardFaceSpritesProvider> faceProvider;
};

} // namespace solitaire
