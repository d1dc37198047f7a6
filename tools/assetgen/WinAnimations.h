#pragma once
// The win-animation assets: for each suit a shape traced by its 13 cards (one keyframe per card,
// king first) with follow-up effects, and the explosion of every card. Written as JSON.

#include "tools/assetgen/Jobs.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace assetgen {

// The animation type names that follow "ANIMATION_" in the asset names.
const std::vector<std::string>& WinAnimationNames();

// The asset of one animation type name.
nlohmann::json WinAnimation(const std::string& typeName);

// Queues the five assets, written as <root>/ANIMATION_<type>.json.
void QueueWinAnimations(Jobs& jobs, const std::string& root);

} // namespace assetgen
