/*
 * Chooses a sprite by language and puts it into the image component of the same object on each
 * localization update.
 */
#include "korvet/localization/LocalizationImage.h"

#include "engine/ui/Image.h"
#include "korvet/localization/Localization.h"

namespace korvet {

std::optional<engine::Sprite> LocalizationImage::Choose() const
{
    if (Sprites.empty()) return std::nullopt;
    const Localization* module = Localization::Instance();
    if (module) {
        // The current language gets a full pass first, so a fallback entry placed earlier in the
        // list cannot win over it.
        for (const auto& entry : Sprites)
            if (entry.Language == module->CurrentLanguage) return entry.Sprite;
        if (module->UseFallbackLanguage)
            for (const auto& entry : Sprites)
                if (entry.Language == module->FallbackLanguage) return entry.Sprite;
    }
    return Sprites.front().Sprite;
}

void LocalizationImage::OnLocalizationUpdate()
{
    if (auto* image = GetComponent<engine::Image>()) image->sprite = Choose().value_or(engine::Sprite{});
}

} // namespace korvet
