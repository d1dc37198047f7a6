#pragma once

// Picks the native-dialog implementation for the platform the program runs on.

#include "korvet/native/INativePopups.h"

#include <memory>

namespace korvet {

struct NativePopupsPlatform {
    bool isEditor = false;
    bool isAndroid = false;
    bool isIPhone = false;
    bool isDesktop = false;
    static NativePopupsPlatform Current();     // from the application's platform facts
};

class NativePopupsFactory {
public:
    // In order: the editor gives the editor route whatever the target; Android and iPhone their
    // own routes; the desktop the editor route (its dialogs are drawn in the window, so flows
    // waiting for an answer go on); anything else the dummy.
    static std::unique_ptr<INativePopups> CreateImplementation();
    static std::unique_ptr<INativePopups> CreateImplementation(const NativePopupsPlatform& platform);
};

}  // namespace korvet
