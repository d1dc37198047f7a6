/*
 * Runs the settings screen: it holds the SettingsModel, hands the screen a table of row actions
 * plus pointers to the model's change events, and writes the settings to the cache. A pressed
 * toggle or theme row calls its action, the action calls a model setter, and the setter's event
 * carries the new value back to the screen. Rows that affect the running game first ask whether to
 * start a new one and change the setting only on a yes. The screen manager, ads and analytics are
 * looked up at each use and may be absent, so each use tests for null.
 */
#include "game/logic/settings/SettingsController.h"
#include "korvet/native/NativePopups.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/ports/IGameAds.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/save/SaveLoadManager.h"
#include "engine/core/Application.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"

namespace solitaire {

using korvet::StringIds;

namespace {

IScreenManager* Screens() { return korvet::ServiceLocator<IScreenManager>::Instance(); }

} // namespace

// Loads lazily. A fresh model starts from the catalog's default themes and, where a legacy store
// is installed, the older app's values; a stored record is applied on top and so wins over both.
// Code in this class reads the model through here, because settingsData is null until the first
// call.
SettingsModel& SettingsController::SettingsData()
{
    if (!settingsData) {
        settingsData = std::make_unique<SettingsModel>();
        if (std::optional<SettingsModel::Values> stored = SaveLoadManager::Instance().LoadSettings<SettingsModel::Values>()) {
            settingsData->Apply(*stored);
        }
    }
    return *settingsData;
}

// The event is a function-local static, created on the first call and shared by all callers, so
// the pointer that BuildSetup() hands out stays valid while screens come and go.
engine::Event<>& SettingsController::CloseSettingsEventHandler()
{
    static engine::Event<> event;
    return event;
}

engine::Event<>& SettingsController::WithdrawConsentClickedEvent()
{
    static engine::Event<> event;
    return event;
}

// ---- Screen ---------------------------------------------------------------------------------------

void SettingsController::Initialize()
{
    if (!m_Initialized) {
        // The flag is set only once the provider exists, so an opening without it leaves the
        // registration to the next one. Without the flag each opening would add another pair of
        // handlers. The pause handler ignores its argument and saves whichever value the event
        // brings.
        if (korvet::ApplicationCallbackProvider* callbacks = korvet::ApplicationCallbackProvider::Instance()) {
            // The controller lives for the whole run; the handlers never go.
            callbacks->ApplicationPauseEventHandler.Add([](bool) { SettingsController::Instance().Save(); });
            callbacks->ApplicationQuitEventHandler.Add([] { SettingsController::Instance().Save(); });
            m_Initialized = true;
        }
    }
    IScreenManager* screens = Screens();
    if (!screens) {
        korvet::Logger::LogWarning("The settings cannot open: there is no screen manager");
        return;
    }
    // The screen answers with the function that hides it; CloseSettings() calls it later, and each
    // opening replaces the one kept before.
    ClosePopup = screens->DisplaySettingsPopup(BuildSetup());
    // Subscribed once: the store's close notification outlives many openings of the settings.
    if (engine::Event<>* closed = screens->MiniStoreClosed(); closed && closed != miniStoreCloseSubscribed) {
        closed->Add([] { SettingsController::Instance().ShowSettings(); });
        // Remembering the event's address rather than a plain flag means that a screen manager
        // with a different event object gets its own subscription, while the same object is not
        // subscribed twice.
        miniStoreCloseSubscribed = closed;
    }
}

SettingsPopupSetup SettingsController::BuildSetup()
{
    // This may be the read that loads the model. The setup gets raw pointers to the model and its
    // events, so the model must not be replaced while a screen still uses them.
    SettingsModel& model = SettingsData();
    SettingsPopupSetup setup;
    setup.closeEvent = &CloseSettingsEventHandler();
    setup.model = &model;
    // Each row listed in the two event tables below also needs its action here, since the action
    // is what makes the event fire. VERSION has no entry in any of the three tables.
    setup.actions = {
        {SettingsItem::CONTACT, [this] { OnContactButtonClicked(); }},
        {SettingsItem::STATISTICS, [this] { OnStatsButtonClicked(); }},
        {SettingsItem::RULES, [this] { OnRulesButtonClicked(); }},
        {SettingsItem::SOUND, [this] { OnSoundButtonClicked(); }},
        {SettingsItem::CARD_DRAWED, [this] { OnDraw3ButtonClicked(); }},
        {SettingsItem::LEFT_HAND, [this] { OnLeftHandButtonClicked(); }},
        {SettingsItem::HINTS_JOKER, [this] { OnHintJokerButtonClicked(); }},
        {SettingsItem::TIME_MOVES, [this] { OnTimeMovesButtonClicked(); }},
        {SettingsItem::VEGAS_SCORE, [this] { OnVegasScoreButtonClicked(); }},
        {SettingsItem::VEGAS_CUMULATIVE, [this] { OnVegasCumulativeButtonClicked(); }},
        {SettingsItem::BOARD_THEME, [this] { OnBoardThemeButtonClicked(); }},
        {SettingsItem::CARD_BACK_THEME, [this] { OnCardBackThemeButtonClicked(); }},
        {SettingsItem::CARD_FRONT_THEME, [this] { OnCardFrontThemeButtonClicked(); }},
        {SettingsItem::WINNING_DEALS, [this] { OnWinningDealsButtonClicked(); }},
        {SettingsItem::PRIVACY, [this] { OnPrivacyButtonClicked(); }},
        {SettingsItem::STORE, [this] { OnStoreButtonClicked(); }},
        {SettingsItem::SHARE, [this] { OnShareButtonClicked(); }},
    };
    // The draw and Vegas scoring events belong to the nested game settings, the others to the
    // model itself. Both kinds pass the item along with the value, so one listener can serve
    // several rows.
    setup.toggleEvents = {
        {SettingsItem::WINNING_DEALS, &model.WinningDealsActiveChange},
        {SettingsItem::SOUND, &model.SoundActiveChange},
        {SettingsItem::CARD_DRAWED, &model.GameSettings().Draw3Change},
        {SettingsItem::LEFT_HAND, &model.LeftHandChange},
        {SettingsItem::HINTS_JOKER, &model.HintJokerActiveChanged},
        {SettingsItem::TIME_MOVES, &model.TimeMoveActiveChanged},
        {SettingsItem::VEGAS_SCORE, &model.GameSettings().VegasScoreActiveChanged},
        {SettingsItem::VEGAS_CUMULATIVE, &model.VegasCumulativeChanged},
    };
    setup.switchEvents = {
        {SettingsItem::BOARD_THEME, &model.BoardThemeChanged},
        {SettingsItem::CARD_BACK_THEME, &model.CardBackThemeChanged},
        {SettingsItem::CARD_FRONT_THEME, &model.CardFrontThemeChanged},
    };
    return setup;
}

// Saving comes first, so the save has been attempted before the close listeners run; a failed save
// is logged and does not keep the screen open. ClosePopup is empty until Initialize() has opened a
// screen, hence the test.
void SettingsController::CloseSettings()
{
    Save();
    CloseSettingsEventHandler().Invoke();
    if (ClosePopup) ClosePopup();
}

// Invokes the events directly instead of calling the setters, so nothing is stored or wrapped
// again. It brings listeners up to date after SettingsModel::Apply(), which writes most fields
// without raising anything.
void SettingsController::RaiseAllEvents()
{
    SettingsModel& model = SettingsData();
    model.WinningDealsActiveChange.Invoke(SettingsItem::WINNING_DEALS, model.WinningDeals());
    model.SoundActiveChange.Invoke(SettingsItem::SOUND, model.SoundOn());
    model.GameSettings().Draw3Change.Invoke(SettingsItem::CARD_DRAWED, model.GameSettings().Draw3());
    model.LeftHandChange.Invoke(SettingsItem::LEFT_HAND, model.LeftHanded());
    model.HintJokerActiveChanged.Invoke(SettingsItem::HINTS_JOKER, model.HintsOrJoker());
    model.TimeMoveActiveChanged.Invoke(SettingsItem::TIME_MOVES, model.TimeOrMoves());
    model.GameSettings().VegasScoreActiveChanged.Invoke(SettingsItem::VEGAS_SCORE, model.GameSettings().VegasScore());
    model.VegasCumulativeChanged.Invoke(SettingsItem::VEGAS_CUMULATIVE, model.VegasCumulative());
    model.BoardThemeChanged.Invoke(SettingsItem::BOARD_THEME, model.BoardThemeID());
    model.CardBackThemeChanged.Invoke(SettingsItem::CARD_BACK_THEME, model.CardBackThemeID());
    model.CardFrontThemeChanged.Invoke(SettingsItem::CARD_FRONT_THEME, model.CardFrontThemeID());
}

// Exceptions stop here because this runs from pause and quit handlers and from row actions, where
// a failed write should cost no more than a log entry.
void SettingsController::Save()
{
    try {
        SaveLoadManager::Instance().SaveSettings(SettingsData().ToValues());
    } catch (const std::exception& e) {
        korvet::Logger::LogErrorFormat("The settings could not be saved: {0}", e.what());
    }
}

// ---- Helpers of the rows ----------------------------------------------------------------------------

void SettingsController::ShowAlertMultipleButtons(const std::string& title, const std::string& message,
                                                  const std::string& positiveButton,
                                                  std::function<void()> onClickPositiveAction,
                                                  const std::string& negativeButton,
                                                  std::function<void()> onClickNegativeAction)
{
    // Through the helpers: a question asked before the dialog module runs waits for it.
    korvet::NativePopups::Question(title, message, positiveButton, std::move(onClickPositiveAction), negativeButton,
                                   std::move(onClickNegativeAction));
}

// With an ads service the start is handed over as a callback, so this can return before the new
// game exists. Without one the game starts before the return.
void SettingsController::StartOrRestartGame()
{
    auto startGame = [] { GameController::Instance().StartDefaultGame(std::nullopt); };
    if (IGameAds* ads = korvet::ServiceLocator<IGameAds>::Instance()) {
        ads->ShowSettingsClosedInterstitial(startGame);
    } else {
        startGame();
    }
}

// Reports all three themes together, whether or not they changed; the calls carry no theme ids.
void SettingsController::SentThemeAnalytics()
{
    IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance();
    if (!analytics) return;
    analytics->EventGameBackgroundChange();
    analytics->EventCardBackgroundChange();
    analytics->EventCardFrontChange();
}

// Runs at each closing of the mini store, also when it was opened from the top HUD, so the flag
// decides. It is not reset here and keeps its value until one of the two SetLastMiniStorePopUp
// setters runs. Without a routine host the settings stay closed.
void SettingsController::ShowSettings()
{
    if (!LastMiniStorePopUpCameFromSettings) return;
    IScreenManager* screens = Screens();
    engine::Component* host = screens ? screens->RoutineHost() : nullptr;
    if (host) host->StartRoutine(ShowSettingsWithDelay());
}

// Waits half a second, then goes through the GameController rather than calling Initialize()
// itself.
engine::Routine SettingsController::ShowSettingsWithDelay()
{
    co_await engine::WaitForSeconds{0.5f};
    GameController::Instance().OpenSettings();
}

// For example "Cards", "Studio", "iOS" and "2.1" give "Cards Studio iOS v2.1"; the "v" comes from
// the format, so the version is passed without it.
std::string SettingsController::ContactSubject(const std::string& appName, const std::string& companyName,
                                               const std::string& platformName, const std::string& version)
{
    return korvet::Logger::Format("{0} {1} {2} v{3}", appName, companyName, platformName, version);
}

// Shared by the draw, time/moves and Vegas scoring rows. On a no, `keep` stores the current value
// again just to raise its event, which tells the row the setting still in force.
void SettingsController::AskForNewGame(std::function<void()> flip, std::function<void()> keep)
{
    ShowAlertMultipleButtons(
        GameTexts::Get(StringIds::StartNewGame), GameTexts::Get(StringIds::NewGameQuestion),
        GameTexts::Get(StringIds::StartNewGame),
        [this, flip = std::move(flip)] {
            // The flip has to come before the start, because a game keeps its own copy of the
            // rules and would otherwise begin with the old ones. CloseSettings() then saves the
            // flipped value; it does not wait for an interstitial.
            flip();
            StartOrRestartGame();
            CloseSettings();
        },
        GameTexts::Get(StringIds::No), std::move(keep));
    // The question may still be unanswered at this point, so this saves the settings as they
    // stand. A later yes is saved by CloseSettings().
    Save();
}

// ---- Rows -----------------------------------------------------------------------------------------------

void SettingsController::OnContactButtonClicked()
{
    // Saved up front because the paths below can return early.
    Save();
    const korvet::AppDeclination* declination = korvet::AppDeclinationManager::CurrentDeclination();
    if (!declination) {
        korvet::Logger::LogWarning("The contact mail needs the app configuration");
        return;
    }
    // The platform the game runs on, not the one whose configuration serves every platform.
    const std::string subject = ContactSubject(declination->AppName, declination->CompanyName,
                                               korvet::Native::PlatformName(), engine::Application::Version());
    // An installed mailComposer replaces the platform's composer entirely; both answer with the
    // same success flag, and only a false leads to the notice below.
    const bool opened = mailComposer ? mailComposer(declination->ContactUsEmail, subject, "")
                                     : korvet::Native::OpenNativeEmailComposer(declination->ContactUsEmail, subject, "");
    if (opened) return;
    korvet::NativePopups::Notify(GameTexts::Get(StringIds::EmailError), GameTexts::Get(StringIds::FailOpenEmailComposer),
                                 GameTexts::Get(StringIds::Close), {});
}

void SettingsController::OnStatsButtonClicked()
{
    if (IScreenManager* screens = Screens()) screens->DisplayPopup(PopupType::STATISTICS, false);
    Save();
}

void SettingsController::OnRulesButtonClicked()
{
    if (IScreenManager* screens = Screens()) screens->DisplayPopup(PopupType::RULES, false);
    Save();
}

void SettingsController::OnSoundButtonClicked()
{
    SettingsModel& model = SettingsData();
    model.SetSoundOn(!model.SoundOn());
    Save();
}

void SettingsController::OnDraw3ButtonClicked()
{
    // The lambdas hold a reference and read the value when the player answers, not when the
    // question is asked. The model therefore has to stay in place until the dialog is done.
    GameSettingsModel& rules = SettingsData().GameSettings();
    AskForNewGame([&rules] { rules.SetDraw3(!rules.Draw3()); }, [&rules] { rules.SetDraw3(rules.Draw3()); });
}

void SettingsController::OnTimeMovesButtonClicked()
{
    SettingsModel& model = SettingsData();
    AskForNewGame([&model] { model.SetTimeOrMoves(!model.TimeOrMoves()); },
                  [&model] { model.SetTimeOrMoves(model.TimeOrMoves()); });
}

void SettingsController::OnVegasScoreButtonClicked()
{
    GameSettingsModel& rules = SettingsData().GameSettings();
    AskForNewGame([&rules] { rules.SetVegasScore(!rules.VegasScore()); },
                  [&rules] { rules.SetVegasScore(rules.VegasScore()); });
}

void SettingsController::OnWinningDealsButtonClicked()
{
    SettingsModel& model = SettingsData();
    // Switching off takes effect without a question and leaves the running game alone; only
    // switching on asks, since it starts a new game.
    if (model.WinningDeals()) {
        model.SetWinningDeals(false);
        Save();
        return;
    }
    ShowAlertMultipleButtons(
        GameTexts::Get(StringIds::WinningDeal), GameTexts::Get(StringIds::ActiveWinningDeal),
        GameTexts::Get(StringIds::Activate),
        [this, &model] {
            model.SetWinningDeals(true);
            // Unlike AskForNewGame(), closing the settings is part of the callback here, so with
            // an ads service the screen stays until that service runs it. The setting is already
            // true by then, so the save in CloseSettings() includes it.
            auto startGame = [this] {
                GameController::Instance().StartDefaultGame(std::nullopt);
                CloseSettings();
            };
            if (IGameAds* ads = korvet::ServiceLocator<IGameAds>::Instance()) {
                ads->ShowSettingsClosedInterstitial(startGame);
            } else {
                startGame();
            }
        },
        GameTexts::Get(StringIds::No), [&model] { model.SetWinningDeals(model.WinningDeals()); });
    Save();
}

void SettingsController::OnLeftHandButtonClicked()
{
    SettingsModel& model = SettingsData();
    model.SetLeftHanded(!model.LeftHanded());
    Save();
}

void SettingsController::OnHintJokerButtonClicked()
{
    SettingsModel& model = SettingsData();
    model.SetHintsOrJoker(!model.HintsOrJoker());
    Save();
}

void SettingsController::OnVegasCumulativeButtonClicked()
{
    SettingsModel& model = SettingsData();
    model.SetVegasCumulative(!model.VegasCumulative());
    Save();
}

void SettingsController::OnBoardThemeButtonClicked()
{
    // Steps to the next theme and leaves the range to the setter: with 5 themes, id 4 becomes 5
    // and is stored as 0. The card back and card front rows work the same way.
    SettingsModel& model = SettingsData();
    model.SetBoardThemeID(model.BoardThemeID() + 1);
    Save();
}

void SettingsController::OnCardBackThemeButtonClicked()
{
    SettingsModel& model = SettingsData();
    model.SetCardBackThemeID(model.CardBackThemeID() + 1);
    Save();
}

void SettingsController::OnCardFrontThemeButtonClicked()
{
    SettingsModel& model = SettingsData();
    model.SetCardFrontThemeID(model.CardFrontThemeID() + 1);
    Save();
}

void SettingsController::OnPrivacyButtonClicked()
{
    Save();
    if (IScreenManager* screens = Screens()) screens->DisplayPopup(PopupType::PRIVACY, false);
}

// Saves nothing, as no setting changes. When the store closes, the subscription made in
// Initialize() calls ShowSettings(), which may bring this screen back.
void SettingsController::OnStoreButtonClicked()
{
    if (IScreenManager* screens = Screens()) screens->OpenMiniStore(LocationName, true);
}

void SettingsController::OnShareButtonClicked()
{
    if (IScreenManager* screens = Screens()) screens->ShareTopPopupImage();
}

} // namespace solitaire
