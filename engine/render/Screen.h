#pragma once

// Facts about the output surface: size in pixels, device class, orientation and safe area.
// The program sets them from its window (or the off-screen surface) and on every resize; tests set
// them directly. Screen positions have their origin at the bottom-left, y up.

#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace engine {

enum class DeviceClass { Phone, Tablet };   // the desktop counts as a tablet unless told otherwise

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();                         // 96 on the desktop
    static DeviceClass GetDeviceClass();
    static ScreenOrientation Orientation();
    static Rect SafeArea();                     // the whole screen on the desktop

    // Set by the program; `SetSize` raises `Resized` when the size really changes.
    static void SetSize(int width, int height);
    static void SetDeviceClass(DeviceClass deviceClass);
    static void SetOrientation(ScreenOrientation orientation);

    static Event<int, int>& Resized();         // new width, new height

    static void ResetForTests();               // 1280 x 800 tablet, landscape, no handlers
};

}  // namespace engine
