/*
 * Shows an entry's icon and name on a button's widgets. An entry without an id leaves both
 * unchanged, and either widget may be null without affecting the other.
 */
#include "korvet/crosspromo/IconPanelParts.h"

#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "korvet/crosspromo/GameEntry.h"

namespace korvet::iconpanel {

void ShowApp(const GameEntry& app, engine::Image* icon, engine::Text* name)
{
    if (app.IsEmpty()) return;
    if (icon) {
        icon->sprite = engine::TextureCache::Instance().GetSprite(app.Icon);
        icon->preserveAspect = true;
    }
    if (name) name->text = app.AppName;
}

} // namespace korvet::iconpanel
