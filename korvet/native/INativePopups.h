#pragma once

// Short system-style alerts: a notice with one button and a question with two. Calls return at
// once; the pressed button's action runs later, once, on the main thread. Texts are shown as
// given (callers localize them first).

#include <functional>
#include <string>

namespace korvet {

using NativeAction = std::function<void()>;   // an empty action does nothing

class INativePopups {
public:
    virtual ~INativePopups() = default;
    virtual void Notify(const std::string& title, const std::string& message, const std::string& button,
                        NativeAction onButton) = 0;
    virtual void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                          NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) = 0;
};

}  // namespace korvet
