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
    static constexpr const char* PortraitPicture = "Splash/splash_portrait";
    static constexpr const char* LandscapePicture = "Splash/splash_landscape";

    // The splash picture of an orientation, decoded at the size of the screen it fills.
    static engine::Sprite Picture(bool landscape);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace solitaire
