/*
 * Shows each remote configuration key as a button that unfolds its value and a copy button.
 * Opening the page starts a routine that waits for the module, subscribes to its ready event and
 * calls Refresh, which discards the old controls and builds new ones. Values are copied at that
 * moment, so they change on the page only with the next Refresh.
 */
#include "korvet/remoteconfig/RemoteConfigSystemDebugMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugpages/DeviceFacts.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"

#include <nlohmann/json.hpp>

namespace korvet {

std::string RemoteConfigSystemDebugMenu::StatusText()
{
    const RemoteConfigSystem* module = RemoteConfigSystem::Instance();
    return module && module->IsFetching() ? DebugColorHelper::Yellow("Fetching") : "Idle";
}

std::string RemoteConfigSystemDebugMenu::FormatValue(const std::string& value)
{
    try {
        const nlohmann::json parsed = nlohmann::json::parse(value);
        // Only objects are re-indented: {"a":1} becomes three lines. Arrays, numbers and text that
        // does not parse are returned unchanged.
        if (parsed.is_object()) return parsed.dump(2);
    } catch (const std::exception&) {
    }
    return value;
}

void RemoteConfigSystemDebugMenu::BuildPage()
{
    AddText("Status: ", [] { return StatusText(); });
}

void RemoteConfigSystemDebugMenu::OnPageShown() { StartRoutine(WaitForModule()); }

engine::Routine RemoteConfigSystemDebugMenu::WaitForModule()
{
    engine::WaitUntil ready{[] {
        // Looked up at each test instead of being captured, since the module may appear or go away
        // during the wait.
        const RemoteConfigSystem* module = RemoteConfigSystem::Instance();
        return module && module->Ready();
    }};
    co_await std::move(ready);
    RemoteConfigSystem* module = RemoteConfigSystem::Instance();
    if (!module) co_return;
    // The page can be shown repeatedly; dropping the earlier subscription keeps it to one Refresh
    // per notification.
    if (configToken) module->OnConfigReady().Remove(configToken);
    engine::Handle<RemoteConfigSystemDebugMenu> self(this);
    configToken = module->OnConfigReady().Add([self] {
        if (RemoteConfigSystemDebugMenu* page = self.Get()) page->Refresh();
    });
    Refresh();
}

void RemoteConfigSystemDebugMenu::Refresh()
{
    // The lists hold plain pointers to the page's controls, so they are used for removal first and
    // emptied afterwards.
    for (Control* control : textConfigs) RemoveItem(control);
    for (Control* control : buttonConfigs) RemoveItem(control);
    textConfigs.clear();
    buttonConfigs.clear();
    const RemoteConfigSystem* module = RemoteConfigSystem::Instance();
    if (!module) return;
    for (const std::string& key : module->GetKeys()) {
        const std::string text = FormatValue(module->GetValueString(key).value_or(""));
        // The key button shows or hides the value and its copy button, filled in once they exist.
        auto targets = std::make_shared<std::vector<engine::Handle<engine::GameObject>>>();
        // The handler shares the vector, so it sees the targets added further down; a copy taken
        // here would stay empty.
        ButtonControl& keyButton = AddButton(key, [targets] {
            for (const auto& target : *targets) {
                if (engine::GameObject* item = target.Get()) item->SetActive(!item->ActiveSelf());
            }
        }, "ToggleValue");
        ButtonControl& copy = AddButton("Copy", [text] { DebugClipboard::Set(text); }, "CopyValue");
        copy.GetGameObject().GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
        TextControl& value = AddLongText(key, text);
        targets->emplace_back(&value.GetGameObject());
        targets->emplace_back(&copy.GetGameObject());
        // Has to follow both additions to targets, because the click flips the items listed at
        // that moment and would hide nothing with an empty list.
        keyButton.Click();   // every key starts collapsed
        buttonConfigs.push_back(&keyButton);
        buttonConfigs.push_back(&copy);
        textConfigs.push_back(&value);
    }
}

void RegisterRemoteConfigDebugPages()
{
    DebugMenuPageRegistry::Register<RemoteConfigSystemDebugMenu>("RemoteConfigSystemDebugMenu");
}

void RemoteConfigSystemDebugMenu::OnDestroy()
{
    // The module may already be gone at this point; then there is no event left to unsubscribe
    // from and only the token is reset.
    if (RemoteConfigSystem* module = RemoteConfigSystem::Instance(); module && configToken) module->OnConfigReady().Remove(configToken);
    configToken = 0;
    DebugMenuPage::OnDestroy();
}

} // namespace korvet
