#pragma once

#include "game/logic/ports/IScreenManager.h"
#include "game/logic/settings/SettingsModel.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "korvet/core/modules/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace solitaire {

// The controller behind the settings screen: loads and saves the player's settings, builds the
// rows' action and event tables for the screen, carries out each row (toggles, theme steps, the
// new-game questions, contact mail, statistics, rules and privacy popups, the mini store, sharing)
// and reports the themes to analytics at every new game. Main thread only; the native dialogs
// answer on the main thread.
class SettingsController : public korvet::Singleton<SettingsController> {
public:
    static constexpr const char* LocationName = "Settings"; // where the mini store was opened from

    // The model in use, loaded on first read: the stored record, else the defaults (not saved yet).
    SettingsModel& SettingsData();
    void SetSettingsData(std::unique_ptr<SettingsModel> model) { settingsData = std::move(model); }

    // ---- Screen ---------------------------------------------------------------------------------
    // Opens the settings screen (each time it opens). The first call also saves on pause and quit.
    void Initialize();
    void CloseSettings(); // save, raise CloseSettingsEventHandler, hide the screen
    // Every change event once with its current value: the eight switches, then the three themes.
    void RaiseAllEvents();
    void Save();

    static engine::Event<>& CloseSettingsEventHandler();   // the settings screen closes
    static engine::Event<>& WithdrawConsentClickedEvent(); // the player withdrew consent

    // ---- Helpers of the rows ----------------------------------------------------------------------
    void ShowAlertMultipleButtons(const std::string& title, const std::string& message, const std::string& positiveButton,
                                  std::function<void()> onClickPositiveAction, const std::string& negativeButton,
                                  std::function<void()> onClickNegativeAction);
    // A new game once the settings-closed interstitial has closed (at once when none shows).
    void StartOrRestartGame();
    void SentThemeAnalytics();
    // After the mini store closes: re-opens the settings when the store was opened from them.
    void ShowSettings();
    engine::Routine ShowSettingsWithDelay();
    void SetLastMiniStorePopUpWasFromSettings() { LastMiniStorePopUpCameFromSettings = true; }
    void SetLastMiniStorePopUpWasFromTopHud() { LastMiniStorePopUpCameFromSettings = false; }

    // The subject line of the contact mail: app, company, platform and version.
    static std::string ContactSubject(const std::string& appName, const std::string& companyName,
                                      const std::string& platformName, const std::string& version);

    // ---- Rows -----------------------------------------------------------------------------------
    void OnContactButtonClicked();
    void OnStatsButtonClicked();
    void OnRulesButtonClicked();
    void OnSoundButtonClicked();
    void OnDraw3ButtonClicked();
    void OnWinningDealsButtonClicked();
    void OnLeftHandButtonClicked();
    void OnHintJokerButtonClicked();
    void OnTimeMovesButtonClicked();
    void OnVegasScoreButtonClicked();
    void OnVegasCumulativeButtonClicked();
    void OnBoardThemeButtonClicked();
    void OnCardBackThemeButtonClicked();
    void OnCardFrontThemeButtonClicked();
    void OnPrivacyButtonClicked();
    void OnStoreButtonClicked();
    void OnShareButtonClicked();

    bool LastMiniStorePopUpCameFromSettings = false;
    std::function<void()> ClosePopup; // hides the settings screen; given by the screen

    // Opens the mail composer (recipient, subject, body) and answers whether it opened. Replaced
    // by tests; the platform's composer otherwise.
    using MailComposer = std::function<bool(const std::string&, const std::string&, const std::string&)>;
    void SetMailComposer(MailComposer composer) { mailComposer = std::move(composer); }

private:
    friend class korvet::Singleton<SettingsController>;
    SettingsController() = default;

    // A new-game question for a rule row; `flip` changes the rule, `keep` re-raises it unchanged.
    void AskForNewGame(std::function<void()> flip, std::function<void()> keep);
    SettingsPopupSetup BuildSetup();

    std::unique_ptr<SettingsModel> settingsData;
    bool m_Initialized = false;           // pause and quit handlers registered
    engine::Event<>* miniStoreCloseSubscribed = nullptr;
    MailComposer mailComposer;
};

} // namespace solitaire
