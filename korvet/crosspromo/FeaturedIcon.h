#pragma once

// A featured icon shows one promoted app's icon on another surface's image and moves on to the
// next app at every refresh (the rotation is the module's, shared by every featured icon). The
// banner controller is the hook a cross-promotion banner would hang on; it has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "korvet/crosspromo/CrossPromoTypes.h"
#include "korvet/crosspromo/GameEntry.h"

#include <optional>

namespace engine {
class Image;
}

namespace korvet {

class AFeaturedIconHandler : public engine::Component, public ICrossPromoMediaResolver {
public:
    std::optional<GameEntry> CurrentEntry;
    engine::Handle<engine::Image> image;

    // The next entry's icon and one impression; nothing without an image or before the module
    // is ready with entries.
    void RefreshIcon();

protected:
    // An icon already shown (the surface refreshed it before this component first ran) stays.
    void Start() override
    {
        if (!CurrentEntry) RefreshIcon();
    }
};

class SettingsFeaturedIconHandler : public AFeaturedIconHandler {
public:
    CrossPromoMediaTypes CrossPromoMedia() const override { return CrossPromoMediaTypes::SettingsButtonIcon; }
};

class UiCrossPromoBannerController : public SceneSingleton<UiCrossPromoBannerController> {
public:
    bool enableHandlerOnFocus = true;
    void EnableHandler(bool /*enable*/) {}
    // Callers switch the handler only when the scene has a controller.
    static void EnableHandlerIfPresent(bool enable)
    {
        if (UiCrossPromoBannerController* controller = Instance()) controller->EnableHandler(enable);
    }
};

} // namespace korvet
