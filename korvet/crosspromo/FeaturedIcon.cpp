/*
 * Moves on to the module's next promoted app, puts its icon on the target image and counts one
 * impression. The image and readiness checks come before NextEntry, so a refresh that fails them
 * uses up no turn of the shared rotation.
 */
#include "korvet/crosspromo/FeaturedIcon.h"

#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "korvet/crosspromo/CrossPromo.h"

namespace korvet {

void AFeaturedIconHandler::RefreshIcon()
{
    engine::Image* target = image.Get();
    if (!target) return;
    CrossPromo* module = CrossPromo::Instance();
    if (!module || !module->Ready() || module->Entries().empty()) return;
    CurrentEntry = module->NextEntry();
    if (!CurrentEntry) return;
    target->sprite = engine::TextureCache::Instance().GetSprite(CurrentEntry->Icon);
    target->preserveAspect = true;
    CrossPromoAnalyticsHelper::DispatchResourceImpression(*this, CurrentEntry->Id, CurrentEntry->TrackId);
}

} // namespace korvet
