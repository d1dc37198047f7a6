#pragma once

// The debug menu: an overlay of tabbed pages, one per module or game area, kept across scene
// loads. Closed from creation; open while `Content` is active; the selected page is the only
// active one.
//
// Ways in: OpenMenu from code; the D key and downward swipes on a debug device
// (DebugMenuRemoteConfig); taps on the settings' version text through OpenMenuWithProductionSecurity,
// which this system installs as the DebugMenuAccess opener while it exists. On a device that is not
// a debug device the 21st tap of a run opens the menu with the production pages only.
//
// Pages: at creation the registered "MainPage" and "InfoPage" become tabs 0 and 1; at the first
// frame every other registered page class is created once, in DebugMenuPageRegistry's order.
// Main thread only.

#include "korvet/core/modules/SceneSingleton.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace korvet {

class DebugMenuPage;
class DebugMenuTab;
class ExternalPage;
class FpsDebugger;

class DebugMenuSystem : public SceneSingleton<DebugMenuSystem> {
public:
    static constexpr int ProductionBuildAttemptsCount = 20;

    // The item and page templates, by resource name.
    static constexpr const char* TabTemplate = "DebugMenuSystem/Tab";
    static constexpr const char* PageTemplate = "DebugMenuSystem/Page";
    static constexpr const char* ButtonItemTemplate = "DebugMenuSystem/ButtonItem";
    static constexpr const char* RepeatButtonItemTemplate = "DebugMenuSystem/RepeatButtonItem";
    static constexpr const char* ToggleItemTemplate = "DebugMenuSystem/ToggleItem";
    static constexpr const char* TextItemTemplate = "DebugMenuSystem/TextItem";
    static constexpr const char* LongTextTemplate = "DebugMenuSystem/LongText";
    static constexpr const char* StateTemplate = "DebugMenuSystem/StateItem";
    static constexpr const char* DropdownTemplate = "DebugMenuSystem/Dropdown";

    DebugMenuSystem() : SceneSingleton(true) {}

    // Builds the menu's canvas with its templates and the system on it; the existing system when
    // there is one.
    static DebugMenuSystem& Create();
    static void RegisterTemplates();

    // ---- Authored parts ---------------------------------------------------------------------------
    engine::Handle<engine::GameObject> Content;
    engine::Handle<engine::Text> Title;
    engine::Handle<engine::RectTransform> MrecPlaceholder;
    engine::Handle<engine::Button> TabsButton;
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<engine::Transform> PagesRoot;
    engine::Handle<engine::Transform> TabsRoot;
    engine::Handle<engine::GameObject> TabsContent;
    engine::Handle<FpsDebugger> Fps;

    // ---- Opening ------------------------------------------------------------------------------------
    bool IsOpened() const;
    void OpenMenu();
    void CloseMenu();
    void OpenMenuWithProductionSecurity();
    bool DebugMenuEnabled() const;
    int OpenAttempts() const { return openAttemptsCounter; }

    // ---- Pages and tabs -------------------------------------------------------------------------------
    // Creates the page of that class and its tab, or returns the page already there (a new one
    // every time for ExternalPage); null when the page does not want to be created.
    DebugMenuPage* CreatePage(const DebugMenuPageType& pageType, std::function<void(DebugMenuPage&)> onCreated = {});
    template <class T> T* CreatePage(const std::string& className, std::function<void(T&)> onCreated = {})
    {
        std::function<void(DebugMenuPage&)> hook;
        if (onCreated) hook = [onCreated](DebugMenuPage& page) { onCreated(static_cast<T&>(page)); };
        return static_cast<T*>(CreatePage(DebugMenuPageRegistry::TypeOf<T>(className), hook));
    }
    ExternalPage* CreateExternalPage(const std::string& pageTitle);
    int SelectFirstAvailableTab();
    void SetAvailableTabs(bool onlyForProduction);
    void OnTabSelected(int tabIndex);
    void SwitchTabs();
    void CloseTabs();

    const std::vector<DebugMenuPage*> Pages() const;
    const std::vector<DebugMenuTab*> Tabs() const;
    int SelectedPageIndex() const { return currentSelectedPageIndex; }
    DebugMenuPage* SelectedPage() const;
    std::vector<std::string> ShownTabTitles() const;
    template <class T> T* FindPage() const
    {
        for (DebugMenuPage* page : Pages()) {
            if (T* typed = dynamic_cast<T*>(page)) return typed;
        }
        return nullptr;
    }

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;
    void Start() override;
    void Update() override;

private:
    void DiscoverPages();
    void CreateRegisteredPage(const std::string& className);

    std::vector<engine::Handle<DebugMenuPage>> pages;   // index = tab index
    std::vector<engine::Handle<DebugMenuTab>> tabs;     // parallel to pages
    int currentSelectedPageIndex = 0;
    bool selectingTab = false;
    int openAttemptsCounter = 0;
};

} // namespace korvet
