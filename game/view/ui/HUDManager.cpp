/*
 * Keeps the bars around the table current: model events drive three text lines, and a ribbon of
 * buttons turns clicks into calls to the game controller and the UI manager. HUDManager::Init runs
 * for every game and chooses CurrentHUDButtonsRibbon, through which the notch fitting, the
 * blocking and the back button then work. Sizes that come in screen pixels become canvas units
 * through one ratio from UIManager. Event tokens are kept as members so that OnDestroy can end the
 * subscriptions.
 */
#include "game/view/ui/HUDManager.h"

#include "korvet/adsmodule/Ads.h"

#include "game/view/themes/ThemeSprite.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/model/MoveModel.h"
#include "game/logic/model/ScoreModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/model/TimeModel.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/themes/AudioManager.h"
#include "game/view/themes/ThemeProvider.h"
#include "game/view/ui/TextFormat.h"
#include "game/view/ui/UIManager.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/FeaturedIcon.h"
#include "korvet/crosspromo/MiniStore.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cctype>

namespace solitaire {

namespace {
std::string Upper(const std::string& text) { return engine::utf8::ToUpper(text); }
} // namespace

// ---- HUDButtonsNormal ---------------------------------------------------------------------------------

void HUDButtonsNormal::Awake()
{
    RegisterUIEvents();
    // The lambda holds a bare `this`, so OnDestroy has to remove it by this token.
    moveToken = MoveModel::MoveCountChangeEventHandler().Add([this](int count, bool undo) { OnMoveCountChanged(count, undo); });
}

void HUDButtonsNormal::Start()
{
    // Gives the undo button its first state without waiting for a move event. The 0 is a filler,
    // since the handler ignores the count.
    OnMoveCountChanged(0, GameController::Instance().Commands().CanUndoCommand());
}

void HUDButtonsNormal::OnDestroy()
{
    MoveModel::MoveCountChangeEventHandler().Remove(moveToken);
    DropAsyncSubscription();
    if (korvet::Ads* ads = korvet::Ads::UnsafeInstance(); ads && adsToken != 0) ads->WrappersBuilt.Remove(adsToken);
    adsToken = 0;
}

// Called by the notification itself and by OnDestroy; the zeroed token turns the later call into a
// no-op.
void HUDButtonsNormal::DropAsyncSubscription()
{
    if (asyncToken == 0) return;
    if (korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance()) {
        initializer->OnAsyncInitialized.Remove(asyncToken);
    }
    asyncToken = 0;
}

// Runs once, from Awake, so each click has one handler. A button the scene leaves out is skipped.
void HUDButtonsNormal::RegisterUIEvents()
{
    // The button sound, after the action, for the buttons that have one.
    auto sound = [] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::HUD_BUTTONS);
    };
    if (auto* b = settingsButton.Get()) b->onClick.Add([sound] {
        GameController::Instance().OpenSettings();
        sound();
    });
    if (auto* b = newGameButton.Get()) b->onClick.Add([sound] {
        if (UIManager* ui = UIManager::Instance()) ui->DisplayPopup(PopupType::NEW_GAME_ANDROID, false);
        sound();
    });
    // With the setting off, the tap opens an information dialog instead of making a move; false
    // asks for it from this button, true from the hint button. No sound is played here, nor by the
    // undo handler.
    if (auto* b = jokerButton.Get()) b->onClick.Add([] {
        if (SettingsController::Instance().SettingsData().HintsOrJoker()) {
            GameController::Instance().RequestWizardMove();
        } else if (UIManager* ui = UIManager::Instance()) {
            ui->DisplayHintMagicInformationDialog(false);
        }
    });
    if (auto* b = hintButton.Get()) b->onClick.Add([sound] {
        if (!SettingsController::Instance().SettingsData().HintsOrJoker()) {
            if (UIManager* ui = UIManager::Instance()) ui->DisplayHintMagicInformationDialog(true);
        } else {
            // The controller's path: a hint, else (not in a dated game) the blocked-game popup,
            // which it marks as shown for this game.
            GameController::Instance().ShowHintOrBlockedGame();
        }
        sound();
    });
    if (auto* b = undoButton.Get()) b->onClick.Add([] { GameController::Instance().UndoLastMove(); });
}

void HUDButtonsNormal::Initialize(bool portrait)
{
    isPortrait = portrait;
    // Sized at once in any case: a notification already raised is not raised again, and one that
    // never comes must not leave the ribbon unsized.
    AsyncInitialize();
    // The footer comes when the ads module is ready and changes with every rebuild of its adverts.
    if (korvet::Ads* ads = korvet::Ads::UnsafeInstance(); ads && adsToken == 0) {
        // Initialize runs again for each game, and the token check keeps this to one subscription.
        // When the ads module does not exist yet, the next Initialize tries again.
        engine::Handle<HUDButtonsNormal> ribbon(this);
        adsToken = ads->WrappersBuilt.Add([ribbon] {
            if (HUDButtonsNormal* self = ribbon.Get()) self->ResizeHUD();
        });
    }
    korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance();
    // Without an initializer, or once its notification has passed, the sizing done above is all
    // there is to do.
    if (!initializer || initializer->AsyncInitialized || asyncToken != 0) return;
    engine::Handle<HUDButtonsNormal> self(this);
    asyncToken = initializer->OnAsyncInitialized.Add([self] {
        if (HUDButtonsNormal* ribbon = self.Get()) {
            // Dropped first, so the ribbon hears the notification once. What follows needs the
            // local pointer, not the lambda's capture.
            ribbon->DropAsyncSubscription();
            ribbon->AsyncInitialize();
        }
    });
}

void HUDButtonsNormal::AsyncInitialize()
{
    ResizeHUD();
}

float HUDButtonsNormal::PortraitRibbonHeight(float hudSize, float footerPixels, float notchPixels, float pixelsToCanvas)
{
    const float f = footerPixels * bannerOffsetRatio * pixelsToCanvas;
    return (f + hudSize + notchPixels * pixelsToCanvas) * 1.1f;
}

void HUDButtonsNormal::ResizeHUD()
{
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!rect) return;
    // Room for the footer banner while adverts are allowed; the bottom cut-out comes in pixels
    // from the notch provider.
    const float pixelsToCanvas = UIManager::ScreenToCanvasHeightRatio();
    const korvet::Ads* ads = korvet::Ads::UnsafeInstance();
    // Without an ads module, or while adverts are not allowed, the footer counts as 0 and no room
    // is kept for it.
    const float footer = ads && ads->AreAdsAllowed() ? ads->FooterHeightInPixels() : 0.0f;
    // Portrait keeps the ribbon at offset 0 and makes it taller; landscape keeps the height at
    // HUDSize and moves the ribbon up instead.
    if (isPortrait) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta(
            {0.0f, PortraitRibbonHeight(HUDSize, footer, korvet::DeviceNotchUtility::BottomNotchHeight(), pixelsToCanvas)});
    } else {
        // The ribbon ends the footer's height (and a tenth) above the bottom.
        rect->SetSizeDelta({rect->SizeDelta().x, HUDSize});
        // The x position is kept and the notch plays no part here. A footer of 100 pixels at ratio
        // 0.5 puts the ribbon at y = 55.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, footer * bannerOffsetRatio * pixelsToCanvas});
    }
}

// Changes the look alone, not whether the button takes clicks. Labels follow the argument, but the
// graphic also needs the button's own flag: after the HUD is freed, an undo button with nothing to
// undo keeps a dimmed picture.
void HUDButtonsNormal::UpdateButtonInteractableStatus(engine::Button& button, bool interactable)
{
    for (engine::Text* label : button.GetGameObject().GetComponentsInChildren<engine::Text>(true)) {
        label->SetAlpha(interactable ? 1.0f : 0.5f);
    }
    if (engine::Graphic* graphic = button.TargetGraphic()) {
        graphic->SetAlpha(interactable && button.Interactable() ? 1.0f : 0.5f);
    }
}

void HUDButtonsNormal::SetInteractable(bool interactable)
{
    for (auto* b : {settingsButton.Get(), newGameButton.Get(), jokerButton.Get(), hintButton.Get(), undoButton.Get()}) {
        if (b) UpdateButtonInteractableStatus(*b, interactable);
    }
}

void HUDButtonsNormal::UpdateTheme(int themeID)
{
    const BackgroundThemeProvider* provider = BackgroundThemeProvider::Resource(OrientationManager::CurrentOrientation());
    engine::Image* image = Background.Get();
    // An id outside the list leaves the present picture in place; ThemeSprite would answer it with
    // an empty sprite.
    if (!provider || !image || themeID < 0 || themeID >= provider->ThemeCount()) return;
    image->sprite = ThemeSprite(provider->ThemeCount(), themeID,
                                [provider](int theme) { return provider->Themes[static_cast<std::size_t>(theme)].ribbonBackground; });
}

void HUDButtonsNormal::OnMoveCountChanged(int /*moveCount*/, bool undoAvailable)
{
    engine::Button* undo = undoButton.Get();
    if (!undo) return;
    // The flag records only whether a move can be undone. Blocking the HUD affects just the
    // brightness below, and UpdateButtonInteractableStatus reads this flag when the HUD is freed
    // again.
    undo->SetInteractable(undoAvailable);
    // While the HUD is blocked (a hint preview, the finish) the undo button stays dimmed with the
    // others even when a move makes undo available.
    bool hudInteractable = true;
    // Without a parent or a group the HUD counts as not blocked.
    if (engine::Transform* parent = GetTransform().Parent()) {
        // The HUD's group: on the parent, or above the safe-area panel the ribbon may lie in.
        if (auto* group = parent->GetGameObject().GetComponentInParent<engine::CanvasGroup>()) hudInteractable = group->interactable;
    }
    if (engine::Graphic* graphic = undo->TargetGraphic()) graphic->SetAlpha(undoAvailable && hudInteractable ? 1.0f : 0.5f);
}

// ---- HUDManager ---------------------------------------------------------------------------------------

std::string HUDManager::FormatLine(const engine::Color& headerColor, int headerSize, const engine::Color& valueColor,
                                   int valueSize, const std::string& value, const std::string& label, bool valueInline)
{
    // The list is matched to the placeholders by index, not by where they stand: the label is {5}
    // yet comes before the value, {4}. Label "Score" with value "120" and valueInline false shows
    // SCORE, a line break, then 120.
    return FormatText(LINE_FORMAT, {headerColor.ToHex(), std::to_string(headerSize), valueColor.ToHex(),
                                    std::to_string(valueSize), value, Upper(label), valueInline ? " " : "\n"});
}

void HUDManager::Awake()
{
    // These lambdas hold a bare `this` and the events are reached through static functions of the
    // models, not through this HUD, so OnDestroy has to remove all three.
    scoreToken = ScoreModel::ScoreChangeEventHandler().Add([this](int s) { RefreshScore(s); });
    timeToken = TimeModel::GameTimeChangeEventHandler().Add([this](float t) { RefreshTime(t); });
    moveToken = MoveModel::MoveCountChangeEventHandler().Add([this](int m, bool) { RefreshMoves(m); });
    RefreshAll();
    // Before the library's first start-up notification the lines are shown now and again once it
    // is raised; after it, now only.
    korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance();
    if (initializer && !initializer->Initialized) {
        engine::Handle<HUDManager> self(this);
        initToken = initializer->OnInitialized.Add([self] {
            if (HUDManager* hud = self.Get()) hud->RefreshAll();
        });
        // The listener stays subscribed after it has fired; OnDestroy removes it and goes by this
        // flag, not by the token's value.
        initSubscribed = true;
    }
}

void HUDManager::Start()
{
    // Hidden until MoreGamesRoutine finds the cross-promotion module ready.
    if (engine::Button* button = miniStoreButton.Get()) button->GetGameObject().SetActive(false);
    StartRoutine(MoreGamesRoutine());
}

engine::Routine HUDManager::MoreGamesRoutine()
{
    // The module is looked up anew at each check, so one that is created later is found too. If it
    // never gets ready, the button stays hidden.
    co_await engine::WaitUntil{[] {
        const korvet::CrossPromo* module = korvet::CrossPromo::Instance();
        return module && module->Ready();
    }};
    // Looked up after the wait, because the button may have gone in the meantime.
    engine::Button* button = miniStoreButton.Get();
    if (!button) co_return;
    // The featured icon is optional, and it is refreshed before the button comes into sight.
    if (auto* featured = button->GetGameObject().GetComponent<korvet::AFeaturedIconHandler>()) featured->RefreshIcon();
    const korvet::CrossPromo* module = korvet::CrossPromo::Instance();
    button->GetGameObject().SetActive(module && module->Ready());
}

void HUDManager::OpenMiniStore()
{
    korvet::UiMiniStoreIconsPanel* miniStore = korvet::UiMiniStoreIconsPanel::Instance();
    if (!miniStore) return;
    miniStore->Open(this, true);
    // The token keeps this to one close listener, however often the store is opened before it
    // closes.
    if (miniStoreCloseToken == 0) {
        engine::Handle<HUDManager> self(this);
        miniStoreCloseToken = miniStore->OnClose.Add([self] {
            if (HUDManager* hud = self.Get()) hud->OnMiniStoreClosed();
        });
    }
    // A false result leaves the flag as it was, so a ban still held from an earlier opening is not
    // forgotten and gets lifted later.
    if (korvet::CrossPromoServices::Ads().AddFooterBan(MoreGameVisibilityBan)) moreGamesBanHeld = true;
}

void HUDManager::OnMiniStoreClosed()
{
    korvet::UiMiniStoreIconsPanel* miniStore = korvet::UiMiniStoreIconsPanel::Instance();
    if (miniStore) {
        miniStore->Close(true);
        if (miniStoreCloseToken) miniStore->OnClose.Remove(miniStoreCloseToken);
    }
    // Done even when the store no longer exists: the zeroed token lets the next opening subscribe
    // again, and the footer ban must not outlast the store.
    miniStoreCloseToken = 0;
    LiftMoreGamesBan();
}

// Reached both on closing the store and from OnDestroy. The flag makes sure that the ban is
// removed once, and only when this HUD's own request added it.
void HUDManager::LiftMoreGamesBan()
{
    if (!moreGamesBanHeld) return;
    korvet::CrossPromoServices::Ads().RemoveFooterBan(MoreGameVisibilityBan);
    moreGamesBanHeld = false;
}

void HUDManager::RefreshAll()
{
    GameController& controller = GameController::Instance();
    RefreshScore(controller.Score().ScoreData().Value());
    RefreshTime(controller.Time().TimeData().GameTime());
    RefreshMoves(controller.Commands().MoveData().MoveCount());
}

void HUDManager::OnDestroy()
{
    // A HUD that goes while its mini store is open must not keep the footer hidden for good.
    if (miniStoreCloseToken) {
        if (auto* miniStore = korvet::UiMiniStoreIconsPanel::Instance()) miniStore->OnClose.Remove(miniStoreCloseToken);
        miniStoreCloseToken = 0;
    }
    LiftMoreGamesBan();
    // Needed whether or not the start-up notification has come, since its listener does not remove
    // itself.
    if (initSubscribed) {
        if (korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance()) {
            initializer->OnInitialized.Remove(initToken);
        }
        initSubscribed = false;
    }
    ScoreModel::ScoreChangeEventHandler().Remove(scoreToken);
    TimeModel::GameTimeChangeEventHandler().Remove(timeToken);
    MoveModel::MoveCountChangeEventHandler().Remove(moveToken);
}

void HUDManager::RefreshScore(int score)
{
    if (auto* label = scoreUI.Get()) {
        label->text = FormatLine(topHUDHeaderColor, topHUDHeaderSize, topHUDValueColor, topHUDValueSize, std::to_string(score),
                                 GameTexts::Get(korvet::StringIds::Score), valueInline);
    }
}

void HUDManager::RefreshTime(float seconds)
{
    // The clock shows whole seconds: while it runs, the frame that turns the next one comes on time
    // even when nothing else moves.
    const float scale = engine::Time::TimeScale();
    // A scale of 0 means the clock stands still: no frame is needed, and the division below would
    // have no meaning.
    if (scale > 0.0f) {
        // Game seconds left to the next whole one, turned into real seconds. At 12.25 with a scale
        // of 0.5 that is (12 + 1 - 12.25) / 0.5 = 1.5; exactly on 12 it is a full game second.
        engine::FrameLoop::RequestFrameIn((std::floor(seconds) + 1.0 - seconds) / scale);
    }
    if (auto* label = timeUI.Get()) {
        // The cast through int drops the fraction before formatting, so 12.9 is shown as 12 and
        // the text changes at the moment the frame was asked for.
        label->text = FormatLine(topHUDHeaderColor, topHUDHeaderSize, topHUDValueColor, topHUDValueSize,
                                 TimeUtility::FormatTime(static_cast<float>(static_cast<int>(seconds))),
                                 GameTexts::Get(korvet::StringIds::Time), valueInline);
    }
}

void HUDManager::RefreshMoves(int moves)
{
    if (auto* label = movesUI.Get()) {
        label->text = FormatLine(topHUDHeaderColor, topHUDHeaderSize, topHUDValueColor, topHUDValueSize, std::to_string(moves),
                                 GameTexts::Get(korvet::StringIds::Moves), valueInline);
    }
}

void HUDManager::Init(bool isDailyChallenge, bool isPortraitHUD)
{
    // Bound once: Init runs for every game, and a second binding would open the store twice a tap.
    if (engine::Button* button = miniStoreButton.Get(); button && !miniStoreClickBound) {
        engine::Handle<HUDManager> self(this);
        button->onClick.Add([self] {
            if (HUDManager* hud = self.Get()) hud->OpenMiniStore();
        });
        miniStoreClickBound = true;
    }
    HUDButtonsNormal* normal = HUDNormal.Get();
    if (!normal) return;
    normal->ResizeHUD();
    HUDButtonsNormal* daily = HUDDailyChallenge.Get();
    // A dated game uses its own ribbon when the scene has one; without it the normal ribbon stays
    // in use and in sight (hiding it would leave the game without buttons).
    const bool dailyRibbon = isDailyChallenge && daily;
    normal->GetGameObject().SetActive(!dailyRibbon);
    if (daily) daily->GetGameObject().SetActive(dailyRibbon);
    // One of the two ribbons is active at a time, and this handle names it. FitToNotches below
    // reads it, so it has to be set first.
    CurrentHUDButtonsRibbon = dailyRibbon ? daily : normal;
    // Both ribbons are prepared, the hidden one too, so each has the right orientation and size
    // whichever a later game shows.
    normal->Initialize(isPortraitHUD);
    if (daily) daily->Initialize(isPortraitHUD);
    // Comes after Initialize, which stores the isPortrait value that the fitting depends on.
    FitToNotches();
    // A dated game shows both lines whatever the player's setting says.
    SetActiveTimeAndMoveUI(isDailyChallenge || SettingsController::Instance().SettingsData().TimeOrMoves());
}

void HUDManager::FitToNotches()
{
    HUDButtonsNormal* ribbon = CurrentHUDButtonsRibbon.Get();
    if (!ribbon) return;
    // The cut-outs come in screen pixels; the bars are laid out in canvas units.
    const float ratio = UIManager::ScreenToCanvasHeightRatio();
    const float top = korvet::DeviceNotchUtility::TopNotchHeight();
    const float bottom = korvet::DeviceNotchUtility::BottomNotchHeight();
    // In portrait the top bar's upper edge clears the top cut-out; the bar keeps its height.
    if (engine::RectTransform* bar = topHUD.Get(); bar && ribbon->isPortrait) {
        // Read before the offsets are set, so that both follow from the bar's present height. With
        // a height of 100, a cut-out of 60 pixels and a ratio of 0.5, the upper edge goes to -30
        // and the lower to -130.
        const float height = bar->SizeDelta().y;
        bar->SetOffsetMax({bar->OffsetMax().x, -top * ratio});
        bar->SetOffsetMin({bar->OffsetMin().x, -top * ratio - height});
    }
    // Stored in landscape too, where the bar is not moved; otherwise LateUpdate would see a
    // difference in every frame and lay out again each time.
    fittedPortrait = ribbon->isPortrait;
    fittedTop = top;
    fittedBottom = bottom;
    fittedRatio = ratio;
}

void HUDManager::LateUpdate()
{
    HUDButtonsNormal* ribbon = CurrentHUDButtonsRibbon.Get();
    if (!ribbon) return;
    // Exact comparison of floats works here because the stored values are copies of what the same
    // calls returned: as long as nothing changes, they are equal.
    if (ribbon->isPortrait == fittedPortrait && korvet::DeviceNotchUtility::TopNotchHeight() == fittedTop &&
        korvet::DeviceNotchUtility::BottomNotchHeight() == fittedBottom && UIManager::ScreenToCanvasHeightRatio() == fittedRatio) {
        return;
    }
    // Both steps are needed: ResizeHUD takes in the bottom cut-out and the footer, while
    // FitToNotches handles the top one and records the new values.
    ribbon->ResizeHUD();
    FitToNotches();
}

// The group's flag holds the blocked state, and the ribbon only shows it by dimming.
// OnMoveCountChanged looks up such a group, so a later undo change does not brighten the button
// while the HUD is blocked.
void HUDManager::SetInteractable(bool interactable)
{
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->interactable = interactable;
    if (auto* ribbon = CurrentHUDButtonsRibbon.Get()) ribbon->SetInteractable(interactable);
}

// Hides or shows the two labels as a pair; the score line is not affected. Hidden labels still get
// new text from the refresh methods.
void HUDManager::SetActiveTimeAndMoveUI(bool active)
{
    if (auto* label = movesUI.Get()) label->GetGameObject().SetActive(active);
    if (auto* label = timeUI.Get()) label->GetGameObject().SetActive(active);
}

// The hidden ribbon gets the theme as well, so that a switch between normal and dated games does
// not bring back an old background.
void HUDManager::UpdateTheme(int themeID)
{
    if (auto* ribbon = HUDNormal.Get()) ribbon->UpdateTheme(themeID);
    if (auto* ribbon = HUDDailyChallenge.Get()) ribbon->UpdateTheme(themeID);
}

// False before a ribbon is chosen; the ribbon's own Back returns false as well.
bool HUDManager::OnBackButtonPressed()
{
    HUDButtonsNormal* ribbon = CurrentHUDButtonsRibbon.Get();
    return ribbon ? ribbon->Back() : false;
}

} // namespace solitaire
