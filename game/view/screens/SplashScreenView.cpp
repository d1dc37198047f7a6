#include "game/view/screens/SplashScreenView.h"

#include "game/view/orientation/OrientationManager.h"
#include "engine/ui/Image.h"

namespace solitaire {

void SplashScreenView::Start()
{
    if (!splashScreenImage) return;
    const bool landscape = OrientationManager::CurrentOrientation() == engine::ScreenOrientation::LandscapeLeft;
    splashScreenImage->sprite = landscape ? landscapeSplashScreen : portraitSplashScreen;
}

} // namespace solitaire
