#pragma once

// The simulated tracking prompt of the editor provider, on the root of the template
// "EditorAttPopupCanvas": its allow and deny buttons raise OnAllowTracking and OnDenyTracking.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace korvet {

class EditorAttPopupView : public engine::Component {
public:
    engine::Event<> OnAllowTracking;
    engine::Event<> OnDenyTracking;
    engine::Handle<engine::Button> _allowTrackingButton;   // set by the template
    engine::Handle<engine::Button> _denyTrackButton;

    // Registers the template "EditorAttPopupCanvas": a full-screen canvas with a title, a message
    // and the two buttons.
    static void RegisterTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken allowToken = 0;
    engine::EventToken denyToken = 0;
};

// A button meant to explain the tracking prompt; it hides its own object before its first frame.
class AtTrackingPopupButton : public engine::Component {
public:
    std::string alertTitle;     // localization keys, set in the scene; not used by code
    std::string alertMessage;
    std::string buttonText;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<engine::Button> _button;
};

} // namespace korvet
