#pragma once

// The screen facts the safe-area code reads: size, orientation and the platform's safe area
// (pixels, origin bottom-left). They come from the engine's screen unless a simulated device is
// set in their place (the developer's safe-area tool, tests).

#include "engine/math/Rect.h"
#include "engine/render/Screen.h"

#include <functional>
#include <optional>

namespace korvet {

struct ScreenSafeArea {
    int width = 0;
    int height = 0;
    engine::ScreenOrientation orientation = engine::ScreenOrientation::LandscapeLeft;
    engine::Rect safeArea;

    static ScreenSafeArea Current();
    // Puts simulated facts in place of the screen's; nothing goes back to the screen. Main thread.
    static void Simulate(std::optional<ScreenSafeArea> facts);
    // Takes the safe area alone from `source` (the safe-area tool) while it answers one; the
    // screen's other facts stay the screen's. An empty function stops it. Main thread.
    static void SimulateSafeArea(std::function<std::optional<engine::Rect>()> source);
};

} // namespace korvet
