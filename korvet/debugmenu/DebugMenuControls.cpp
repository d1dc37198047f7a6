/*
 * Implements the debug page items on top of engine widgets held by handles. Setup fills labels and
 * connects callbacks, and the controls with getters or a held press do their work in Update. An
 * absent widget is skipped, so a control can lack some of its parts. The dropdown builds an option
 * row for each added text and funnels each choice through SetValue, which updates the caption and
 * then reports.
 */
#include "korvet/debugmenu/DebugMenuControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "korvet/debugmenu/DebugMenuLook.h"

namespace korvet {

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& value)
{
    if (engine::Text* text = label.Get()) text->text = value;
}

} // namespace

// ---- ButtonControl --------------------------------------------------------------------------------

void ButtonControl::Setup(const std::string& name, std::function<void()> onClick)
{
    SetText(LabelText, name);
    // An empty callback is not added, which leaves a button that only shows its name.
    if (engine::Button* button = Button.Get(); button && onClick) button->onClick.Add(std::move(onClick));
}

void ButtonControl::Click()
{
    // A button that is not interactable ignores this call, so code cannot click what a user could
    // not.
    if (engine::Button* button = Button.Get(); button && button->Interactable()) button->onClick.Invoke();
}

// ---- RepeatButtonControl ----------------------------------------------------------------------------

void RepeatButtonControl::Setup(const std::string& name, std::function<void()> onClick)
{
    SetText(LabelText, name);
    if (engine::EventTrigger* events = trigger.Get()) {
        engine::Handle<RepeatButtonControl> self(this);
        // The listeners only switch the pressed flag; the action runs from Update. A press and
        // release that both fall between two updates therefore runs nothing.
        events->AddListener(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
            if (RepeatButtonControl* control = self.Get()) control->Press();
        });
        events->AddListener(engine::EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
            if (RepeatButtonControl* control = self.Get()) control->Release();
        });
    }
    // Replaces the earlier action on a second Setup, whereas the trigger's listeners add up; the
    // extra ones just set the same flag again.
    pressedAction = std::move(onClick);
}

void RepeatButtonControl::Update()
{
    if (pressed && pressedAction) pressedAction();
}

// ---- TextControl --------------------------------------------------------------------------------------

void TextControl::Setup(const std::string& name, const std::string& value)
{
    // A getter left from an earlier Setup would overwrite the fixed value at the next update.
    getValueFunc = nullptr;
    SetText(LabelText, name);
    SetText(ValueText, value);
}

void TextControl::Setup(const std::string& name, std::function<std::string()> getValue)
{
    // With an empty getter the value text keeps whatever it showed before.
    getValueFunc = std::move(getValue);
    SetText(LabelText, name);
}

std::string TextControl::Label() const { return LabelText ? LabelText->text : std::string(); }
std::string TextControl::Value() const { return ValueText ? ValueText->text : std::string(); }

void TextControl::Update()
{
    if (getValueFunc) SetText(ValueText, getValueFunc());
}

// ---- ToggleControl ------------------------------------------------------------------------------------

void ToggleControl::Setup(const std::string& name, bool value, std::function<void(bool)> onValueChanged)
{
    // The value goes in silently and before the new listener, so neither old nor new listeners
    // hear of it.
    if (engine::Toggle* toggle = Toggle.Get()) toggle->SetIsOnWithoutNotify(value);
    SetText(LabelText, name);
    if (engine::Toggle* toggle = Toggle.Get(); toggle && onValueChanged) toggle->onValueChanged.Add(std::move(onValueChanged));
}

bool ToggleControl::IsOn() const { return Toggle && Toggle->IsOn(); }

void ToggleControl::SetIsOn(bool value)
{
    if (engine::Toggle* toggle = Toggle.Get()) toggle->SetIsOn(value);
}

// ---- StateControl -------------------------------------------------------------------------------------

void StateControl::Setup(const std::string& name, engine::Color value)
{
    // Dropping the getter keeps Update from recolouring the lamp.
    _getValueFunc = nullptr;
    SetText(labelText, name);
    if (engine::Image* lamp = state.Get()) lamp->color = value;
}

void StateControl::Setup(const std::string& name, std::function<engine::Color()> getValue)
{
    _getValueFunc = std::move(getValue);
    SetText(labelText, name);
    if (engine::Image* lamp = state.Get(); lamp && _getValueFunc) lamp->color = _getValueFunc();
}

// Without a lamp image this returns a default-constructed colour.
engine::Color StateControl::LampColor() const { return state ? state->color : engine::Color{}; }

void StateControl::Update()
{
    if (engine::Image* lamp = state.Get(); lamp && _getValueFunc) lamp->color = _getValueFunc();
}

// ---- DropdownControl ------------------------------------------------------------------------------------

void DropdownControl::SetLabel(const std::string& name) { SetText(LabelText, name); }

void DropdownControl::AddOption(const std::string& option)
{
    // The size before the push is the new option's index: the first gets 0. The listener keeps
    // that number, which holds because options are only appended.
    const int index = static_cast<int>(options.size());
    options.push_back(option);
    // Without a root the option gets no row, but it is still recorded and can be chosen through
    // SetValue.
    if (engine::Transform* root = OptionsRoot.Get()) {
        engine::GameObject& row = debuglook::Row("Option" + std::to_string(index), *root, debuglook::RowHeight - 8.0f);
        engine::Button& button = debuglook::ButtonOn(row, option);
        engine::Handle<DropdownControl> self(this);
        button.onClick.Add([self, index] {
            if (DropdownControl* dropdown = self.Get()) {
                // The list closes before the change is reported, so listeners see a closed
                // dropdown. Choosing the current option again just closes it.
                dropdown->SetOpen(false);
                dropdown->SetValue(index);
            }
        });
    }
    // The chosen index starts at 0, so the first option added appears in the caption at once,
    // without an event.
    ShowValue();
}

void DropdownControl::SetValue(int index)
{
    // With three options, 0 to 2 are accepted and 3 or -1 is ignored.
    if (index < 0 || index >= static_cast<int>(options.size()) || index == value) return;
    // Value and caption change before the event, so a listener that reads Value() gets the new
    // index.
    value = index;
    ShowValue();
    onValueChanged.Invoke(index);
}

bool DropdownControl::IsOpen() const { return OptionsRoot && OptionsRoot->GetGameObject().ActiveSelf(); }

void DropdownControl::SetOpen(bool open)
{
    if (engine::Transform* root = OptionsRoot.Get()) root->GetGameObject().SetActive(open);
}

void DropdownControl::ShowValue()
{
    engine::Button* caption = Caption.Get();
    // Index 0 is valid only once an option exists, so an empty list must stop here before the
    // lookup below.
    if (!caption || options.empty()) return;
    // The caption's text is found by the child name "Label"; a button without such a child keeps
    // its look.
    if (engine::Transform* label = caption->GetTransform().Find("Label")) {
        if (auto* text = label->GetGameObject().GetComponent<engine::Text>()) {
            text->text = options[static_cast<std::size_t>(value)] + "  \xE2\x96\xBE";   // a small down arrow
        }
    }
}

} // namespace korvet
