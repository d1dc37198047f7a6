#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace solitaire {

// The splash picture of the current orientation, shown while the library starts.
class SplashScreenView : public engine::Component {
public:
    engine::Image* splashScreenImage = nullptr;
    engine::Sprite portraitSplashScreen;
    engine::Sprite landscapeSplashScreen;

protected:
    void Start() override;
};

} // namespace solitaire
