#pragma once

// The screen orientation of the run, fixed by the device class: portrait (1) on phones, landscape
// left (3) on everything else. Every part that lays out or picks resources by orientation asks
// here; each read applies the rule to the screen again, so a rotated device comes back to it.
// A self-creating singleton kept for the whole run. Main thread only.

#include "korvet/core/modules/PersistentSingleton.h"

#include "engine/render/Screen.h"

namespace solitaire {

class OrientationManager : public korvet::PersistentSingleton<OrientationManager> {
public:
    // Decides the orientation from the device class, stores it and sets the screen to it.
    static void SetupScreenOrientation();
    // SetupScreenOrientation, then the stored orientation.
    static engine::ScreenOrientation CurrentOrientation();

    engine::ScreenOrientation currentOrientation = engine::ScreenOrientation::Unknown;
};

} // namespace solitaire
