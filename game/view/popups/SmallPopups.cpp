/*
 * Runs the game's small dialogs, from confirmations and a timed notice to the privacy, rules and
 * blocked-game popups. Each Start prepares its popup and calls Appear, and each Disappear works
 * once and only after Appear. ConfirmationPopup supplies a shared flow that asks BindButtons and
 * Buttons for the concrete controls, which the new-game and quit popups define. The confirmation
 * and blocked-game popups also hold a ban and may show an advert while open, so both Disappear and
 * OnDestroy release these.
 */
#include "game/view/popups/SmallPopups.h"
#include "korvet/native/NativePopups.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/board/GameView.h"
#include "game/view/ui/TextFormat.h"
#include "game/view/ui/UiKit.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"
#include "engine/core/Log.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace solitaire {

// ---- ConfirmationPopup --------------------------------------------------------------------------------

void ConfirmationPopup::Start()
{
    Prepare();
    BindButtons();
    // Hidden while the popup comes in; ShowButtons reveals them once the appearance has ended.
    for (engine::Button* b : Buttons()) b->GetGameObject().SetActive(false);
    // The layout is settled before Appear, and the answer is kept because OnPopupAppeared needs it
    // later.
    withBanner = PopupAds::SizeConfirmation(*this, bannerY, popupHeightWithBanner, popupHeightWithoutBanner);
    Appear();
}

void ConfirmationPopup::Appear()
{
    BasePopup::Appear();
    // Paired with Lift in Disappear and again in OnDestroy, which covers a popup destroyed while
    // open. After a normal close Lift is called twice, so it has to tolerate that.
    footerBan.Hold();
    engine::Handle<ConfirmationPopup> self(this);
    // The popup can be destroyed before its animation ends; the handle then makes the callback do
    // nothing.
    ShowSelf([self] {
        if (ConfirmationPopup* popup = self.Get()) popup->OnPopupAppeared();
    });
}

void ConfirmationPopup::OnPopupAppeared()
{
    // Only a popup laid out with room for the advert shows one (it may have loaded since).
    const bool shown = withBanner && PopupAds::OfferMrec(*this);
    // An advert keeps the buttons unusable for one second after it is offered. Without one the
    // delay is 0 and they work at once.
    StartRoutine(ShowButtons(shown ? 1.0f : 0.0f));
}

// The buttons show at once and become usable after the delay.
engine::Routine ConfirmationPopup::ShowButtons(float delay)
{
    for (engine::Button* b : Buttons()) {
        b->GetGameObject().SetActive(true);
        b->SetInteractable(false);
    }
    // Counts down in frame time: at 0.25 s per frame a delay of 1 takes four passes. A delay of 0
    // skips the loop without waiting for a frame.
    while (delay > 0.0f) {
        delay -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    // Asks for the buttons again, since pointers collected before the wait could have become
    // stale.
    for (engine::Button* b : Buttons()) b->SetInteractable(true);
}

void ConfirmationPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    PopupAds::HideMrec(*this);
    HideSelf();
    footerBan.Lift();
}

void ConfirmationPopup::OnDestroy()
{
    // Needed only when the popup is destroyed while still showing; after Disappear the advert is
    // already hidden.
    if (HasAppeared() && !HasDisappeared()) PopupAds::HideMrec(*this);
    footerBan.Lift();
    BasePopup::OnDestroy();
}

// ---- NewGamePopup -------------------------------------------------------------------------------------

void NewGamePopup::BindButtons()
{
    if (auto* b = newGameButton.Get()) b->onClick.Add([this] {
        // The callback captures nothing from the popup and goes through the controller's instance,
        // so it still works if the popup is gone when it runs.
        korvet::KorvetAdsWrapper::ShowNewGameInterstitial([] { GameController::Instance().StartDefaultGame(std::nullopt); });
        Disappear();
    });
    if (auto* b = restartButton.Get()) b->onClick.Add([this] {
        korvet::KorvetAdsWrapper::ShowNewGameInterstitial([] { GameController::Instance().RestartGame(0.0f); });
        Disappear();
    });
    if (auto* b = cancelButton.Get()) b->onClick.Add([this] { Disappear(); });
}

std::vector<engine::Button*> NewGamePopup::Buttons() const
{
    std::vector<engine::Button*> buttons;
    // Buttons that are not set are dropped, so callers can use each pointer without a check.
    for (engine::Button* b : {newGameButton.Get(), restartButton.Get(), cancelButton.Get()})
        if (b) buttons.push_back(b);
    return buttons;
}

// ---- QuitGamePopup ------------------------------------------------------------------------------------

void QuitGamePopup::BindButtons()
{
    if (auto* b = quitGameButton.Get()) b->onClick.Add([] { engine::Application::Quit(); });
    if (auto* b = cancelButton.Get()) b->onClick.Add([this] { Disappear(); });
    if (auto* label = infoPanel.Get()) {
        // Fills {0} with the bold title and {1} with the question, separated by a blank line.
        label->text = FormatText("<b>{0} ?</b>\n\n{1}", {GameTexts::Get(korvet::StringIds::QuitGame),
                                                         GameTexts::Get(korvet::StringIds::QuitGameQuestion)});
    }
}

std::vector<engine::Button*> QuitGamePopup::Buttons() const
{
    std::vector<engine::Button*> buttons;
    for (engine::Button* b : {quitGameButton.Get(), cancelButton.Get()})
        if (b) buttons.push_back(b);
    return buttons;
}

// ---- NotificationPopup --------------------------------------------------------------------------------

void NotificationPopup::Initialize(korvet::StringIds notificationContent)
{
    if (auto* label = notificationLocalisedContent.Get()) label->text = GameTexts::Get(notificationContent);
}

void NotificationPopup::Start()
{
    Prepare();
    Appear();
    // Comes after Appear, since Disappear ignores a popup that has not appeared. The wait starts
    // right away, so time spent on the appearance counts towards displayDuration.
    StartRoutine(CloseLater());
}

engine::Routine NotificationPopup::CloseLater()
{
    co_await engine::WaitForSeconds{displayDuration};
    // Does nothing if the popup was closed before the wait ended.
    Disappear();
}

void NotificationPopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void NotificationPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

// ---- PrivacyPopup -------------------------------------------------------------------------------------

namespace {
void PlaceOneWidthToTheRight(BasePopup& popup)
{
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&popup.GetTransform())) {
        // Puts the popup one full width to the right, x = 520 for a 520-wide one, as the starting
        // point of its swipe to the left.
        rect->SetLocalPosition({rect->Size().x, 0.0f, 0.0f});
    }
}

void OpenLink(const std::string& url)
{
    // A missing link is only logged; the tap then has no visible effect.
    if (url.empty()) {
        engine::Log::Warning("PrivacyPopup: no link configured");
        return;
    }
    if (!korvet::UrlOpener::Open(url)) engine::Log::Warning("PrivacyPopup: could not open " + url);
}
} // namespace

PrivacyPopup::Links PrivacyPopup::LinksFor(const korvet::AppDeclinationManager* manager, bool runningOnIos)
{
    // Without a manager or an entry for the platform both links stay empty, which OpenLink reports
    // as not configured.
    if (!manager) return {};
    // The cast to the base pointer gives both branches of the conditional a common type.
    const korvet::AppDeclination* declination = runningOnIos ? static_cast<const korvet::AppDeclination*>(manager->IOS.get())
                                                             : manager->Android.get();
    if (!declination) return {};
    return {declination->UserAgreementLink, declination->PrivacyAndPolicyLink};
}

PrivacyPopup::Links PrivacyPopup::CurrentLinks()
{
    return LinksFor(korvet::AppDeclinationManager::Instance(), korvet::Native::IsRunOnIos());
}

void PrivacyPopup::OpenUserAgreement()
{
    // The links are looked up at every tap rather than stored, so a change of configuration takes
    // effect at once.
    OpenLink(CurrentLinks().userAgreement);
}

void PrivacyPopup::OpenPrivacyPolicy()
{
    OpenLink(CurrentLinks().privacyPolicy);
}

void PrivacyPopup::AskWithdraw()
{
    // No carries an empty action, so declining changes nothing. Yes only raises an event, and the
    // withdrawal itself is left to its listeners.
    korvet::NativePopups::Question("Withdraw Consent",
                     "Are you really sure you want to withdraw your consent \n If you withdraw your consent, your user "
                     "license to use this app will cease automatically",
                     GameTexts::Get(korvet::StringIds::No), {}, GameTexts::Get(korvet::StringIds::Yes),
                     [] { SettingsController::WithdrawConsentClickedEvent().Invoke(); });
}

void PrivacyPopup::BuildTemplate(engine::GameObject& root)
{
    using korvet::StringIds;
    const engine::Vector2 size{520.0f, 460.0f};
    engine::RectTransform& rect = engine::EnsureRectTransform(root);
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    ui::Panel(root, ui::Look::Panel());
    engine::Transform* self = &root.GetTransform();
    engine::GameObject& title = ui::Rect("Title", self, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {size.x - 40.0f, 60.0f});
    ui::Label(title, "<b>" + GameTexts::Get(StringIds::ConsentAndPrivacy) + "</b>", 32.0f);
    // Start binds clicks through the handles assigned below, so it has to run after this function
    // has filled them.
    auto& popup = root.AddComponent<PrivacyPopup>();
    popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_LEFT;
    engine::GameObject& body = ui::Rect("Content", self, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -95.0f}, {size.x - 60.0f, 30.0f});
    popup.content = &ui::Label(body, "", 22.0f); // left empty: the title says it all
    // The three buttons are 62 high with centres 75 apart, which leaves 13 between neighbours.
    popup.userAgreementButton = &ui::TextButton("UserAgreement", self, {0.5f, 0.5f}, {0.0f, 65.0f}, {400.0f, 62.0f},
                                                GameTexts::Get(StringIds::GdprUserAgreement), ui::Look::Neutral(), 24.0f);
    popup.privacyPolicyButton = &ui::TextButton("PrivacyPolicy", self, {0.5f, 0.5f}, {0.0f, -10.0f}, {400.0f, 62.0f},
                                                GameTexts::Get(StringIds::GdprPrivacyAndPolicy), ui::Look::Neutral(), 24.0f);
    popup.withdrawButton = &ui::TextButton("Withdraw", self, {0.5f, 0.5f}, {0.0f, -85.0f}, {400.0f, 62.0f},
                                           GameTexts::Get(StringIds::GdprWithdrawConsent), ui::Look::Neutral(), 24.0f);
    popup.closeButton = &ui::TextButton("Close", self, {0.5f, 0.0f}, {0.0f, 50.0f}, {240.0f, 60.0f},
                                        GameTexts::Get(StringIds::Close), ui::Look::Accent(), 26.0f);
}

void PrivacyPopup::Start()
{
    Prepare();
    // Has to happen before Appear, which starts the swipe from the position set here.
    PlaceOneWidthToTheRight(*this);
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Disappear(); });
    if (auto* b = userAgreementButton.Get()) b->onClick.Add([this] { OpenUserAgreement(); });
    if (auto* b = privacyPolicyButton.Get()) b->onClick.Add([this] { OpenPrivacyPolicy(); });
    if (auto* b = withdrawButton.Get()) b->onClick.Add([this] { AskWithdraw(); });
    Appear();
}

void PrivacyPopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void PrivacyPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

// ---- RichTextDisplayerPopup ---------------------------------------------------------------------------

void RichTextDisplayerPopup::Initialize()
{
    // LoadContent replaces customText, so it has to run before the text is formatted below.
    if (loadFromFile) LoadContent();
    std::vector<std::string> sizes;
    for (int size : headerSizes) sizes.push_back(std::to_string(size));
    if (auto* label = textDisplayer.Get()) {
        // Header sizes fill the placeholders by position: with sizes 30 and 24, "<size={1}>"
        // becomes "<size=24>". A placeholder in the text therefore relies on an entry at that
        // place in headerSizes.
        label->text = FormatText(customText, sizes);
        label->fontSize = static_cast<float>(textSize);
        // A text longer than the popup scrolls inside it.
        ui::ScrollingText(*label, closeButton ? &closeButton->GetTransform() : nullptr);
    }
}

void RichTextDisplayerPopup::Start()
{
    Prepare();
    // Fills the label before Appear, so the popup never comes in with its old text.
    Initialize();
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Disappear(); });
    Appear();
}

void RichTextDisplayerPopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void RichTextDisplayerPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void RulesPopup::LoadContent()
{
    // Takes the text from the game's translated strings, not from a file, whatever the flag that
    // triggers it is called.
    customText = GameTexts::Get(korvet::StringIds::RulesDescription);
}

// ---- GameBlockedPopup ---------------------------------------------------------------------------------

void GameBlockedPopup::Initialise()
{
    // Start does not call this, so the popup's creator has to. The flag makes repeated calls
    // harmless: without it every handler would be added twice and one tap would restart the game
    // twice.
    if (initialised) return;
    initialised = true;
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Disappear(); });
    if (auto* b = restartButton.Get()) b->onClick.Add([this] {
        korvet::KorvetAdsWrapper::ShowBlockedGameContinueInterstitial([] { GameController::Instance().RestartGame(0.0f); });
        Disappear();
    });
    if (auto* b = newGameButton.Get()) b->onClick.Add([this] {
        korvet::KorvetAdsWrapper::ShowBlockedGameContinueInterstitial([] { GameController::Instance().StartDefaultGame(std::nullopt); });
        Disappear();
    });
    if (auto* b = wizardButton.Get()) {
        // The setting is read once, when the buttons are bound; changing it later does not show or
        // hide the button.
        b->GetGameObject().SetActive(SettingsController::Instance().SettingsData().HintsOrJoker());
        b->onClick.Add([this] {
            // The popup starts to leave first, and the move is requested with a delay of 0.25. If
            // there is no game view, the tap just closes the popup.
            Disappear();
            if (GameView* view = GameView::Instance()) view->DelayedWizardMove(0.25f);
        });
    }
}

void GameBlockedPopup::Start()
{
    Prepare();
    // Room is made before the popup shows, and the result decides whether the callback in Appear
    // offers an advert at all.
    mrecRoom = PopupAds::MakeRoomForMrec(*this);
    Appear();
}

void GameBlockedPopup::Appear()
{
    BasePopup::Appear();
    // Held from here until Disappear, or until OnDestroy if the popup is destroyed while open.
    GameBlockedVisibilityBan.Hold();
    engine::Handle<GameBlockedPopup> self(this);
    ShowSelf([self] {
        // Offered only after the appearance has ended, and only if the popup still exists and was
        // given room.
        if (GameBlockedPopup* popup = self.Get(); popup && popup->mrecRoom) PopupAds::OfferMrec(*popup);
    });
}

void GameBlockedPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    PopupAds::HideMrec(*this);
    HideSelf();
    GameBlockedVisibilityBan.Lift();
}

void GameBlockedPopup::OnDestroy()
{
    if (HasAppeared() && !HasDisappeared()) PopupAds::HideMrec(*this);
    GameBlockedVisibilityBan.Lift();
    BasePopup::OnDestroy();
}

} // namespace solitaire
