/*
 * Runs a strip of app icons that scrolls sideways, from loading through opening to clicks. After
 * the start, a routine waits for the promotion module and the device app service, has the factory
 * build the buttons, fills them from the entries and chooses what a click on each does. Opening
 * then plays the animation and raises OnOpen, on which the buttons refresh their view and report
 * an impression. An open flag makes repeated open or close calls harmless, and a second flag does
 * the same for the construction.
 */
#include "korvet/crosspromo/MoreGamesStrip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/crosspromo/IconPanelParts.h"
#include "korvet/crosspromo/MiniStore.h"

#include <algorithm>

namespace korvet {

namespace {

void SetScale(engine::Transform* transform, float scale)
{
    if (transform) transform->SetLocalScale({scale, scale, scale});
}

} // namespace

// ---- Button ----------------------------------------------------------------------------------------

void UiMoreGamesAppIconButton::Initialize(const GameEntry& app)
{
    AppData = app;
    // Old subscriptions go before Panel is replaced, since they are removed from the event of the
    // panel stored there. Without this a second call would count each opening twice.
    Unsubscribe(true, true);
    Panel = iconpanel::PanelAbove<UiMoreGamesIconsPanel>(*this);
    if (UiMoreGamesIconsPanel* strip = Panel.Get()) {
        impressionToken = iconpanel::OnEveryOpening(strip->OnOpen, *this, &UiMoreGamesAppIconButton::Impression);
        viewToken = iconpanel::OnEveryOpening(strip->OnOpen, *this, &UiMoreGamesAppIconButton::UpdateView);
    }
    iconpanel::BindClickOnce(button.Get(), clickBound, *this);
}

// An empty entry does nothing. Running an installed app sends no click report from here, while the
// mini store's click is reported only when there is a mini store to open.
void UiMoreGamesAppIconButton::OnClick()
{
    if (AppData.IsEmpty()) return;
    switch (ClickOperation) {
    case ClickOperationType::ExternalStore:
        CrossPromoAnalyticsHelper::DispatchResourceClick(*this, AppData.Id, AppData.TrackId, true);
        break;
    case ClickOperationType::RunApp:
        if (IDeviceApps* apps = DeviceApps::Instance()) apps->Run(AppData.Id);
        break;
    case ClickOperationType::MiniStore:
        if (UiMiniStoreIconsPanel* miniStore = UiMiniStoreIconsPanel::Instance()) {
            miniStore->OpenInternal(this, false, true);
            CrossPromoAnalyticsHelper::DispatchResourceClick(*this, AppData.Id, AppData.TrackId, false);
        }
        break;
    }
}

void UiMoreGamesAppIconButton::Impression()
{
    if (AppData.IsEmpty()) return;
    CrossPromoAnalyticsHelper::DispatchResourceImpression(*this, AppData.Id, AppData.TrackId);
}

void UiMoreGamesAppIconButton::UpdateView() { iconpanel::ShowApp(AppData, icon.Get(), appName.Get()); }

void UiMoreGamesAppIconButton::SetShadow(bool isEnabled)
{
    if (engine::Image* image = shadow.Get()) image->SetEnabled(isEnabled);
}

// Only activates the object. The impression subscription that Hide dropped comes back with the
// next Initialize.
void UiMoreGamesAppIconButton::Show() { GetGameObject().SetActive(true); }

// A hidden button must not report impressions, so that listener goes; the view listener stays, and
// the icon and name are still refreshed on each opening.
void UiMoreGamesAppIconButton::Hide()
{
    GetGameObject().SetActive(false);
    Unsubscribe(true, false);
}

void UiMoreGamesAppIconButton::Unsubscribe(bool impression, bool view)
{
    engine::Event<>* onOpen = Panel.Get() ? &Panel->OnOpen : nullptr;
    if (impression) iconpanel::Drop(onOpen, impressionToken);
    if (view) iconpanel::Drop(onOpen, viewToken);
}

void UiMoreGamesAppIconButton::OnDestroy() { Unsubscribe(true, true); }

// ---- Factory ---------------------------------------------------------------------------------------

void UiMoreGamesIconsPanelFactory::Initialize()
{
    if (!templateIconButton) {
        Logger::LogError("korvet::UiMoreGamesIconsPanelFactory: Invalid Template Object");
        return;
    }
    const CrossPromo* module = CrossPromo::Instance();
    amountOfButtons = module ? static_cast<int>(module->Entries().size()) : 0;
    iconpanel::Rebuild(buttons, templateIconButton, content.Get(), amountOfButtons, "MoreGamesIcon");
}

std::vector<UiMoreGamesAppIconButton*> UiMoreGamesIconsPanelFactory::Buttons() const { return iconpanel::Live(buttons); }

// ---- Animations ------------------------------------------------------------------------------------

void UiMoreGamesIconsPanelAnimations::Awake() { PanelFactory = GetComponent<UiMoreGamesIconsPanelFactory>(); }

// Closing scales the row to 0 but leaves the view in place, so the view's image has to stop taking
// touches, or it would block what lies beneath.
void UiMoreGamesIconsPanelAnimations::ToggleInteractionOnImages(bool enabled)
{
    for (const auto& handle : toggleInteractionImages) {
        if (engine::Image* image = handle.Get()) image->raycastTarget = enabled;
    }
}

void UiMoreGamesIconsPanelAnimations::Open(bool isIgnoreTimeScale)
{
    ToggleInteractionOnImages(true);
    const std::vector<UiMoreGamesAppIconButton*> buttons =
        PanelFactory.Get() ? PanelFactory->Buttons() : std::vector<UiMoreGamesAppIconButton*>{};
    // The scales drop to 0 before the tweens start: after an earlier opening the icons still stand
    // at 1, and growing from 1 to 1 would show nothing.
    SetScale(content.Get(), 0.0f);
    for (UiMoreGamesAppIconButton* button : buttons) SetScale(&button->GetTransform(), 0.0f);
    if (engine::Transform* area = content.Get()) {
        engine::Tween::Scale(area->GetGameObject(), {1.0f, 1.0f, 1.0f}, timeScaleOpen).SetEase(easeOpen).SetIgnoreTimeScale(isIgnoreTimeScale);
    }
    if (shouldScrollBackAndforth) {
        // A sweep left from an earlier opening would fight the new one over the scroll position.
        StopRoutine(sweep);
        sweep = StartRoutine(ScrollBackAndForth());
    }
    // From the last to the first: the last after the opening delay, each earlier one later.
    const std::size_t n = buttons.size();
    for (std::size_t i = 0; i < n; ++i) {
        // With an opening delay of 0.5, 0.1 between icons and four icons, the last starts at 0.5
        // and the first at 0.8. The sweep also moves from the right end to the left, so icons grow
        // roughly as they come into view.
        const float delay = delayOpen + static_cast<float>(n - 1 - i) * delayBetweenIcons;
        engine::Tween::Scale(buttons[i]->GetGameObject(), {1.0f, 1.0f, 1.0f}, timeScaleOpen)
            .SetEase(easeOpen)
            .SetDelay(delay)
            .SetIgnoreTimeScale(isIgnoreTimeScale);
    }
}

void UiMoreGamesIconsPanelAnimations::OpenImmediately()
{
    ToggleInteractionOnImages(true);
    SetScale(content.Get(), 1.0f);
}

void UiMoreGamesIconsPanelAnimations::Close(bool isIgnoreTimeScale)
{
    ToggleInteractionOnImages(false);
    if (engine::Transform* area = content.Get()) {
        engine::Tween::Scale(area->GetGameObject(), {0.0f, 0.0f, 0.0f}, timeScaleClose).SetEase(easeClose).SetIgnoreTimeScale(isIgnoreTimeScale);
    }
}

void UiMoreGamesIconsPanelAnimations::CloseImmediately()
{
    ToggleInteractionOnImages(false);
    // A tween still running on the row would go on writing its scale and undo the 0 set next, so
    // it is cancelled first.
    if (engine::Transform* area = content.Get()) engine::Tween::Cancel(area->GetGameObject());
    SetScale(content.Get(), 0.0f);
}

void UiMoreGamesIconsPanelAnimations::SetScroll(float value)
{
    scrollValue = value;
    if (engine::ScrollRect* scroll = hScroll.Get()) scroll->SetHorizontalNormalizedPosition(value);
}

engine::Routine UiMoreGamesIconsPanelAnimations::ScrollBackAndForth()
{
    SetScroll(1.0f);
    float elapsed = 0.0f;
    while (elapsed < delayOpen) {
        elapsed += engine::Time::DeltaTime();
        // Set again each frame, so a drag or a layout change during the delay can't move the row
        // off its start for long.
        SetScroll(1.0f);
        co_await engine::EndOfFrame{};
    }
    elapsed = 0.0f;
    const int count = PanelFactory.Get() ? static_cast<int>(PanelFactory->Buttons().size()) : 0;
    // With no buttons total is 0, the loop doesn't run and the division by total isn't reached.
    const float total = delayBetweenIcons * static_cast<float>(count);
    while (elapsed < total) {
        // A finger on the screen holds the row where it is.
        if (!engine::PointerInput::Instance().IsPressed()) {
            // Goes from 1 to 0 in a straight line: 0.1 into a total of 0.4 gives 0.75. Time counts
            // only while nothing is pressed, so after a drag the row continues from where the
            // sweep had stopped, not from where the finger left it.
            SetScroll(1.0f + (0.0f - 1.0f) * elapsed / total);
            elapsed += engine::Time::DeltaTime();
        }
        co_await engine::EndOfFrame{};
    }
}

// ---- Initializer -----------------------------------------------------------------------------------

void UiMoreGamesIconsPanelInitializer::Start() { StartRoutine(Build()); }

engine::Routine UiMoreGamesIconsPanelInitializer::Build()
{
    if (IsInitialized) co_return;
    // Both services are used without a null check below, so nothing may run before they exist.
    co_await engine::WaitUntil{[] {
        const CrossPromo* module = CrossPromo::Instance();
        return module && module->Ready() && DeviceApps::Instance() != nullptr;
    }};
    PanelFactory = GetComponent<UiMoreGamesIconsPanelFactory>();
    PanelAnimations = GetComponent<UiMoreGamesIconsPanelAnimations>();
    if (auto* factory = PanelFactory.Get()) factory->Initialize();
    if (auto* animations = PanelAnimations.Get()) animations->CloseImmediately();
    const std::vector<GameEntry>& entries = CrossPromo::Instance()->Entries();
    IDeviceApps* apps = DeviceApps::Instance();
    if (auto* factory = PanelFactory.Get()) {
        const std::vector<UiMoreGamesAppIconButton*> buttons = factory->Buttons();
        // The shorter length wins, so neither list is read past its end if fewer buttons than
        // entries were built.
        for (std::size_t i = 0; i < std::min(buttons.size(), entries.size()); ++i) {
            buttons[i]->Initialize(entries[i]);
            buttons[i]->SetShadow(iconsWithShadow);
            // An app already on the device is started by its button; the others get the default
            // operation.
            buttons[i]->SetOpenMethod(apps->IsInstalled(entries[i].Id) ? UiMoreGamesAppIconButton::ClickOperationType::RunApp
                                                                       : defaultOperationType);
        }
    }
    // Set before the event, so that listeners already find the strip initialized.
    IsInitialized = true;
    OnInitialize.Invoke();
}

// ---- Panel -----------------------------------------------------------------------------------------

void UiMoreGamesIconsPanel::OnSingletonReady()
{
    _animations = GetComponent<UiMoreGamesIconsPanelAnimations>();
    _initializer = GetComponent<UiMoreGamesIconsPanelInitializer>();
}

void UiMoreGamesIconsPanel::OpenInternal(bool immediately, bool isIgnoreTimeScale)
{
    // A second call while open is dropped, so the buttons' impressions aren't reported twice for
    // one opening.
    if (IsOpen) return;
    IsOpen = true;
    iconpanel::Play(_animations.Get(), true, immediately, isIgnoreTimeScale);
    OnOpen.Invoke();
}

void UiMoreGamesIconsPanel::CloseInternal(bool immediately, bool isIgnoreTimeScale)
{
    if (!IsOpen) return;
    IsOpen = false;
    iconpanel::Play(_animations.Get(), false, immediately, isIgnoreTimeScale);
    OnClose.Invoke();
}

bool UiMoreGamesIconsPanel::IsInitialized() const { return _initializer.Get() && _initializer->IsInitialized; }

// May return null, so callers have to check it. The event is raised once, after the buttons are
// filled, so a listener that comes later must look at IsInitialized instead.
engine::Event<>* UiMoreGamesIconsPanel::OnInitialize() { return _initializer.Get() ? &_initializer->OnInitialize : nullptr; }

// ---- Scene composition -----------------------------------------------------------------------------

UiMoreGamesIconsPanel& UiMoreGamesIconsPanel::BuildInScene(engine::Transform& parent, float width, float height)
{
    engine::BuildBatch batch;
    engine::GameObject& object =
        engine::CreateUiRect("MoreGamesStrip", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {width, height}).GetGameObject();
    // The view clips the row, which scrolls sideways.
    engine::RectTransform& viewRect = engine::CreateUiRect("View", &object.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::GameObject& view = viewRect.GetGameObject();
    view.AddComponent<engine::RectMask2D>();
    engine::Image& catcher = view.AddComponent<engine::Image>();
    catcher.color = {1.0f, 1.0f, 1.0f, 0.06f};
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    scroll.viewport = &viewRect;
    engine::RectTransform& rowRect = engine::CreateUiRect("Row", &view.GetTransform(), {0.0f, 0.0f}, {0.0f, 1.0f});
    rowRect.SetPivot({0.0f, 0.5f});
    engine::GameObject& row = rowRect.GetGameObject();
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 14.0f;
    layout.padding = {10.0f, 10.0f, 6.0f, 6.0f};
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    layout.childAlignment = engine::TextAnchor::MiddleLeft;
    // Gives the row the width of its icons, without which there would be nothing to scroll.
    row.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &rowRect;

    // The 12 is the row's upper and lower padding of 6 each: a height of 112 leaves cells of 100.
    const float cell = height - 12.0f;
    auto& factory = object.AddComponent<UiMoreGamesIconsPanelFactory>();
    factory.content = &row.GetTransform();
    // The cell size is captured by value, because the factory keeps this function and calls it
    // after the builder's locals are gone.
    factory.templateIconButton = [cell](engine::GameObject& root) {
        engine::RectTransform& buttonRect = engine::EnsureRectTransform(root);
        buttonRect.SetSizeDelta({cell * 0.95f, cell});
        engine::Image& hit = root.AddComponent<engine::Image>();
        hit.color = engine::Color::Clear();
        engine::Button& button = root.AddComponent<engine::Button>();
        button.targetGraphic = &hit;
        auto place = [&root](const char* name, engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 position,
                             engine::Vector2 size) -> engine::GameObject& {
            return engine::CreateUiRect(name, &root.GetTransform(), anchorMin, anchorMax, position, size).GetGameObject();
        };
        const float side = cell * 0.7f;
        // For a cell of 100, side is 70 and the shadow's centre lies 40 below the top, the icon's
        // 37. The shadow thus shows 3 to the right and 3 below, and is made first so that the icon
        // covers it.
        engine::GameObject& shadowObject = place("Shadow", {0.5f, 1.0f}, {0.5f, 1.0f}, {3.0f, -side * 0.5f - 5.0f}, {side, side});
        engine::Image& shadow = shadowObject.AddComponent<engine::Image>();
        shadow.color = {0.0f, 0.0f, 0.0f, 0.35f};
        shadow.raycastTarget = false;
        engine::GameObject& iconObject = place("Icon", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -side * 0.5f - 2.0f}, {side, side});
        engine::Image& icon = iconObject.AddComponent<engine::Image>();
        icon.raycastTarget = false;
        // Takes the lowest 26 of a cell of 100, centred at 13; the icon ends 72 below the top,
        // which leaves a gap of 2.
        engine::GameObject& nameObject = place("Name", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, cell * 0.13f}, {0.0f, cell * 0.26f});
        engine::Text& name = nameObject.AddComponent<engine::Text>();
        name.fontSize = 16.0f;
        name.autoSize = true;
        name.maxFontSize = 16.0f;
        name.minFontSize = 8.0f;
        name.alignment = engine::TextAnchor::MiddleCenter;
        name.color = {0.96f, 0.96f, 0.94f, 1.0f};
        name.raycastTarget = false;
        auto& app = root.AddComponent<UiMoreGamesAppIconButton>();
        app.icon = &icon;
        app.shadow = &shadow;
        app.button = &button;
        app.appName = &name;
    };
    auto& animations = object.AddComponent<UiMoreGamesIconsPanelAnimations>();
    animations.content = &row.GetTransform();
    animations.hScroll = &scroll;
    animations.toggleInteractionImages.emplace_back(&catcher);
    auto& initializer = object.AddComponent<UiMoreGamesIconsPanelInitializer>();
    initializer.iconsWithShadow = true;
    initializer.defaultOperationType = UiMoreGamesAppIconButton::ClickOperationType::ExternalStore;
    // Added last, as OnSingletonReady looks up the animations and the initializer on this same
    // object.
    return object.AddComponent<UiMoreGamesIconsPanel>();
}

} // namespace korvet
