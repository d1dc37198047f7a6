#pragma once

// The more-games strip: a row of promoted-app icons inside the end-of-game popup. The icons pop
// in one after another (from the last to the first) while the row sweeps once from its end to
// its start. A tap opens the app's store page, launches the installed app, or opens the mini
// store, by the icon's click type. One scene object carries the four components, which find each
// other on it; the buttons are made from a template under the row. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "korvet/crosspromo/CrossPromoTypes.h"
#include "korvet/crosspromo/GameEntry.h"
#include "korvet/crosspromo/IconPanelTimings.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
class Transform;
}

namespace korvet {

class UiMoreGamesIconsPanel;
class UiMoreGamesIconsPanelAnimations;
class UiMoreGamesIconsPanelFactory;

class UiMoreGamesAppIconButton : public engine::Component, public ICrossPromoMediaResolver, public ICrossPromoLocationDefiner {
public:
    enum class ClickOperationType { ExternalStore = 1, RunApp = 2, MiniStore = 3 };

    engine::Handle<engine::Image> icon, shadow;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> appName;
    GameEntry AppData;
    ClickOperationType ClickOperation = ClickOperationType::ExternalStore;
    engine::Handle<UiMoreGamesIconsPanel> Panel;

    CrossPromoMediaTypes CrossPromoMedia() const override { return CrossPromoMediaTypes::MoreGamesPanelIcons; }
    std::string LocationName() const override { return "MoreGamesPanelIcons"; }

    void Initialize(const GameEntry& app);
    void SetOpenMethod(ClickOperationType type) { ClickOperation = type; }
    void SetShadow(bool isEnabled);
    void Show();
    void Hide();
    void OnClick();

protected:
    void OnDestroy() override;

private:
    void Impression();
    void UpdateView();
    void Unsubscribe(bool impression, bool view);
    engine::EventToken impressionToken = 0, viewToken = 0;
    bool clickBound = false;
};

// What the debug page reads of the strip.
class IMoreGamesIconsDebug {
public:
    virtual ~IMoreGamesIconsDebug() = default;
    virtual bool IconsWithShadow() const = 0;
    virtual UiMoreGamesAppIconButton::ClickOperationType ClickOperationType() const = 0;
};

class UiMoreGamesIconsPanelFactory : public engine::Component {
public:
    engine::PrefabBuilder templateIconButton;   // builds one button (with its UiMoreGamesAppIconButton)
    int amountOfButtons = 0;
    engine::Handle<engine::Transform> content;

    void Initialize();   // one button per entry of the module
    std::vector<UiMoreGamesAppIconButton*> Buttons() const;

private:
    std::vector<engine::Handle<UiMoreGamesAppIconButton>> buttons;
};

class UiMoreGamesIconsPanelAnimations : public engine::Component, public IconPanelTimings {
public:
    engine::Handle<engine::Transform> content;
    engine::Handle<engine::ScrollRect> hScroll;   // the row's horizontal scrolling: 1 its end, 0 its start
    bool shouldScrollBackAndforth = true;
    engine::Handle<UiMoreGamesIconsPanelFactory> PanelFactory;
    std::vector<engine::Handle<engine::Image>> toggleInteractionImages;

    void Open(bool isIgnoreTimeScale);
    void OpenImmediately();
    void Close(bool isIgnoreTimeScale);
    void CloseImmediately();
    void ToggleInteractionOnImages(bool enabled);
    engine::Routine ScrollBackAndForth();
    float ScrollValue() const { return scrollValue; }   // the sweep's value, as last set

protected:
    void Awake() override;

private:
    void SetScroll(float value);
    float scrollValue = 1.0f;
    engine::RoutineHandle sweep;
};

class UiMoreGamesIconsPanelInitializer : public engine::Component, public IMoreGamesIconsDebug {
public:
    engine::Event<> OnInitialize;
    bool IsInitialized = false;
    bool iconsWithShadow = false;
    UiMoreGamesAppIconButton::ClickOperationType defaultOperationType = UiMoreGamesAppIconButton::ClickOperationType::ExternalStore;
    engine::Handle<UiMoreGamesIconsPanelAnimations> PanelAnimations;
    engine::Handle<UiMoreGamesIconsPanelFactory> PanelFactory;

    bool IconsWithShadow() const override { return iconsWithShadow; }
    UiMoreGamesAppIconButton::ClickOperationType ClickOperationType() const override { return defaultOperationType; }

protected:
    void Start() override;

private:
    engine::Routine Build();
};

class UiMoreGamesIconsPanel : public SceneSingleton<UiMoreGamesIconsPanel> {
public:
    engine::Event<> OnOpen;
    engine::Event<> OnClose;
    bool IsOpen = false;

    void Open(bool isIgnoreTimeScale) { OpenInternal(false, isIgnoreTimeScale); }
    void Close(bool isIgnoreTimeScale) { CloseInternal(false, isIgnoreTimeScale); }
    void OpenPanel() { OpenInternal(false, true); }
    void ClosePanel() { CloseInternal(false, true); }
    void OpenInternal(bool immediately, bool isIgnoreTimeScale);
    void CloseInternal(bool immediately, bool isIgnoreTimeScale);
    bool IsInitialized() const;
    engine::Event<>* OnInitialize();   // the initializer's; null without one

    // Builds the strip's object with its four components, row and button template under
    // `parent`, `size` canvas units.
    static UiMoreGamesIconsPanel& BuildInScene(engine::Transform& parent, float width, float height);

protected:
    void OnSingletonReady() override;

private:
    engine::Handle<UiMoreGamesIconsPanelAnimations> _animations;
    engine::Handle<UiMoreGamesIconsPanelInitializer> _initializer;
};

} // namespace korvet
