/*
 * Builds the mini store's buttons, then opens, animates and closes the panel and reports what the
 * player did. The initializer waits for the catalogue and the device app service, has the factory
 * build the buttons and gives each one its entry. Opening the panel raises OnOpen, on which the
 * buttons refresh their view and report impressions. A tap travels from the button through the
 * initializer's OnIconClicked to the panel, which remembers it so that closing can tell a visit
 * with a tap from one without. The ad ban is held from opening to closing, or until the panel is
 * destroyed.
 */
#include "korvet/crosspromo/MiniStore.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/crosspromo/IconPanelParts.h"
#include "korvet/native/Native.h"

#include <algorithm>
#include <cmath>

namespace korvet {

namespace {

// A square screen counts as portrait.
bool ScreenIsLandscape() { return engine::Screen::Width() > engine::Screen::Height(); }

engine::Transform* TransformOf(const engine::Handle<engine::Transform>& handle) { return handle.Get(); }

void SetScale(engine::Transform* transform, float scale)
{
    if (transform) transform->SetLocalScale({scale, scale, scale});
}

void ScaleTween(engine::Transform& target, float to, float duration, engine::Ease ease, float delay, bool ignoreTimeScale)
{
    engine::Tween::Scale(target.GetGameObject(), {to, to, to}, duration).SetEase(ease).SetDelay(delay).SetIgnoreTimeScale(ignoreTimeScale);
}

} // namespace

// ---- UiMiniStoreAppIconButton ----------------------------------------------------------------------

void UiMiniStoreAppIconButton::Initialize(const GameEntry& app, std::function<void(UiMiniStoreAppIconButton&)> onClick)
{
    _appData = app;
    OnButtonClicked = std::move(onClick);
    // This has to come before _panel is looked up again, because the old tokens belong to the old
    // panel's event. Without it a second Initialize would leave two impression handlers, and each
    // opening would count twice.
    Unsubscribe(true, true);
    _panel = iconpanel::PanelAbove<UiMiniStoreIconsPanel>(*this);
    if (UiMiniStoreIconsPanel* panel = _panel.Get()) {
        impressionToken = iconpanel::OnEveryOpening(panel->OnOpen, *this, &UiMiniStoreAppIconButton::Impression);
        viewToken = iconpanel::OnEveryOpening(panel->OnOpen, *this, &UiMiniStoreAppIconButton::UpdateView);
    }
    // The click handler is added on the first call only. It reaches OnButtonClicked through
    // OnClick at the time of the tap, so a later Initialize can swap the callback without binding
    // again.
    iconpanel::BindClickOnce(button.Get(), clickBound, *this);
    UpdateView();
}

void UiMiniStoreAppIconButton::OnClick()
{
    // The callback runs first, so the panel has noted the tap before the app is launched or the
    // store click is reported.
    if (OnButtonClicked) OnButtonClicked(*this);
    DispatchClick();
}

std::string UiMiniStoreAppIconButton::AnalyticsId() const
{
    // An iOS entry's id is its URL scheme; the store knows the app by its track id (iPhone and iPad).
    return Native::IsIos() ? _appData.TrackId : _appData.Id;
}

void UiMiniStoreAppIconButton::DispatchClick()
{
    if (_appData.IsEmpty()) return;
    // Launching uses the entry's own Id, which on iOS is the URL scheme, and not the analytics id.
    // A launch reports no store click.
    if (_clickOperationType == ClickOperationType::RunApp) {
        if (IDeviceApps* apps = DeviceApps::Instance()) apps->Run(_appData.Id);
        return;
    }
    CrossPromoServices::Analytics().CrossPromotionStoreClick(AnalyticsId(), LocationName());
}

void UiMiniStoreAppIconButton::Impression()
{
    if (_appData.IsEmpty()) return;
    CrossPromoServices::Analytics().CrossPromotionStoreImpression(AnalyticsId(), LocationName());
}

void UiMiniStoreAppIconButton::UpdateView() { iconpanel::ShowApp(_appData, icon.Get(), appName.Get()); }

void UiMiniStoreAppIconButton::Show() { GetGameObject().SetActive(true); }

void UiMiniStoreAppIconButton::Hide()
{
    GetGameObject().SetActive(false);
    // Only the impression handler goes. The view handler stays, so a hidden button still refreshes
    // its icon and name at each opening but counts no impression; Initialize is what subscribes it
    // again.
    Unsubscribe(true, false);
}

// Splits the given height three to one between icon and name. A height of 100 gives a 75 by 75
// icon, drawn at 82.5 through the 1.1 scale, a text row of 25 and a font limit of 10.5. Below a
// height of about 86 the font limit stays at 9.
void UiMiniStoreAppIconButton::ChangeTextSize(float height)
{
    if (auto* element = LEIcon.Get()) {
        element->preferredHeight = 0.75f * height;
        element->preferredWidth = 0.75f * height;
        element->GetTransform().SetLocalScale({1.1f, 1.1f, 1.1f});
    }
    if (auto* element = LEText.Get()) element->preferredHeight = 0.25f * height;
    if (engine::Text* label = appName.Get()) label->maxFontSize = std::max(9.0f, 0.25f * height * 0.42f);
}

void UiMiniStoreAppIconButton::Unsubscribe(bool impression, bool view)
{
    // With the panel already gone there is no event to remove from, and Drop then just clears the
    // tokens.
    engine::Event<>* onOpen = _panel.Get() ? &_panel->OnOpen : nullptr;
    if (impression) iconpanel::Drop(onOpen, impressionToken);
    if (view) iconpanel::Drop(onOpen, viewToken);
}

void UiMiniStoreAppIconButton::OnDestroy() { Unsubscribe(true, true); }

// ---- UiMiniStoreIconsPanel -------------------------------------------------------------------------

void UiMiniStoreIconsPanel::OnSingletonReady()
{
    _raycaster = GetComponent<engine::CanvasGroup>();
    _animations = GetComponent<UiMiniStoreIconsPanelAnimations>();
    if (auto* initializer = GetComponent<UiMiniStoreIconsPanelInitializer>()) {
        initializer->OnIconClicked.Add(this, &UiMiniStoreIconsPanel::OnIconClicked);
    }
    if (engine::Button* button = close.Get()) {
        // The handler holds a handle and not a bare pointer, so a click that arrives after the
        // panel is gone does nothing.
        engine::Handle<UiMiniStoreIconsPanel> self(this);
        button->onClick.Add([self] {
            if (auto* panel = self.Get()) panel->CloseInternal(false, true);
        });
    }
}

void UiMiniStoreIconsPanel::OnDestruction()
{
    if (auto* initializer = GetComponent<UiMiniStoreIconsPanelInitializer>()) initializer->OnIconClicked.RemoveAll(this);
    // A panel that goes while open must not leave the banners hidden for the rest of the run.
    if (banHeld) {
        CrossPromoServices::Ads().RemoveVisibilityBanOnAds(_adVisibilityBan);
        banHeld = false;
    }
}

void UiMiniStoreIconsPanel::SetRaycaster(bool enabled)
{
    if (engine::CanvasGroup* group = _raycaster.Get()) {
        group->blocksRaycasts = enabled;
        group->interactable = enabled;
    }
}

void UiMiniStoreIconsPanel::Open(const ICrossPromoLocationDefiner* crossPromoLocation, bool isIgnoreTimeScale)
{
    OpenInternal(crossPromoLocation, false, isIgnoreTimeScale);
}

void UiMiniStoreIconsPanel::OpenInternal(const ICrossPromoLocationDefiner* crossPromoLocation, bool immediately, bool isIgnoreTimeScale)
{
    // Opening an open panel changes nothing, which keeps the ban added once per opening and
    // matched by the single removal in CloseInternal or OnDestruction.
    if (IsOpened) return;
    IsOpened = true;
    // A click of an earlier opening does not count for this one.
    _iconClicked = false;
    CrossPromoServices::Ads().AddVisibilityBanOnAds(_adVisibilityBan);
    banHeld = true;
    iconpanel::Play(_animations.Get(), true, immediately, isIgnoreTimeScale);
    SetRaycaster(true);
    // The buttons' impression handlers hang on this event, so their impressions go out ahead of
    // the store show reported below.
    OnOpen.Invoke();
    const EmptyCrossPromoLocationDefiner internal;
    const ICrossPromoLocationDefiner& location = crossPromoLocation ? *crossPromoLocation : internal;
    // The name is kept as a string because the location is only borrowed for this call, and
    // CloseInternal needs the name later, when the caller's object may no longer exist.
    _openedFrom = location.LocationName();
    CrossPromoAnalyticsHelper::DispatchStoreShow(location);
}

void UiMiniStoreIconsPanel::CloseInternal(bool immediately, bool isIgnoreTimeScale)
{
    if (!IsOpened) return;
    IsOpened = false;
    CrossPromoServices::Ads().RemoveVisibilityBanOnAds(_adVisibilityBan);
    banHeld = false;
    iconpanel::Play(_animations.Get(), false, immediately, isIgnoreTimeScale);
    SetRaycaster(false);
    OnClose.Invoke();
    // A visit counts as without action only if no icon was tapped since the last opening. It is
    // reported under the location the panel was opened from.
    if (!_iconClicked) CrossPromoAnalyticsHelper::DispatchStoreShowNoAction(NamedCrossPromoLocation(_openedFrom));
}

void UiMiniStoreIconsPanel::OnIconClicked(UiMiniStoreAppIconButton&) { _iconClicked = true; }

// ---- Factory ---------------------------------------------------------------------------------------

void UiMiniStoreIconsPanelFactory::Initialize(int amountOfButtons)
{
    if (!templateIconButton) {
        Logger::LogError("korvet::UiMiniStoreIconsPanelFactory: Invalid Template Object");
        return;
    }
    // Up to nine buttons, or any number with the expand method, go under the common content area.
    // Twelve buttons without it go under the landscape or portrait area, by the screen's shape at
    // this moment.
    engine::Transform* parent = amountOfButtons < 10 || useExpandMethod ? TransformOf(content)
                                : ScreenIsLandscape()                  ? TransformOf(contentLandscape)
                                                                       : TransformOf(contentPortrait);
    iconpanel::Rebuild(buttons, templateIconButton, parent, amountOfButtons, "AppIconButton");
}

std::vector<UiMiniStoreAppIconButton*> UiMiniStoreIconsPanelFactory::LiveButtons() const { return iconpanel::Live(buttons); }

// ---- Animations ------------------------------------------------------------------------------------

void UiMiniStoreIconsPanelAnimations::Awake() { PanelFactory = GetComponent<UiMiniStoreIconsPanelFactory>(); }

std::vector<engine::Transform*> UiMiniStoreIconsPanelAnimations::Areas() const
{
    // Only the areas that are set and still alive are returned, so callers can use the pointers
    // without checking them.
    std::vector<engine::Transform*> areas;
    for (const auto* handle : {&content, &contentLandscape, &contentPortrait}) {
        if (engine::Transform* t = handle->Get()) areas.push_back(t);
    }
    return areas;
}

void UiMiniStoreIconsPanelAnimations::Open(bool isIgnoreTimeScale)
{
    const std::vector<UiMiniStoreAppIconButton*> buttons =
        PanelFactory.Get() ? PanelFactory->LiveButtons() : std::vector<UiMiniStoreAppIconButton*>{};
    // Everything is set to zero before any tween starts, so each pop-in grows from nothing even if
    // the panel was left at full size. With the default timings the third icon starts at 0.4 + 2 *
    // 0.15 = 0.7 seconds.
    for (engine::Transform* area : Areas()) SetScale(area, 0.0f);
    for (UiMiniStoreAppIconButton* button : buttons) SetScale(&button->GetTransform(), 0.0f);
    for (engine::Transform* area : Areas()) ScaleTween(*area, 1.0f, timeScaleOpen, easeOpen, 0.0f, isIgnoreTimeScale);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (useExpandMethod && i >= 9) continue;   // the expand arrow reveals these
        ScaleTween(buttons[i]->GetTransform(), 1.0f, timeScaleOpen, easeOpen, delayOpen + static_cast<float>(i) * delayBetweenIcons,
                   isIgnoreTimeScale);
    }
    SetBackground(true);
}

void UiMiniStoreIconsPanelAnimations::OpenImmediately()
{
    for (engine::Transform* area : Areas()) SetScale(area, 1.0f);
    SetBackground(true);
}

void UiMiniStoreIconsPanelAnimations::Close(bool isIgnoreTimeScale)
{
    for (engine::Transform* area : Areas()) ScaleTween(*area, 0.0f, timeScaleClose, easeClose, 0.0f, isIgnoreTimeScale);
    // The background goes at once, while the areas are still shrinking.
    SetBackground(false);
}

void UiMiniStoreIconsPanelAnimations::CloseImmediately()
{
    for (engine::Transform* area : Areas()) {
        // A tween still running would go on writing the scale and bring the area back, so it is
        // cancelled before the scale is set to zero.
        engine::Tween::Cancel(area->GetGameObject());
        SetScale(area, 0.0f);
    }
    SetBackground(false);
}

void UiMiniStoreIconsPanelAnimations::SetBackground(bool isActive)
{
    if (engine::GameObject* object = background.Get()) object->SetActive(isActive);
}

void UiMiniStoreIconsPanelAnimations::OpenButtonsFromXandAbove(int x)
{
    if (!PanelFactory.Get()) return;
    const std::vector<UiMiniStoreAppIconButton*> buttons = PanelFactory->LiveButtons();
    // x counts buttons from 1, so x = 10 starts at index 9, the first one Open leaves hidden; zero
    // or less starts at the first button. The delay counts from n and not from i, so the first
    // revealed icon moves at once and the next 0.15 seconds later by default.
    for (std::size_t i = static_cast<std::size_t>(std::max(x - 1, 0)), n = 0; i < buttons.size(); ++i, ++n) {
        SetScale(&buttons[i]->GetTransform(), 0.0f);
        ScaleTween(buttons[i]->GetTransform(), 1.0f, timeScaleOpen, easeOpen, static_cast<float>(n) * delayBetweenIcons, true);
    }
}

void UiMiniStoreIconsPanelAnimations::CloseButtonsFromXandAbove(int x)
{
    if (!PanelFactory.Get()) return;
    const std::vector<UiMiniStoreAppIconButton*> buttons = PanelFactory->LiveButtons();
    for (std::size_t i = static_cast<std::size_t>(std::max(x - 1, 0)); i < buttons.size(); ++i) {
        // Cancelling first keeps an unfinished reveal from scaling the button up again.
        engine::Tween::Cancel(buttons[i]->GetGameObject());
        SetScale(&buttons[i]->GetTransform(), 0.0f);
    }
}

// ---- Initializer -----------------------------------------------------------------------------------

void UiMiniStoreIconsPanelInitializer::Start() { StartRoutine(Build()); }

engine::Routine UiMiniStoreIconsPanelInitializer::Build()
{
    // Input is off and the panel closed before the first wait, so the overlay neither shows nor
    // catches taps while the catalogue loads.
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    PanelAnimations = GetComponent<UiMiniStoreIconsPanelAnimations>();
    if (auto* animations = PanelAnimations.Get()) animations->CloseImmediately();
    // There is no time limit: until all of these hold, no buttons exist and IsInitialized stays
    // false. The code after the wait relies on both instances being there and on at least one
    // entry.
    co_await engine::WaitUntil{[] {
        const CrossPromo* module = CrossPromo::Instance();
        return module && module->Ready() && !module->Entries().empty() && DeviceApps::Instance() != nullptr;
    }};
    const std::vector<GameEntry> entries = CrossPromo::Instance()->Entries();
    int count = static_cast<int>(entries.size());
    // With eight entries a portrait screen gets six buttons and a landscape screen eight. The
    // count is taken once, at build time.
    if (!ScreenIsLandscape()) count = std::min(MaxApps, count);
    PanelFactory = GetComponent<UiMiniStoreIconsPanelFactory>();
    PanelLayout = GetComponent<UiMiniStoreIconsPanelLayout>();
    if (auto* factory = PanelFactory.Get()) factory->Initialize(count);
    if (auto* layout = PanelLayout.Get()) layout->Initialize(count);
    IDeviceApps* apps = DeviceApps::Instance();
    if (auto* factory = PanelFactory.Get()) {
        const std::vector<UiMiniStoreAppIconButton*> buttons = factory->LiveButtons();
        engine::Handle<UiMiniStoreIconsPanelInitializer> self(this);
        // Button i gets entry i. Both bounds matter, because portrait may have fewer buttons than
        // entries, and the factory keeps only objects that carry the button component.
        for (std::size_t i = 0; i < buttons.size() && i < entries.size(); ++i) {
            // Whether the app is installed is asked once, here, and the button keeps that choice
            // for its taps.
            buttons[i]->SetOpenMethod(apps->IsInstalled(entries[i].Id) ? UiMiniStoreAppIconButton::ClickOperationType::RunApp
                                                                       : UiMiniStoreAppIconButton::ClickOperationType::ExternalStore);
            buttons[i]->Initialize(entries[i], [self](UiMiniStoreAppIconButton& button) {
                if (auto* initializer = self.Get()) initializer->OnIconClicked.Invoke(button);
            });
        }
    }
    // The flag is set before the event, so a handler that checks it already sees true.
    IsInitialized = true;
    OnInitialize.Invoke();
}

} // namespace korvet
