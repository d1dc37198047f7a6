#pragma once

// The description of one alert handed to the platform's alert facility (the native-services
// plugin's dialog on Android, its alert controller on iOS), and the slot that facility fills.
// The desktop has no such facility: nothing is presented there and the call reports false.

#include "korvet/native/INativePopups.h"

#include <functional>
#include <string>
#include <vector>

namespace korvet {

struct NativeAlert {
    enum class Style { AndroidLight, IosAlert };
    enum class Role { Positive, Negative, Default };

    struct Button {
        std::string label;
        NativeAction action;        // empty: pressing only closes the alert
        Role role = Role::Default;
        bool preferred = false;
    };

    Style style = Style::AndroidLight;
    std::string title;
    std::string message;
    std::vector<Button> buttons;    // in the order they are added to the platform alert
};

class NativeAlertPlugin {
public:
    using Presenter = std::function<void(const NativeAlert&)>;
    static void SetPresenter(Presenter presenter);        // empty: no facility
    static bool Present(const NativeAlert& alert);        // false (logged) without a facility
};

}  // namespace korvet
