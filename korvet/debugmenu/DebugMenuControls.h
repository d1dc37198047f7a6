#pragma once

// The items debug pages are built of. Each is a component on an item template of the menu
// system; pages make them only through their Add... operations, which call Setup.
//
// - A getter (text, colour) is re-read every frame while the page is shown; a hidden page does not
//   refresh.
// - RepeatButtonControl runs its action once per frame from the frame after the press until the
//   release, with no delay and no rate limit.
// - ToggleControl reports only the user's changes, never the value it was set up with.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class EventTrigger;
class Image;
class Text;
class Toggle;
} // namespace engine

namespace korvet {

// The base of every item: what a page keeps in its list and what RemoveItem takes.
class Control : public engine::Component {};

class ButtonControl : public Control {
public:
    engine::Handle<engine::Button> Button;
    engine::Handle<engine::Text> LabelText;

    void Setup(const std::string& name, std::function<void()> onClick);   // listeners already there stay
    void Click();                                                         // as a tap on the button would
};

class RepeatButtonControl : public Control {
public:
    engine::Handle<engine::Button> Button;
    engine::Handle<engine::Text> LabelText;
    engine::Handle<engine::EventTrigger> trigger;

    void Setup(const std::string& name, std::function<void()> onClick);
    void Press() { pressed = true; }        // what the trigger's pointer down and up do
    void Release() { pressed = false; }
    bool IsPressed() const { return pressed; }

protected:
    void Update() override;

private:
    std::function<void()> pressedAction;
    bool pressed = false;
};

class TextControl : public Control {
public:
    engine::Handle<engine::Text> LabelText;
    engine::Handle<engine::Text> ValueText;

    void Setup(const std::string& name, const std::string& value);
    // The value text is first filled at the control's next frame.
    void Setup(const std::string& name, std::function<std::string()> getValue);
    std::string Label() const;
    std::string Value() const;              // the value text as it stands

protected:
    void Update() override;

private:
    std::function<std::string()> getValueFunc;
};

class ToggleControl : public Control {
public:
    engine::Handle<engine::Toggle> Toggle;
    engine::Handle<engine::Text> LabelText;

    void Setup(const std::string& name, bool value, std::function<void(bool)> onValueChanged);
    bool IsOn() const;
    void SetIsOn(bool value);               // as the user would: reported when it changes
};

class StateControl : public Control {
public:
    engine::Handle<engine::Text> labelText;
    engine::Handle<engine::Image> state;    // its colour is the lamp

    void Setup(const std::string& name, engine::Color value);
    void Setup(const std::string& name, std::function<engine::Color()> getValue);   // coloured at once
    engine::Color LampColor() const;

protected:
    void Update() override;

private:
    std::function<engine::Color()> _getValueFunc;
};

// A labelled choice among texts: a button showing the chosen option that opens the list of
// options; choosing one closes the list and reports its index.
class DropdownControl : public Control {
public:
    engine::Handle<engine::Text> LabelText;
    engine::Handle<engine::Button> Caption;          // shows the chosen option
    engine::Handle<engine::Transform> OptionsRoot;   // the option buttons, shown while open

    engine::Event<int> onValueChanged;

    void SetLabel(const std::string& name);
    void AddOption(const std::string& option);
    const std::vector<std::string>& Options() const { return options; }
    int Value() const { return value; }
    void SetValue(int index);                         // reported when it changes; out of range ignored
    bool IsOpen() const;
    void SetOpen(bool open);

private:
    void ShowValue();
    std::vector<std::string> options;
    int value = 0;
};

} // namespace korvet
