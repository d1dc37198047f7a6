#pragma once

// A picture per language for the image (engine::Image) of its own object: the current language's,
// else the fallback language's (when the module uses one), else the first of the list.

#include "engine/render/Sprite.h"
#include "korvet/localization/LocalizationComponent.h"
#include "korvet/localization/LocalizationLoader.h"

#include <optional>
#include <vector>

namespace korvet {

struct LocalizedSprite {
    DeviceLanguage Language = DeviceLanguage::English;
    engine::Sprite Sprite;
};

class LocalizationImage : public LocalizationComponent {
public:
    std::vector<LocalizedSprite> Sprites;

    void OnLocalizationUpdate() override;
    // The entry chosen for the module's current state; none for an empty list. Needs the module.
    std::optional<engine::Sprite> Choose() const;
};

} // namespace korvet
