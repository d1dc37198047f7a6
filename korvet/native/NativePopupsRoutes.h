#pragma once

// The implementations of the native dialogs, one per platform route, each without state.

#include "korvet/native/INativePopups.h"

namespace korvet {

// Android: the plugin's alert dialog in its light theme; a positive button, and for a question a
// negative one. Actions are handed on as they are.
class NativePopupsAndroid : public INativePopups {
public:
    void Notify(const std::string& title, const std::string& message, const std::string& button,
                NativeAction onButton) override;
    void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                  NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) override;
};

// iOS: the plugin's alert controller in the alert style. For a question the second button is
// added first and the preferred one last, marked preferred. Empty actions become no-op actions.
class NativePopupsIos : public INativePopups {
public:
    void Notify(const std::string& title, const std::string& message, const std::string& button,
                NativeAction onButton) override;
    void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                  NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) override;
};

// The editing environment and the desktop: the immediate-mode editor dialog.
class NativePopupsEditor : public INativePopups {
public:
    void Notify(const std::string& title, const std::string& message, const std::string& button,
                NativeAction onButton) override;
    void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                  NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) override;
};

// Platforms without any dialog: every call is swallowed and no action ever runs.
class NativePopupsDummy : public INativePopups {
public:
    void Notify(const std::string& title, const std::string& message, const std::string& button,
                NativeAction onButton) override;
    void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                  NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) override;
};

}  // namespace korvet
