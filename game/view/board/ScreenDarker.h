#pragma once

// The translucent overlay that dims the table while a hint preview plays: a dark quad lying
// between the table's cards and the cards brought to the front. A scene singleton.

#include "korvet/core/modules/SceneSingleton.h"
#include "engine/render/Sprite.h"

namespace solitaire {

class ScreenDarker : public korvet::SceneSingleton<ScreenDarker> {
public:
    static constexpr float OverlayZ = -50.5f; // just behind a card lifted from z = -1

    float targetAlpha = 0.75f;
    void Appear(float duration);    // shows the overlay and fades it to targetAlpha
    void Disappear(float duration); // fades it out, then hides it

    // A small white sprite that any plain-coloured quad can draw with.
    static engine::Sprite WhiteSprite();

protected:
    void OnSingletonReady() override;
};

} // namespace solitaire
