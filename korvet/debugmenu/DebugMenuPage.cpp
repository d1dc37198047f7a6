/*
 * Fills a debug page with controls and keeps track of them. The Add methods go through AddItem,
 * which makes the object from a template, or bare when that fails, and records a handle; the
 * caller then sets the control up. Button clicks pass through LogAndInvokeAction, so a breadcrumb
 * precedes the action. InjectDependencies has to come before Start, because BuildPage, which Start
 * calls, places its items under the content root set there. Controls are held by handle, so one
 * destroyed elsewhere is noticed and skipped.
 */
#include "korvet/debugmenu/DebugMenuPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "korvet/core/modules/TypeName.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <algorithm>
#include <typeinfo>

namespace korvet {

// typeid on the dereferenced object yields the derived page class, not this base. Everything up to
// the last "::" is cut off, so "korvet::InfoPage" becomes "InfoPage"; a name without "::" is
// returned whole.
std::string DebugMenuPage::PageClassName() const
{
    std::string name = QualifiedTypeName(typeid(*this));
    if (const std::size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// Creates one item and returns its control, not yet set up. A template that is absent, fails to
// instantiate or lacks a C component leads to the same fallback, so callers get a usable reference
// in each case.
template <class C>
C& DebugMenuPage::AddItem(const std::string& templateName)
{
    // The content root is empty when the page template has none or nothing was injected; items
    // then go directly under the page.
    engine::Transform* parent = pageContent.Get();
    if (!parent) parent = &GetTransform();
    engine::GameObject* object = engine::Prefabs::Has(templateName) ? engine::Prefabs::Instantiate(templateName, parent) : nullptr;
    C* control = object ? object->GetComponent<C>() : nullptr;
    if (!control) {
        // No template (a page driven without the menu's view): the bare control.
        if (object) engine::Destroy(object);
        // Names the object after the last path part: "DebugMenuSystem/Dropdown" gives "Dropdown".
        // Without a slash rfind returns npos, and adding 1 wraps to 0, which keeps the whole name.
        object = &engine::GameObject::Create(templateName.substr(templateName.rfind('/') + 1), parent);
        control = &object->AddComponent<C>();
    }
    // An instance of a template that is kept inactive would otherwise stay hidden.
    object->SetActive(true);
    controls.emplace_back(control);
    return *control;
}

TextControl& DebugMenuPage::AddText(const std::string& name, const std::string& value)
{
    TextControl& control = AddItem<TextControl>(DebugMenuSystem::TextItemTemplate);
    control.Setup(name, value);
    return control;
}

TextControl& DebugMenuPage::AddText(const std::string& name, std::function<std::string()> getValue)
{
    TextControl& control = AddItem<TextControl>(DebugMenuSystem::TextItemTemplate);
    control.Setup(name, std::move(getValue));
    return control;
}

TextControl& DebugMenuPage::AddLongText(const std::string& name, const std::string& value)
{
    TextControl& control = AddItem<TextControl>(DebugMenuSystem::LongTextTemplate);
    control.Setup(name, value);
    return control;
}

TextControl& DebugMenuPage::AddLongText(const std::string& name, std::function<std::string()> getValue)
{
    TextControl& control = AddItem<TextControl>(DebugMenuSystem::LongTextTemplate);
    control.Setup(name, std::move(getValue));
    return control;
}

ButtonControl& DebugMenuPage::AddButton(const std::string& name, std::function<void()> onClick, std::string handlerName)
{
    ButtonControl& control = AddItem<ButtonControl>(DebugMenuSystem::ButtonItemTemplate);
    // The click handler holds a handle rather than `this`, so a click that arrives after the page
    // is gone does nothing, not even the action.
    engine::Handle<DebugMenuPage> self(this);
    control.Setup(name, [self, name, action = std::move(onClick), handler = std::move(handlerName)] {
        if (DebugMenuPage* page = self.Get()) page->LogAndInvokeAction(name, action, handler);
    });
    return control;
}

RepeatButtonControl& DebugMenuPage::AddRepeatButton(const std::string& name, std::function<void()> pressed)
{
    RepeatButtonControl& control = AddItem<RepeatButtonControl>(DebugMenuSystem::RepeatButtonItemTemplate);
    control.Setup(name, std::move(pressed));
    return control;
}

ToggleControl& DebugMenuPage::AddToggle(const std::string& name, bool value, std::function<void(bool)> onValueChanged)
{
    ToggleControl& control = AddItem<ToggleControl>(DebugMenuSystem::ToggleItemTemplate);
    control.Setup(name, value, std::move(onValueChanged));
    return control;
}

StateControl& DebugMenuPage::AddState(const std::string& name, engine::Color value)
{
    StateControl& control = AddItem<StateControl>(DebugMenuSystem::StateTemplate);
    control.Setup(name, value);
    return control;
}

StateControl& DebugMenuPage::AddState(const std::string& name, std::function<engine::Color()> getValue)
{
    StateControl& control = AddItem<StateControl>(DebugMenuSystem::StateTemplate);
    control.Setup(name, std::move(getValue));
    return control;
}

DropdownControl& DebugMenuPage::AddDropdownParam(const std::string& name, const std::vector<std::string>& options,
                                                 std::function<void(int)> onChange)
{
    DropdownControl& control = AddItem<DropdownControl>(DebugMenuSystem::DropdownTemplate);
    control.SetLabel(name);
    for (const std::string& option : options) control.AddOption(option);
    // Subscribing after the options are in means that nothing raised while filling the list
    // reaches onChange. An empty function is left out, since calling one throws.
    if (onChange) control.onValueChanged.Add(std::move(onChange));
    return control;
}

void DebugMenuPage::LogAndInvokeAction(const std::string& buttonText, const std::function<void()>& action,
                                       const std::string& handlerName)
{
    // Written before the action, so a crash inside the action still leaves the trace of the click.
    // Without an action the handler name is dropped too, and the entry ends in "caller `()`".
    sdk::CrashReporting::Log(PageClassName() + "->[" + buttonText + "] caller `" + (action ? handlerName : std::string()) +
                             "()`");
    if (action) action();
}

void DebugMenuPage::RemoveItem(Control* item)
{
    // The test for a null item matters because a handle to a destroyed control also reads as null;
    // without it, RemoveItem(nullptr) could match such a handle and the code below would
    // dereference null.
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [item](const engine::Handle<Control>& c) { return item && c.Get() == item; });
    if (it == controls.end()) return;
    engine::Destroy(&item->GetGameObject());
    controls.erase(it);
}

void DebugMenuPage::ClearPage()
{
    for (const engine::Handle<Control>& control : controls) {
        // Items destroyed elsewhere read as null here and merely lose their handle.
        if (Control* c = control.Get()) engine::Destroy(&c->GetGameObject());
    }
    controls.clear();
}

void DebugMenuPage::InjectDependencies(DebugMenuSystem* system, DebugMenuPageContent* content)
{
    menuSystem = system;
    // A null content is allowed and leaves the root empty, which AddItem answers by using the
    // page's own transform.
    pageContent = content ? content->PageContent.Get() : nullptr;
}

std::vector<Control*> DebugMenuPage::Controls() const
{
    std::vector<Control*> live;
    for (const engine::Handle<Control>& control : controls) {
        // A control marked for destruction can still be reached through its handle, so it is
        // filtered out as well as the dead ones.
        if (Control* c = control.Get(); c && !c->IsPendingDestroy()) live.push_back(c);
    }
    return live;
}

DebugMenuSystem* DebugMenuPage::MenuSystem() const { return menuSystem.Get(); }

void DebugMenuPage::Start() { BuildPage(); }

void DebugMenuPage::OnEnable() { OnPageShown(); }

// Only the handles are dropped; the item objects are not destroyed here.
void DebugMenuPage::OnDestroy() { controls.clear(); }

} // namespace korvet
