#pragma once

// The native-dialog service slot and its static helpers. `NativePopups::Instance()` is the
// installed implementation; the helpers replace missing actions by the shared empty action.
//
// Until the "NativePopups" module has installed an implementation, requests made through the
// helpers wait and are shown, in order, once it is installed.

#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"

#include <string>

namespace korvet {

class NativePopups : public ServiceLocator<INativePopups> {
public:
    static const NativeAction emptyCall;   // does nothing; shared by every call

    static void Notify(const std::string& title, const std::string& message, const std::string& button,
                       NativeAction onButton);
    static void Notify(const std::string& title);   // empty message, one "OK" button, no action
    static void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                         NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo);

    // The "NativePopups" module's initialization: installs the factory's implementation in the
    // slot and shows what was requested before.
    static void InitializeModule();

    static void ResetForTests();           // empty slot, nothing waiting
};

}  // namespace korvet
