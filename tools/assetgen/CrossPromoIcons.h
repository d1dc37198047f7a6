#pragma once
// The icons of the studio's other games that the cross-promotion panels show: invented games,
// each a rounded square in its own colour with a motif of its kind.

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

// The games' keys; each icon is written as <root>/CrossPromo/Icons/icon_<key>.png.
const std::vector<std::string>& CrossPromoIconKeys();
constexpr int CrossPromoIconSize = 256;

void QueueCrossPromoIcons(Jobs& jobs, const std::string& root);

} // namespace assetgen
