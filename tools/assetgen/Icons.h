#pragma once
// HUD button icons (white glyphs on transparent ground with a soft shadow) and the interface art
// of the popups, the splash screen and the per-language banners.

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

// HUD icon names, written as <root>/HUD/<name>.png.
const std::vector<std::string>& HudIconNames();

// Queues the HUD icons, the popup art under <root>/UI/, the splash pictures under <root>/Splash/
// and the English banners under <root>/Localized/en/.
void QueueIcons(Jobs& jobs, const std::string& root);

} // namespace assetgen
