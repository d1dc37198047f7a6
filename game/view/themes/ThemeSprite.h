#pragma once
// A theme's picture with a fallback: a theme whose picture is missing or does not load shows the
// same picture of another theme instead of nothing.

#include "engine/render/Sprite.h"

#include <functional>
#include <string>

namespace solitaire {

// The picture `pictureOf(index)` when it loads; else the same picture of the next theme (in list
// order, wrapping) that loads, logged; an empty sprite when no theme of the `count` has one.
engine::Sprite ThemeSprite(int count, int index, const std::function<std::string(int)>& pictureOf,
                           float pixelsPerUnit = 100.0f);

} // namespace solitaire
