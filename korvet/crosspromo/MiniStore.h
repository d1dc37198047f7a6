#pragma once

// The mini store: a full-screen overlay listing the promoted apps as icon buttons with their
// names. A tap on an app that is not installed opens its store page (and reports the click), a
// tap on an installed one launches it. While it is open the footer banner and the medium
// rectangle stay hidden. One scene object carries the five components, which find each other on
// it; the buttons are made from a template under the content areas. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/CrossPromoTypes.h"
#include "korvet/crosspromo/GameEntry.h"
#include "korvet/crosspromo/IconPanelTimings.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class Image;
class LayoutElement;
class RectTransform;
class Text;
class Transform;
}

namespace korvet {

class UiMiniStoreIconsPanel;
class UiMiniStoreIconsPanelAnimations;
class UiMiniStoreIconsPanelFactory;
class UiMiniStoreIconsPanelLayout;

class UiMiniStoreAppIconButton : public engine::Component, public ICrossPromoMediaResolver, public ICrossPromoLocationDefiner {
public:
    enum class ClickOperationType { ExternalStore = 0, RunApp = 1 };

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> appName;
    engine::Handle<engine::RectTransform> appNameRect;
    engine::Handle<engine::LayoutElement> LEIcon, LEText;
    std::function<void(UiMiniStoreAppIconButton&)> OnButtonClicked;

    CrossPromoMediaTypes CrossPromoMedia() const override { return CrossPromoMediaTypes::MiniStorePainelIcons; }
    std::string LocationName() const override { return "MiniStorePanelIcons"; }

    void Initialize(const GameEntry& app, std::function<void(UiMiniStoreAppIconButton&)> onClick);
    void SetOpenMethod(ClickOperationType type) { _clickOperationType = type; }
    ClickOperationType OpenMethod() const { return _clickOperationType; }
    const GameEntry& AppData() const { return _appData; }
    void Show();
    void Hide();
    void ChangeTextSize(float height);
    void OnClick();

protected:
    void OnDestroy() override;

private:
    void DispatchClick();
    void Impression();
    void UpdateView();
    std::string AnalyticsId() const;   // the track id on iOS, else the id
    void Unsubscribe(bool impression, bool view);
    GameEntry _appData;
    ClickOperationType _clickOperationType = ClickOperationType::ExternalStore;
    engine::Handle<UiMiniStoreIconsPanel> _panel;
    engine::EventToken impressionToken = 0, viewToken = 0;
    bool clickBound = false;
};

class UiMiniStoreIconsPanel : public SceneSingleton<UiMiniStoreIconsPanel> {
public:
    engine::Event<> OnOpen;
    engine::Event<> OnClose;
    bool IsOpened = false;
    engine::Handle<engine::Button> close;

    void Open(const ICrossPromoLocationDefiner* crossPromoLocation, bool isIgnoreTimeScale);
    void Close(bool isIgnoreTimeScale) { CloseInternal(false, isIgnoreTimeScale); }
    void OpenPanel() { OpenInternal(nullptr, false, true); }
    void ClosePanel() { CloseInternal(false, true); }
    void OpenInternal(const ICrossPromoLocationDefiner* crossPromoLocation, bool immediately, bool isIgnoreTimeScale);
    void CloseInternal(bool immediately, bool isIgnoreTimeScale);
    void OnIconClicked(UiMiniStoreAppIconButton& button);

    const std::string& OpenedFrom() const { return _openedFrom; }
    static constexpr const char* BanName = "CP mini store is open";

    // Builds the panel's object with its five components, content areas, arrows, close button
    // and button template under `parent` (a canvas of one unit per pixel, drawn over the game).
    static UiMiniStoreIconsPanel& BuildInScene(engine::Transform& parent);

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;

private:
    void SetRaycaster(bool enabled);
    std::string _openedFrom;
    engine::Handle<UiMiniStoreIconsPanelAnimations> _animations;
    engine::Handle<engine::CanvasGroup> _raycaster;
    bool _iconClicked = false;
    AdVisibilityBan _adVisibilityBan{BanName};
    bool banHeld = false;
};

class UiMiniStoreIconsPanelFactory : public engine::Component {
public:
    engine::PrefabBuilder templateIconButton;   // builds one button (with its UiMiniStoreAppIconButton)
    engine::Handle<engine::Transform> content, contentLandscape, contentPortrait;
    bool useExpandMethod = false;

    void Initialize(int amountOfButtons);
    const std::vector<engine::Handle<UiMiniStoreAppIconButton>>& Buttons() const { return buttons; }
    std::vector<UiMiniStoreAppIconButton*> LiveButtons() const;

private:
    std::vector<engine::Handle<UiMiniStoreAppIconButton>> buttons;
};

class UiMiniStoreIconsPanelAnimations : public engine::Component, public IconPanelTimings {
public:
    engine::Handle<engine::Transform> content, contentLandscape, contentPortrait;
    engine::Handle<engine::GameObject> background;
    bool useExpandMethod = false;
    engine::Handle<UiMiniStoreIconsPanelFactory> PanelFactory;

    void Open(bool isIgnoreTimeScale);
    void OpenImmediately();
    void Close(bool isIgnoreTimeScale);
    void CloseImmediately();
    void SetBackground(bool isActive);
    void OpenButtonsFromXandAbove(int x);
    void CloseButtonsFromXandAbove(int x);

protected:
    void Awake() override;

private:
    std::vector<engine::Transform*> Areas() const;
};

class UiMiniStoreIconsPanelInitializer : public engine::Component {
public:
    static constexpr int MaxApps = 6;   // most buttons in portrait
    engine::Event<> OnInitialize;
    engine::Event<UiMiniStoreAppIconButton&> OnIconClicked;
    bool IsInitialized = false;
    engine::Handle<UiMiniStoreIconsPanelAnimations> PanelAnimations;
    engine::Handle<UiMiniStoreIconsPanelFactory> PanelFactory;
    engine::Handle<UiMiniStoreIconsPanelLayout> PanelLayout;

protected:
    void Start() override;

private:
    engine::Routine Build();
};

// Sizes and arranges the panel for the screen at every opening (all sizes in pixels).
class UiMiniStoreIconsPanelLayout : public engine::Component {
public:
    engine::Handle<engine::GridLayoutGroup> gridLayoutGroup;
    engine::Handle<engine::HorizontalLayoutGroup> horizontalLayoutGroup;
    engine::Handle<engine::Button> expandArrow, shrinkArrow;
    engine::Handle<engine::RectTransform> content, contentLandscape, contentPortrait;
    bool isLandscape = false;
    bool useExpandMethod = false;
    engine::Handle<engine::RectTransform> tapToClose, tapToCloseLandscape, background;
    float PercentageOffsetFromSides = 0.05f;
    float BGSizeBasedOnScreenHeightPercentage = 0.25f;
    float PercentageOffsetFromSidesNormal = 0.05f;
    float PercentageOffsetFromSidesNotch = 0.1f;
    float BGSizeBasedOnScreenHeightPercentagePhone = 0.25f;
    float BGSizeBasedOnScreenHeightPercentageTablet = 0.2f;
    float BGSizeBasedOnScreenHeightPercentagePortrait = 0.25f;
    float PercentageOffsetFromSidesNormalPortrait = 0.1f;
    float BGSizeBasedOnScreenHeightPercentagePortraitTablet = 0.25f;
    float PercentageOffsetFromSidesNormalPortraitTablet = 0.25f;
    engine::Handle<UiMiniStoreIconsPanel> Panel;
    engine::Handle<UiMiniStoreIconsPanelFactory> PanelFactory;
    engine::Handle<UiMiniStoreIconsPanelAnimations> Animations;
    int currentAmountOfApps = 0;

    void Initialize(int amountOfApps);
    void AdaptOrientation();
    void UpdateOrientation();
    void AdaptToPortrait();
    void AdaptToLandscape();
    void AdaptToLandscapeExpand();
    void AdaptToLandscapeScroll();
    void ExpandLandscape();
    void ShrinkLandscape();

protected:
    void OnDestroy() override;

private:
    void LandscapeStart(engine::RectTransform& area);
    void ChangeTextSizes(float height);
    engine::Routine ScrollToStartAfterFrame();
    engine::EventToken openToken = 0;
};

} // namespace korvet
