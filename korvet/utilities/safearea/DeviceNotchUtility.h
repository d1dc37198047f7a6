#pragma once

// The screen cut-out insets the interface keeps clear of, from the chosen notch provider (made on
// first use by the factory). Every value is read anew from the provider. Main thread.

#include "korvet/utilities/safearea/NotchProviders.h"

#include <memory>
#include <string>

namespace korvet {

class DeviceNotchUtility {
public:
    static INotchProvider& NotchProvider();

    static float TopNotchHeight() { return NotchProvider().TopNotchHeight(); }
    static float BottomNotchHeight() { return NotchProvider().BottomNotchHeight(); }
    static float LeftNotchWidth() { return NotchProvider().LeftNotchWidth(); }
    static float RightNotchWidth() { return NotchProvider().RightNotchWidth(); }

    static bool HasTopNotch() { return TopNotchHeight() > 0.0f; }
    static bool HasBottomNotch() { return BottomNotchHeight() > 0.0f; }
    static bool HasLeftNotch() { return LeftNotchWidth() > 0.0f; }
    static bool HasRightNotch() { return RightNotchWidth() > 0.0f; }
    static bool HasNotch() { return HasTopNotch() || HasBottomNotch() || HasLeftNotch() || HasRightNotch(); }

    // The insets, the screen size and the safe area, one line each, for the debug page.
    static std::string DebugString();

    // Another provider in place of the factory's (null: the factory's again, made anew): the
    // developer's safe-area tool selects its own.
    static void SetNotchProvider(std::unique_ptr<INotchProvider> provider);
    static void SetNotchProviderForTests(std::unique_ptr<INotchProvider> provider) { SetNotchProvider(std::move(provider)); }
};

} // namespace korvet
