#include "game/view/screens/SplashScreenView.h"

#include "game/view/orientation/OrientationManager.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"

namespace solitaire {

void SplashScreenView::Start()
{
    if (!splashScreenImage) return;
    const bool landscape = OrientationManager::CurrentOrientation() == engine::ScreenOrientation::LandscapeLeft;
    engine::Sprite& chosen = landscape ? landscapeSplashScreen : portraitSplashScreen;
    if (!chosen.IsValid()) {
        chosen = engine::TextureCache::Instance().GetSprite(landscape ? LandscapePicture : PortraitPicture);
    }
    splashScreenImage->sprite = chosen;
}

} // namespace solitaire
