/*
 * Runs the debug menu: it creates pages with their tabs, shows one page at a time and opens or
 * closes the whole menu. CreatePage appends to `pages` and `tabs` together, so one index names a
 * page and its tab, and OnTabSelected switches between them by that index. OnSingletonReady wires
 * the buttons and makes the main and info pages; Start then adds the other registered classes.
 * Opening first decides which tabs are shown, then selects one, then activates the content.
 */
#include "korvet/debugmenu/DebugMenuSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/input/Keyboard.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/core/PreferenceStore.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/debugmenu/DebugMenuAccess.h"
#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuTab.h"
#include "korvet/debugmenu/ExternalPage.h"
#include "korvet/debugmenu/FpsDebugger.h"

#include <typeindex>

namespace korvet {

namespace {

// These must equal the names used at registration; otherwise Find returns null and the page is not
// created early.
const char* const MainPageClass = "MainPage";
const char* const InfoPageClass = "InfoPage";

} // namespace

// ---- Life ---------------------------------------------------------------------------------------------

void DebugMenuSystem::OnSingletonReady()
{
    CloseMenu();
    // The callbacks hold a handle instead of `this`, so one that fires after the menu is destroyed
    // does nothing.
    engine::Handle<DebugMenuSystem> self(this);
    if (engine::Button* close = CloseButton.Get()) close->onClick.Add([self] {
            if (DebugMenuSystem* system = self.Get()) system->CloseMenu();
        });
    if (engine::Button* tabsButton = TabsButton.Get()) tabsButton->onClick.Add([self] {
            if (DebugMenuSystem* system = self.Get()) system->SwitchTabs();
        });
    if (engine::RectTransform* mrec = MrecPlaceholder.Get()) mrec->GetGameObject().SetActive(false);
    if (engine::GameObject* list = TabsContent.Get()) list->SetActive(false);
    if (FpsDebugger* fps = Fps.Get()) fps->SetEnabled(false);

    // Created ahead of discovery so that these two take the first tab positions, although the type
    // order ranks them 23 and 22. DiscoverPages meets them again later, and CreatePage then
    // returns the existing page.
    CreateRegisteredPage(MainPageClass);
    CreateRegisteredPage(InfoPageClass);

    DebugMenuAccess::SetProductionSecurityOpener([self] {
        if (DebugMenuSystem* system = self.Get()) system->OpenMenuWithProductionSecurity();
    });
}

// Replaces the opener with an empty function, so access no longer refers to this menu.
void DebugMenuSystem::OnDestruction() { DebugMenuAccess::SetProductionSecurityOpener({}); }

void DebugMenuSystem::Start()
{
    DiscoverPages();
    SelectFirstAvailableTab();
}

void DebugMenuSystem::Update()
{
    if (!engine::Keyboard::GetKeyDown(engine::Key::D)) return;
    // A D typed into a text field is text, not the menu key.
    if (engine::GameObject* selected = engine::EventSystem::Instance().CurrentSelectedGameObject()) {
        if (selected->GetComponent<engine::InputField>() != nullptr) return;
    }
    // Stands before the toggle, so on a device that is not a debug device the key neither opens
    // nor closes the menu.
    if (!DebugMenuEnabled()) return;
    if (IsOpened()) {
        CloseMenu();
    } else {
        OpenMenu();
    }
}

void DebugMenuSystem::CreateRegisteredPage(const std::string& className)
{
    if (const DebugMenuPageType* type = DebugMenuPageRegistry::Find(className)) CreatePage(*type);
}

void DebugMenuSystem::DiscoverPages()
{
    for (const DebugMenuPageType& type : DebugMenuPageRegistry::Types()) CreatePage(type);
}

// ---- Opening --------------------------------------------------------------------------------------------

bool DebugMenuSystem::IsOpened() const { return Content && Content->ActiveSelf(); }

void DebugMenuSystem::OpenMenu()
{
    // Shows all tabs again, which undoes the restriction a production opening may have left
    // behind.
    SetAvailableTabs(false);
    SelectFirstAvailableTab();
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
}

void DebugMenuSystem::CloseMenu()
{
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
}

bool DebugMenuSystem::DebugMenuEnabled() const { return DebugMenuRemoteConfig::IsLocalDebugDevice(); }

// Counts attempts until the menu may open on a device that is not a debug device. Were the limit 3
// and the counter at 0, three calls would only count and the fourth would open. The counter is not
// reset here, so later calls open straight away. A debug device skips the counting.
void DebugMenuSystem::OpenMenuWithProductionSecurity()
{
    // Comes first so that the gate can refresh its record before it is asked.
    DebugMenuRemoteConfig::UpdateConfigs();
    if (!DebugMenuEnabled() && openAttemptsCounter < ProductionBuildAttemptsCount) {
        ++openAttemptsCounter;
        return;
    }
    // Clearing the flag before the gate is asked again can change its answer: for a debug build
    // whose flag was 1, the local gate said no above and says yes below, so all tabs are shown
    // instead of the production ones only.
    engine::PreferenceStore::Instance().SetInt(DebugMenuRemoteConfig::DebugDisabledKey, 0);
    SetAvailableTabs(!DebugMenuEnabled());
    // With no tab to show, the result is -1 and the menu stays closed rather than opening empty.
    if (SelectFirstAvailableTab() >= 0) {
        if (engine::GameObject* content = Content.Get()) content->SetActive(true);
    }
}

// ---- Pages and tabs -----------------------------------------------------------------------------------------

DebugMenuPage* DebugMenuSystem::CreatePage(const DebugMenuPageType& pageType, std::function<void(DebugMenuPage&)> onCreated)
{
    // An entry without a factory cannot make a page.
    if (!pageType.create) return nullptr;
    // Each page class exists once, compared by the page's actual type, and a repeated request
    // returns the existing page without running onCreated. ExternalPage is exempt because
    // CreateExternalPage may be called several times with different titles.
    if (pageType.type != std::type_index(typeid(ExternalPage))) {
        for (const auto& existing : pages) {
            DebugMenuPage* page = existing.Get();
            if (page && std::type_index(typeid(*page)) == pageType.type) return page;
        }
    }
    engine::Transform* pagesRoot = PagesRoot.Get();
    if (!pagesRoot) pagesRoot = &GetTransform();
    engine::GameObject* object = engine::Prefabs::Has(PageTemplate) ? engine::Prefabs::Instantiate(PageTemplate, pagesRoot) : nullptr;
    if (!object) object = &engine::GameObject::Create(pageType.className, pagesRoot);
    object->SetName(pageType.className);
    // The page waits, inactive, until it is selected: its set-up runs when it is first shown.
    object->SetActive(false);
    DebugMenuPageContent* content = object->GetComponent<DebugMenuPageContent>();
    // Since the object is inactive, the page's Start waits, and onCreated and InjectDependencies
    // both finish before BuildPage runs.
    DebugMenuPage& page = pageType.create(*object);
    // Runs before the page is asked whether it wants to exist, and for its title and icon, so
    // those answers can depend on values set here.
    if (onCreated) onCreated(page);
    page.InjectDependencies(this, content);
    // Decided before a tab is made; a refused page leaves no entry in either list, and the indices
    // stay in step.
    if (!page.ShouldCreatePage()) {
        engine::Destroy(object);
        return nullptr;
    }

    // The coming position in `pages`, which is also the position in `tabs`: with two pages
    // present, the third page and its tab both get index 2. Entries are not removed later, so the
    // index captured by the tab stays right.
    const int tabIndex = static_cast<int>(pages.size());
    engine::Transform* tabsRoot = TabsRoot.Get();
    if (!tabsRoot) tabsRoot = &GetTransform();
    engine::GameObject* tabObject = engine::Prefabs::Has(TabTemplate) ? engine::Prefabs::Instantiate(TabTemplate, tabsRoot) : nullptr;
    if (!tabObject) tabObject = &engine::GameObject::Create("Tab", tabsRoot);
    tabObject->SetName("Tab " + pageType.className);
    tabObject->SetActive(true);
    DebugMenuTab* tab = tabObject->GetComponent<DebugMenuTab>();
    if (!tab) tab = &tabObject->AddComponent<DebugMenuTab>();
    // Clears a toggle that the template may have left on, without raising its change event; the
    // tab is marked only once it is selected.
    if (engine::Toggle* toggle = tab->Toggle.Get()) toggle->SetIsOnWithoutNotify(false);
    engine::Handle<DebugMenuSystem> self(this);
    tab->Setup(page.GetPageTitle(), tabIndex, page.IsAvailableInProduction(), [self](int index) {
        if (DebugMenuSystem* system = self.Get()) system->OnTabSelected(index);
    });
    tabs.emplace_back(tab);

    if (const std::string icon = page.GetIcon(); !icon.empty()) {
        const engine::Sprite sprite = engine::TextureCache::Instance().GetSprite(icon);
        engine::Image* image = tab->Icon.Get();
        // The icon replaces the title only when both the sprite and the image are there; otherwise
        // the tab keeps its text.
        if (sprite.IsValid() && image) {
            image->sprite = sprite;
            image->GetGameObject().SetActive(true);
            if (engine::Text* text = tab->Text.Get()) text->text.clear();
        }
    }
    pages.emplace_back(&page);
    return &page;
}

ExternalPage* DebugMenuSystem::CreateExternalPage(const std::string& pageTitle)
{
    // The title is captured by value, and the fields are filled in before CreatePage queries the
    // page.
    return CreatePage<ExternalPage>("ExternalPage", [pageTitle](ExternalPage& page) {
        page.PageTitle = pageTitle;
        page.PageEnabled = true;
    });
}

// Keeps the current tab if it is still shown, else takes the lowest shown index, else returns -1.
// With tab 0 current but hidden and tabs 1 and 2 shown, the result is 1.
int DebugMenuSystem::SelectFirstAvailableTab()
{
    const int count = static_cast<int>(tabs.size());
    if (currentSelectedPageIndex >= 0 && currentSelectedPageIndex < count) {
        DebugMenuTab* current = tabs[static_cast<std::size_t>(currentSelectedPageIndex)].Get();
        if (current && current->IsShown()) {
            // Selecting the current tab again is not a no-op: it switches the page off and on,
            // refreshes the title and closes the tab list.
            OnTabSelected(currentSelectedPageIndex);
            return currentSelectedPageIndex;
        }
    }
    for (int i = 0; i < count; ++i) {
        DebugMenuTab* tab = tabs[static_cast<std::size_t>(i)].Get();
        if (tab && tab->IsShown()) {
            OnTabSelected(i);
            return i;
        }
    }
    return -1;
}

// Changes visibility only and leaves the selection alone, so the openers call
// SelectFirstAvailableTab afterwards to move off a tab that was just hidden.
void DebugMenuSystem::SetAvailableTabs(bool onlyForProduction)
{
    for (const auto& handle : tabs) {
        if (DebugMenuTab* tab = handle.Get()) tab->SetShown(!onlyForProduction || tab->IsAvailableInProduction);
    }
}

void DebugMenuSystem::OnTabSelected(int tabIndex)
{
    if (selectingTab) return;   // the toggle changes below call back here
    if (tabIndex < 0 || tabIndex >= static_cast<int>(pages.size())) return;
    // Blocks re-entry for the whole switch; the early returns stand above it, so the flag cannot
    // stay set.
    selectingTab = true;
    // Both lookups tolerate a negative or too large index and a destroyed object, which covers the
    // time when nothing has been selected yet.
    const auto pageAt = [this](int index) -> DebugMenuPage* {
        return index >= 0 && index < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(index)].Get() : nullptr;
    };
    const auto tabAt = [this](int index) -> DebugMenuTab* {
        return index >= 0 && index < static_cast<int>(tabs.size()) ? tabs[static_cast<std::size_t>(index)].Get() : nullptr;
    };
    // The old page goes off before the new one comes on. When both are the same page it ends up
    // active; the reverse order would leave it hidden. The toggles below follow the same order for
    // the same reason.
    if (DebugMenuPage* old = pageAt(currentSelectedPageIndex)) old->GetGameObject().SetActive(false);
    DebugMenuPage* page = pageAt(tabIndex);
    if (page) page->GetGameObject().SetActive(true);
    if (DebugMenuTab* old = tabAt(currentSelectedPageIndex); old && old->Toggle) old->Toggle->SetIsOn(false);
    if (DebugMenuTab* next = tabAt(tabIndex); next && next->Toggle) next->Toggle->SetIsOn(true);
    // Updated only now, because the lines above still need the previous index to find what to
    // switch off.
    currentSelectedPageIndex = tabIndex;
    CloseTabs();
    // A page destroyed since its creation leaves the title empty.
    if (engine::Text* title = Title.Get()) title->text = page ? page->GetPageTitle() : std::string();
    selectingTab = false;
}

void DebugMenuSystem::SwitchTabs()
{
    if (engine::GameObject* list = TabsContent.Get()) list->SetActive(!list->ActiveSelf());
}

void DebugMenuSystem::CloseTabs()
{
    if (engine::GameObject* list = TabsContent.Get()) list->SetActive(false);
}

// A destroyed page stays in the result as null, so positions still match the tab indices; callers
// must check each pointer.
const std::vector<DebugMenuPage*> DebugMenuSystem::Pages() const
{
    std::vector<DebugMenuPage*> live;
    for (const auto& page : pages) live.push_back(page.Get());
    return live;
}

// Keeps null entries just as Pages does, so both lists line up.
const std::vector<DebugMenuTab*> DebugMenuSystem::Tabs() const
{
    std::vector<DebugMenuTab*> live;
    for (const auto& tab : tabs) live.push_back(tab.Get());
    return live;
}

// Null means that no valid index is selected or that the selected page has been destroyed.
DebugMenuPage* DebugMenuSystem::SelectedPage() const
{
    if (currentSelectedPageIndex < 0 || currentSelectedPageIndex >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(currentSelectedPageIndex)].Get();
}

// Hidden and destroyed tabs are left out, so a position in this list is not a tab index: with tab
// 0 hidden, the first title belongs to tab 1.
std::vector<std::string> DebugMenuSystem::ShownTabTitles() const
{
    std::vector<std::string> titles;
    for (const auto& handle : tabs) {
        if (DebugMenuTab* tab = handle.Get(); tab && tab->IsShown()) titles.push_back(tab->Title());
    }
    return titles;
}

} // namespace korvet
