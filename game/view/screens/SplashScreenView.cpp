/*
 * Puts one full-screen picture into the splash image, loading only the one the current orientation
 * needs, and gives the cached textures back when the view is destroyed.
 */
#include "game/view/screens/SplashScreenView.h"

#include "game/view/orientation/OrientationManager.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"

namespace solitaire {

engine::Sprite SplashScreenView::Picture(bool landscape)
{
    const char* name = landscape ? LandscapePicture : PortraitPicture;
    engine::TextureCache& cache = engine::TextureCache::Instance();
    // The limit has to be set before GetSprite, which may decode the picture.
    cache.LimitDecodedSize(name, engine::Screen::Width(), engine::Screen::Height());
    return cache.GetSprite(name);
}

void SplashScreenView::Start()
{
    if (!splashScreenImage) return;
    const bool landscape = OrientationManager::CurrentOrientation() == engine::ScreenOrientation::LandscapeLeft;
    engine::Sprite& chosen = landscape ? landscapeSplashScreen : portraitSplashScreen;
    // A sprite already assigned to the field wins; the cache is asked only when there is none.
    if (!chosen.IsValid()) {
        chosen = Picture(landscape);
    }
    splashScreenImage->sprite = chosen;
}

void SplashScreenView::OnDestroy()
{
    // Shown once a run: the pictures go with the splash (its image goes in the same pass).
    engine::TextureCache::Instance().Release(LandscapePicture);
    // Both names are released, so nobody has to remember which was loaded.
    engine::TextureCache::Instance().Release(PortraitPicture);
}

} // namespace solitaire
