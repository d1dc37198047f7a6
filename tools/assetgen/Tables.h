#pragma once
// Table backgrounds with their HUD ribbon and more-games ribbon images and a settings thumbnail,
// drawn for portrait and landscape screens.

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

const std::vector<std::string>& TableIds();      // theme folder names, in theme order

// Queues every table's images under <root>/Themes/Boards/<id>/:
// background_portrait.png, background_landscape.png, ribbon_portrait.png, ribbon_landscape.png,
// moregames_portrait.png, moregames_landscape.png, thumbnail.png.
void QueueTables(Jobs& jobs, const std::string& root);

} // namespace assetgen
