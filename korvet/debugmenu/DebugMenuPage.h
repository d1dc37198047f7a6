#pragma once

// The base of every debug page, its plug-in contract and its item operations.
//
// Writing a page:
//   class MyPage : public korvet::DebugMenuPage {
//   public:
//       std::string GetPageTitle() const override { return "My Module"; }
//   protected:
//       void BuildPage() override { AddButton("Reset", [] { ... }, "Reset"); AddText("Count", [] { ... }); }
//   };
// and one registration line at start-up: DebugMenuPageRegistry::Register<MyPage>("MyPage").
//
// - BuildPage runs when the page is first shown (its Start); it may start routines, for example
//   to wait for a module before adding items. OnPageShown runs every time the page becomes active.
// - Items may be added, removed or cleared at any later time.
// - Every button click leaves the crash-reporting breadcrumb
//   "<page class>->[<button>] caller `<handler>()`" before its action runs; `handlerName` names
//   the handler (empty when not given).
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace korvet {

class ButtonControl;
class Control;
class DebugMenuSystem;
class DropdownControl;
class RepeatButtonControl;
class StateControl;
class TextControl;
class ToggleControl;

// On the page template: the container under which the page's items are placed.
class DebugMenuPageContent : public engine::Component {
public:
    engine::Handle<engine::Transform> PageContent;
};

class DebugMenuPage : public engine::Component {
public:
    // ---- Plug-in contract -------------------------------------------------------------------------
    virtual std::string GetPageTitle() const = 0;            // on the tab and in the menu's title
    virtual bool IsAvailableInProduction() const { return false; }
    virtual std::string GetIcon() const { return {}; }       // a sprite shown on the tab instead of the title
    virtual bool ShouldCreatePage() const { return true; }   // false: no page and no tab

    // The page class's name as the breadcrumbs write it (the C++ class name without namespaces).
    std::string PageClassName() const;

    // ---- Items ------------------------------------------------------------------------------------
    TextControl& AddText(const std::string& name, const std::string& value);
    TextControl& AddText(const std::string& name, std::function<std::string()> getValue);
    TextControl& AddLongText(const std::string& name, const std::string& value);
    TextControl& AddLongText(const std::string& name, std::function<std::string()> getValue);
    ButtonControl& AddButton(const std::string& name, std::function<void()> onClick, std::string handlerName = {});
    RepeatButtonControl& AddRepeatButton(const std::string& name, std::function<void()> pressed);
    ToggleControl& AddToggle(const std::string& name, bool value, std::function<void(bool)> onValueChanged);
    StateControl& AddState(const std::string& name, engine::Color value);
    StateControl& AddState(const std::string& name, std::function<engine::Color()> getValue);
    // A drop-down from the template "DebugMenuSystem/Dropdown"; `onChange` gets the chosen index.
    DropdownControl& AddDropdownParam(const std::string& name, const std::vector<std::string>& options,
                                      std::function<void(int)> onChange);

    void LogAndInvokeAction(const std::string& buttonText, const std::function<void()>& action,
                            const std::string& handlerName = {});
    void RemoveItem(Control* item);           // nothing when the item is not on this page
    void ClearPage();
    void InjectDependencies(DebugMenuSystem* system, DebugMenuPageContent* content);

    std::vector<Control*> Controls() const;   // in the order added
    DebugMenuSystem* MenuSystem() const;
    engine::Transform* PageContentRoot() const { return pageContent.Get(); }

protected:
    virtual void BuildPage() {}
    virtual void OnPageShown() {}

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    engine::Handle<DebugMenuSystem> menuSystem;
    engine::Handle<engine::Transform> pageContent;

private:
    template <class C> C& AddItem(const std::string& templateName);
    std::vector<engine::Handle<Control>> controls;
};

} // namespace korvet
