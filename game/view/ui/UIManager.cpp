/*
 * Connects the scene's HUDs, backgrounds and popups to the settings, orientation and back-key
 * events. Start applies the orientation, subscribes the handlers and then has the settings raise
 * their events; OnDestruction takes the subscriptions back. A popup request goes through
 * OpenPopup, which finds the template, picks a parent, instantiates the object and fits it to the
 * canvas, and the Display methods then set up the particular class. The stack holds handles that
 * can stop resolving while still listed, so its readers either prune it or skip the dead entries.
 */
#include "game/view/ui/UIManager.h"

#include "korvet/crosspromo/MiniStore.h"
#include "korvet/native/NativePopups.h"

#include "game/view/board/BackgroundView.h"

#include "game/view/themes/ThemeSprite.h"
#include "game/view/popups/CaliforniaPopups.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/popups/BasePopup.h"
#include "game/view/popups/PopupTemplateProvider.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/sharing/SharingManager.h"
#include "game/view/themes/ThemeProvider.h"
#include "game/view/ui/HUDManager.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

namespace solitaire {

void UIManager::OnSingletonReady()
{
    korvet::ServiceLocator<IScreenManager>::SetInstance(this);
}

// The order matters: the orientation is chosen before the settings events are raised, and the
// handlers are registered before that too, so what RaiseAllEvents sends reaches a HUD and
// background already switched to the right orientation.
void UIManager::Start()
{
    SelectOrientation(OrientationManager::CurrentOrientation());
    if (PopupBackground* dimmer = PopupBackground::Instance()) {
        // A press on the dimmed area behind a popup takes the same path as the back key, including
        // its check for a running animation.
        dimmerToken = dimmer->BackgroundPressed.Add([this] { OnBackButtonPressedEventHandler(); });
    }
    if (auto* callbacks = korvet::ApplicationCallbackProvider::Instance()) {
        backToken = callbacks->BackButtonPressedEventHandler.Add([this] { OnBackButtonPressedEventHandler(); });
    }
    SettingsModel& settings = SettingsController::Instance().SettingsData();
    timeMovesToken = settings.TimeMoveActiveChanged.Add([this](SettingsItem i, bool v) { SetActiveTimeAndMoveUI(i, v); });
    themeToken = settings.BoardThemeChanged.Add([this](SettingsItem i, int t) { UpdateTheme(i, t); });
    SettingsController::Instance().RaiseAllEvents();
}

// Each handler captured this, so each token from Start is given back here; a handler left behind
// would call into a destroyed manager.
void UIManager::OnDestruction()
{
    // The locator is cleared only while it still points here, so a manager that has registered
    // itself in the meantime keeps its place.
    if (korvet::ServiceLocator<IScreenManager>::Instance() == this) korvet::ServiceLocator<IScreenManager>::SetInstance(nullptr);
    if (PopupBackground* dimmer = PopupBackground::Instance()) dimmer->BackgroundPressed.Remove(dimmerToken);
    if (auto* callbacks = korvet::ApplicationCallbackProvider::Instance()) callbacks->BackButtonPressedEventHandler.Remove(backToken);
    SettingsModel& settings = SettingsController::Instance().SettingsData();
    settings.TimeMoveActiveChanged.Remove(timeMovesToken);
    settings.BoardThemeChanged.Remove(themeToken);
}

// Shows one orientation's HUD and background and hides the other's, then moves currentHUD to
// match, which is the HUD that the back key consults. Anything other than Portrait counts as
// landscape.
void UIManager::SelectOrientation(engine::ScreenOrientation o)
{
    const bool portrait = o == engine::ScreenOrientation::Portrait;
    if (auto* hud = portraitHUD.Get()) hud->GetGameObject().SetActive(portrait);
    if (auto* hud = landscapeHUD.Get()) hud->GetGameObject().SetActive(!portrait);
    if (auto* image = backgroundImagePortrait.Get()) image->GetGameObject().SetActive(portrait);
    if (auto* image = backgroundImageLandscape.Get()) image->GetGameObject().SetActive(!portrait);
    currentHUD = portrait ? portraitHUD : landscapeHUD;
    // The true argument takes in inactive children as well, so the scalers of the HUD just hidden
    // are set along with the shown one.
    for (engine::CanvasScaler* scaler : GetGameObject().GetComponentsInChildren<engine::CanvasScaler>(true)) {
        // Turns the enum's number into the scaler's match weight: 1 gives 0, 3 gives 1, and 4
        // gives 1.5, which the next line caps at 1. Renumbering the enum would therefore change
        // the layout.
        scaler->matchWidthOrHeight = (static_cast<float>(o) - 1.0f) * 0.5f;
        if (scaler->matchWidthOrHeight > 1.0f) scaler->matchWidthOrHeight = 1.0f;
        scaler->Apply();
    }
}

// Both HUDs are initialised, the hidden one too, so a later turn of the screen finds it ready. The
// second argument tells each whether it is the portrait one.
void UIManager::InitializeHUD(bool isDailyChallenge)
{
    if (auto* hud = portraitHUD.Get()) hud->Init(isDailyChallenge, true);
    if (auto* hud = landscapeHUD.Get()) hud->Init(isDailyChallenge, false);
    SetHUDInteractable(true);
}

void UIManager::SetHUDInteractable(bool interactable)
{
    if (auto* hud = portraitHUD.Get()) hud->SetInteractable(interactable);
    if (auto* hud = landscapeHUD.Get()) hud->SetInteractable(interactable);
}

void UIManager::SetActiveTimeAndMoveUI(SettingsItem /*item*/, bool active)
{
    if (auto* hud = portraitHUD.Get()) hud->SetActiveTimeAndMoveUI(active);
    if (auto* hud = landscapeHUD.Get()) hud->SetActiveTimeAndMoveUI(active);
}

// Works on the current orientation's background and HUD and leaves the other pair untouched. An ID
// outside 0 to ThemeCount() - 1 keeps the present background, yet the HUD is still given the ID.
void UIManager::UpdateTheme(SettingsItem /*item*/, int themeID)
{
    const engine::ScreenOrientation o = OrientationManager::CurrentOrientation();
    const bool portrait = o == engine::ScreenOrientation::Portrait;
    const BackgroundThemeProvider* provider = BackgroundThemeProvider::Resource(o);
    BackgroundView* view = (portrait ? backgroundImagePortrait : backgroundImageLandscape).Get();
    if (provider && view && themeID >= 0 && themeID < provider->ThemeCount()) {
        // The callback holds the provider as a plain pointer, so the provider has to outlive the
        // sprite. The range check above keeps themeID a valid index into Themes.
        view->backgroundSprite = ThemeSprite(provider->ThemeCount(), themeID,
                                             [provider](int theme) {
                                                 return BackgroundView::AtViewSize(provider->Themes[static_cast<std::size_t>(theme)].background);
                                             });
        view->SetBackgroundImage();
    }
    if (auto* hud = (portrait ? portraitHUD : landscapeHUD).Get()) hud->UpdateTheme(themeID);
}

void UIManager::Prune()
{
    std::erase_if(Popups, [](const engine::Handle<BasePopup>& p) { return !p.Get(); });
}

void UIManager::ShareTopPopupImage()
{
    SharePicture image;
    // With no popup open TopPopup gives null, the cast gives null as well, and the picture stays
    // default-constructed, just as it does for a popup of another class.
    if (const auto* settings = dynamic_cast<const SettingsPopup*>(TopPopup())) image = settings->ShareImage;
    SharingManager::Instance().Share(image, {});
}

// Walks back from the newest entry and passes over dead handles instead of erasing them, which
// lets it stay const. The popup it returns may therefore not be the last element of Popups until
// Prune has run.
BasePopup* UIManager::TopPopup() const
{
    for (auto it = Popups.rbegin(); it != Popups.rend(); ++it) {
        if (BasePopup* popup = it->Get()) return popup;
    }
    return nullptr;
}

int UIManager::PopupCount() const
{
    int count = 0;
    for (const auto& p : Popups) count += p.Get() ? 1 : 0;
    return count;
}

engine::Transform* UIManager::PopupCanvasTransform() const
{
    engine::Canvas* canvas = PopupCanvas.Get();
    if (!canvas) return nullptr;
    // Popups open in the panel fitted to the safe area when the canvas has one.
    engine::Transform* safeArea = canvas->GetTransform().Find("SafeArea");
    return safeArea ? safeArea : &canvas->GetTransform();
}

// The caller must push a popup once per opening, since no check for duplicates is made here.
void UIManager::PushPopup(BasePopup& popup)
{
    Prune();
    Popups.emplace_back(&popup);
}

// Closes a popup together with those stacked above it. With A, B, C on the stack, removing A pops
// C and calls its Disappear, does the same for B, then stops at A and pops it. A popup that is not
// listed changes nothing.
void UIManager::RemovePopup(BasePopup& popup)
{
    Prune();
    auto position = std::find(Popups.begin(), Popups.end(), engine::Handle<BasePopup>(&popup));
    if (position == Popups.end()) return;
    // Those opened over it go first, topmost first.
    while (!Popups.empty() && Popups.back().Get() != &popup) {
        BasePopup* above = Popups.back().Get();
        // Popped before Disappear is called, because Disappear comes back into RemovePopup: by
        // then the popup is no longer listed and the nested call returns early instead of
        // unwinding the stack a second time.
        Popups.pop_back();
        if (above) above->Disappear();
    }
    // The nested calls may have emptied the stack by now, hence the check.
    if (!Popups.empty()) Popups.pop_back();
}

// Returns null when nothing was opened, so callers must test the result. It does not add to the
// stack itself; that is left to the popup's own call of PushPopup.
BasePopup* UIManager::OpenPopup(PopupType type, bool shouldCloseOthers)
{
    const std::optional<std::string> name = PopupTemplateProvider::CurrentResource().Template(type);
    if (!name) {
        engine::Log::Error("UIManager: no popup template for type " + std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    engine::Transform* parent = PopupCanvasTransform();
    if (BasePopup* top = TopPopup()) {
        parent = &top->GetTransform();
        // Compares the top object's name with the last part of the template path, so "a/b/Menu" is
        // matched as "Menu"; without a slash rfind gives npos, and npos + 1 wraps to 0, which
        // keeps the whole name. This runs before the closing step, so a repeated request leaves
        // the stack alone even with shouldCloseOthers.
        if (top->GetName() == name->substr(name->rfind('/') + 1)) return nullptr;
    }
    if (shouldCloseOthers) {
        if (auto* miniStore = korvet::UiMiniStoreIconsPanel::Instance()) miniStore->CloseInternal(false, true);
        // Disappear normally takes the popup off the stack through RemovePopup. After Prune the
        // last entry is a live one, so if the same popup is still on top, pop_back removes exactly
        // that entry and the loop moves on.
        while (BasePopup* top = TopPopup()) {
            top->Disappear();
            Prune();
            if (TopPopup() == top) Popups.pop_back(); // never loop on a popup that stays
        }
        // The parent chosen above was the popup that has just been closed, so the new one goes on
        // the canvas instead.
        parent = PopupCanvasTransform();
    }
    if (type == PopupType::SETTINGS) {
        if (IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance()) analytics->EventScreenChangeSettings();
    }
    // Null here means that there is neither an open popup nor a popup canvas to attach to.
    if (!parent) return nullptr;
    engine::GameObject* object = engine::Prefabs::Instantiate(*name, parent);
    if (!object) return nullptr;
    // A popup opened over a closing one must not die with it: it lives on the canvas.
    if (BasePopup* top = TopPopup(); top && top->HasDisappeared()) object->GetTransform().SetParent(PopupCanvasTransform(), false);
    BasePopup* popup = object->GetComponent<BasePopup>();
    if (!popup) {
        engine::Log::Error("UIManager: template " + *name + " carries no popup");
        engine::Destroy(object);
        return nullptr;
    }
    // Comes after any change of parent, because the fit depends on the scales of the ancestors the
    // popup finally has.
    FitToCanvas(*popup);
    return popup;
}

// Shrinks a popup that is too large and never enlarges one, as k is capped at 1. With an area of
// 1000 by 1600 and a margin of 0.02 the room is 960 by 1536; a popup of 1200 by 1000 at inherited
// scale 1 gets k = min(1, 0.8, 1.536) = 0.8. Opened over a popup already scaled to 0.8, the same
// one takes up 960 and keeps its scale.
void UIManager::FitToCanvas(BasePopup& popup) const
{
    engine::Canvas* canvas = PopupCanvas.Get();
    auto* rect = dynamic_cast<engine::RectTransform*>(&popup.GetTransform());
    if (!canvas || !rect) return;
    // The scale the popup inherits from the popups it was opened over.
    float inherited = 1.0f;
    engine::Transform* area = PopupCanvasTransform();
    // Stops at the popup area or the canvas, so the canvas's own scale stays out of the product.
    // Only x is read, which presumes uniform scaling, as applied below.
    for (engine::Transform* t = rect->Parent(); t && t != area && t != &canvas->GetTransform(); t = t->Parent()) {
        inherited *= t->LocalScale().x;
    }
    const engine::Vector2 size = rect->Size();
    auto* areaRect = dynamic_cast<engine::RectTransform*>(area);
    const engine::Vector2 room = (areaRect ? areaRect->Size() : canvas->CanvasSize()) * (1.0f - 2.0f * popupMargin);
    // Guards the divisions below: a rectangle without extent, or a parent scaled to zero, leaves
    // the popup as it is.
    if (size.x <= 0.0f || size.y <= 0.0f || inherited <= 0.0f) return;
    const float k = std::min({1.0f, room.x / (size.x * inherited), room.y / (size.y * inherited)});
    if (k < 1.0f) rect->SetLocalScale(rect->LocalScale() * k);
}

void UIManager::OpenMiniStore(const std::string& locationName, bool ignoreTimeScale)
{
    if (auto* miniStore = korvet::UiMiniStoreIconsPanel::Instance()) {
        const korvet::NamedCrossPromoLocation location(locationName);
        miniStore->Open(&location, ignoreTimeScale);
    }
}

// The pointer leads into the panel itself, so it is valid no longer than the panel is; callers
// must expect null in a scene without one.
engine::Event<>* UIManager::MiniStoreClosed()
{
    auto* miniStore = korvet::UiMiniStoreIconsPanel::Instance();
    return miniStore ? &miniStore->OnClose : nullptr;
}

bool UIManager::DisplayPopup(PopupType type, bool shouldCloseOthers)
{
    BasePopup* popup = OpenPopup(type, shouldCloseOthers);
    if (!popup) return false;
    // These three classes need a setup call after creation; a popup of another class is left as
    // instantiated. The settings and notification popups take arguments and have their own Display
    // methods.
    if (auto* blocked = dynamic_cast<GameBlockedPopup*>(popup)) blocked->Initialise();
    if (auto* rules = dynamic_cast<RichTextDisplayerPopup*>(popup)) rules->Initialize();
    if (auto* privacy = dynamic_cast<CCPAPanelControllerAlternative*>(popup)) privacy->Initialize();
    return true;
}

std::function<void()> UIManager::DisplaySettingsPopup(const SettingsPopupSetup& setup)
{
    auto* settings = dynamic_cast<SettingsPopup*>(OpenPopup(PopupType::SETTINGS, false));
    // Returns a callable that does nothing instead of an empty std::function, since calling an
    // empty one would throw.
    if (!settings) return [] {};
    return settings->Initialize(setup);
}

void UIManager::DisplayNotificationPopup(NotificationType type)
{
    auto* popup = dynamic_cast<NotificationPopup*>(OpenPopup(PopupType::NOTIFICATION, false));
    if (!popup) return;
    // A type other than NO_HINT falls through to the text about magic.
    popup->Initialize(type == NotificationType::NO_HINT ? korvet::StringIds::HintNotAvailable : korvet::StringIds::MagicNotAvailable);
}

void UIManager::DisplayHintMagicInformationDialog(bool fromHints)
{
    // Through the helpers: a dialog asked for before the dialog module runs waits for it.
    korvet::NativePopups::Notify(GameTexts::Get(fromHints ? korvet::StringIds::Hint : korvet::StringIds::Magic),
                                 GameTexts::Get(korvet::StringIds::TurnOnMagicHint), GameTexts::Get(korvet::StringIds::misc_ok), {});
}

void UIManager::DisplayVegasInformationDialog()
{
    korvet::NativePopups::Notify(GameTexts::Get(korvet::StringIds::VegasScore), GameTexts::Get(korvet::StringIds::VegasDescription),
                                 GameTexts::Get(korvet::StringIds::misc_ok), {});
}

// Pruning first keeps a destroyed popup from counting as open. With no popup the HUD gets the
// press first, and the quit popup opens only if there is no HUD or it declines. With a popup on
// top, the press is dropped while a popup animation runs, so that it cannot close something half
// shown.
void UIManager::OnBackButtonPressedEventHandler()
{
    Prune();
    BasePopup* top = TopPopup();
    if (!top) {
        HUDManager* hud = currentHUD.Get();
        if (!hud || !hud->OnBackButtonPressed()) OpenPopup(PopupType::QUIT_GAME_ANDROID, false);
        return;
    }
    if (!PopupAnimationController::Instance().isAnimating()) top->OnBackButtonPressed();
}

namespace {
// The canvas the ratios measure: the first shown canvas under the manager (the HUD of the running
// orientation), else the first one. A hidden canvas of the other orientation has its own scale.
engine::Canvas* MeasuredCanvas()
{
    UIManager* manager = UIManager::Instance();
    if (!manager) return nullptr;
    const std::vector<engine::Canvas*> canvases = manager->GetGameObject().GetComponentsInChildren<engine::Canvas>(true);
    for (engine::Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled()) return canvas;
    }
    return canvases.empty() ? nullptr : canvases.front();
}

// Falls back to 1 for an unusable length, which keeps the result above zero and fit to divide by.
// A canvas 1080 units high on a screen of 2160 pixels gives 0.5.
float Ratio(float canvasLength, int screenPixels)
{
    if (screenPixels <= 0 || canvasLength <= 0.0f) return 1.0f;
    return canvasLength / static_cast<float>(screenPixels);
}
} // namespace

float UIManager::ScreenToCanvasHeightRatio()
{
    engine::Canvas* canvas = MeasuredCanvas();
    return canvas ? Ratio(canvas->CanvasSize().y, engine::Screen::Height()) : 1.0f;
}

float UIManager::ScreenToCanvasWidthRatio()
{
    engine::Canvas* canvas = MeasuredCanvas();
    return canvas ? Ratio(canvas->CanvasSize().x, engine::Screen::Width()) : 1.0f;
}

// Finds the height in pixels that the button ribbon takes up at the bottom and projects that point
// on the screen's left edge into the world. Without a ribbon the height stays 0, the bottom edge
// itself; without a camera the result is the origin.
engine::Vector3 UIManager::BottomViewWorldPosition()
{
    float h = 0.0f;
    if (OrientationManager::CurrentOrientation() == engine::ScreenOrientation::Portrait) {
        HUDManager* hud = portraitHUD.Get();
        // A call may come before InitializeHUD, when there is no ribbon to measure yet, so the HUD
        // is initialised here as for a normal game.
        if (hud && !hud->CurrentHUDButtonsRibbon) hud->Init(false, true);
        HUDButtonsNormal* ribbon = hud ? hud->CurrentHUDButtonsRibbon.Get() : nullptr;
        auto* rect = ribbon ? dynamic_cast<engine::RectTransform*>(&ribbon->GetTransform()) : nullptr;
        const float ratio = ScreenToCanvasHeightRatio();
        // Dividing turns canvas units into pixels: a ribbon of 120 units at a ratio of 0.5 covers
        // 240 pixels.
        if (rect && ratio > 0.0f) h = rect->SizeDelta().y / ratio;
    } else {
        HUDManager* hud = landscapeHUD.Get();
        if (hud && !hud->CurrentHUDButtonsRibbon) hud->Init(false, false);
        const float ratio = ScreenToCanvasHeightRatio();
        HUDButtonsNormal* ribbon = hud ? hud->CurrentHUDButtonsRibbon.Get() : nullptr;
        auto* rect = ribbon ? dynamic_cast<engine::RectTransform*>(&ribbon->GetTransform()) : nullptr;
        // The table ends above the ribbon, which sits above the footer banner.
        if (rect && ratio > 0.0f) h = (rect->SizeDelta().y + rect->AnchoredPosition().y) / ratio;
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0.0f, 0.0f, 0.0f};
    return camera->ScreenToWorldPoint({0.0f, h, 1000.0f});
}

} // namespace solitaire
