/*
 * Checks SettingsController and its model: defaults, change events, saving, import from the older
 * app, and the settings that need a new game. The model is loaded on the first access after a
 * reset, from the stored "Settings" record if there is one, otherwise from the older app's
 * preferences or the defaults. A test therefore prepares storage and services before it calls
 * Model() or Controller(). Record() subscribes to the model's events and collects them as text,
 * while fake popups and adverts let a test answer a question or close an advert at a chosen
 * moment.
 */
#include "game/logic/settings/SettingsController.h"

#include "game/logic/controller/GameController.h"
#include "tests/game/flow/FlowFakes.h"
#include "engine/core/Application.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/Native.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class Settings : public testing::FlowTest {
protected:
    SettingsController& Controller() { return SettingsController::Instance(); }
    SettingsModel& Model() { return Controller().SettingsData(); }
    // Every change event of the model, as "<item> <value>".
    void Record()
    {
        // The subscriptions belong to the model that exists at this moment. A test that resets the
        // controller has to call Record() again to hear the new model.
        SettingsModel& m = Model();
        // The eight toggles and three switches have different event types, hence two loops.
        // Toggles are written as 0 or 1, so both kinds share one format.
        for (ToggleFieldChangeEvent* e : {&m.WinningDealsActiveChange, &m.SoundActiveChange, &m.GameSettings().Draw3Change,
                                          &m.LeftHandChange, &m.HintJokerActiveChanged, &m.TimeMoveActiveChanged,
                                          &m.GameSettings().VegasScoreActiveChanged, &m.VegasCumulativeChanged}) {
            e->Add([this](SettingsItem item, bool value) { events.push_back(Name(item, value ? 1 : 0)); });
        }
        for (SwitchFieldChangeEvent* e : {&m.BoardThemeChanged, &m.CardBackThemeChanged, &m.CardFrontThemeChanged}) {
            e->Add([this](SettingsItem item, int value) { events.push_back(Name(item, value)); });
        }
    }
    static std::string Name(SettingsItem item, int value)
    {
        return std::to_string(static_cast<int>(item)) + " " + std::to_string(value);
    }
    // Reads what was really saved, not the model in memory. Parsing throws if nothing readable is
    // stored, which fails the test.
    nlohmann::json StoredSettings() const { return nlohmann::json::parse(Stored("Settings")); }

    std::vector<std::string> events;
};

TEST_F(Settings, AFreshInstallHasTheDefaultsAndTheProvidersDefaultThemes)
{
    const SettingsModel& m = Model();
    EXPECT_TRUE(m.SoundOn() && m.HintsOrJoker() && m.TimeOrMoves() && m.VegasCumulative());
    EXPECT_FALSE(m.WinningDeals() || m.LeftHanded());
    EXPECT_EQ(m.GameSettings(), GameSettingsModel(false, false));
    EXPECT_EQ(m.BoardThemeID(), 2);
    EXPECT_EQ(m.CardBackThemeID(), 1);
    EXPECT_EQ(m.CardFrontThemeID(), 0);
    EXPECT_EQ(storage->data.count("Settings"), 0u); // not saved until something changes
}

TEST_F(Settings, RaiseAllEventsSendsElevenValuesThemesLast)
{
    Record();
    Controller().RaiseAllEvents();
    // The first number is the SettingsItem value and the second its current state, here the
    // defaults: "3 1" is sound on, "10 2" is board theme 2. The order is part of the check, with
    // themes 10, 11 and 12 at the end.
    EXPECT_EQ(events, (std::vector<std::string>{"15 0", "3 1", "4 0", "5 0", "6 1", "7 1", "8 0", "9 1", "10 2", "11 1", "12 0"}));
}

TEST_F(Settings, PlainRowsFlipSaveAndRaiseTheirEvent)
{
    Record();
    struct Row {
        // A pointer to a member function, so one loop can press different buttons.
        void (SettingsController::*click)();
        const char* key;
        bool after;
        std::string event;
    };
    const Row rows[] = {
        {&SettingsController::OnSoundButtonClicked, "soundOn", false, "3 0"},
        {&SettingsController::OnLeftHandButtonClicked, "leftHanded", true, "5 1"},
        {&SettingsController::OnHintJokerButtonClicked, "hintsOrJoker", false, "6 0"},
        {&SettingsController::OnVegasCumulativeButtonClicked, "vegasCumulative", false, "9 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Emptied for each row, so the comparison also fails if a click raises a second event. The
        // rows touch separate settings, so a change left by one does not disturb the next.
        events.clear();
        (Controller().*row.click)();
        EXPECT_EQ(events, std::vector<std::string>{row.event});
        // No Save() is called here: the click itself has to write the record.
        EXPECT_EQ(StoredSettings().at(row.key), row.after);
    }
}

// Theme ids always index their list: steps wrap, and so do ids read from a stored record or the
// older app (which may be past the end or negative).
TEST_F(Settings, ThemeIdsAreWrappedIntoTheirListWhereverTheyComeFrom)
{
    // The expected ids follow from list lengths of 5 boards, 6 card backs and 3 card fronts.
    // Negative ids count from the end, which a plain C++ remainder would not do: -1 of 6 gives 5,
    // and -7 of 3 gives 2.
    Record();
    Model().SetBoardThemeID(4);
    // Drops the event of the preparing call above, so only the button's step from 4 to 0 is
    // compared.
    events.clear();
    Controller().OnBoardThemeButtonClicked();
    EXPECT_EQ(Model().BoardThemeID(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"10 0"});
    Model().SetCardBackThemeID(-1);
    EXPECT_EQ(Model().CardBackThemeID(), 5);
    Model().SetCardFrontThemeID(-7);
    EXPECT_EQ(Model().CardFrontThemeID(), 2);

    // Forces a new load: the next Model() call reads the record written below. There 12 wraps to
    // 2, -3 to 3, and 3 to 0.
    SettingsController::ResetForTests();
    storage->data["Settings"] = korvet::DataCache::EncodeBase64(
        R"({"boardThemeID":12,"cardBackThemeID":-3,"cardFrontThemeID":3,"soundOn":false})");
    EXPECT_EQ(Model().BoardThemeID(), 2);
    EXPECT_EQ(Model().CardBackThemeID(), 3);
    EXPECT_EQ(Model().CardFrontThemeID(), 0);
    EXPECT_FALSE(Model().SoundOn());

    SettingsController::ResetForTests();
    // The older app's values are read only when no record is stored, so the one above has to go
    // first. Then 7 wraps to 2 and -2 to 4.
    storage->data.clear();
    testing::FakeLegacyPreferences legacy;
    legacy.values = {{"intPrefBackgroundKey", 7}, {"intPrefCardBackKey", -2}};
    korvet::ServiceLocator<ILegacyPreferences>::SetInstance(&legacy);
    EXPECT_EQ(Model().BoardThemeID(), 2);
    EXPECT_EQ(Model().CardBackThemeID(), 4);
}

TEST_F(Settings, TheOlderAppsSettingsAreTakenOnlyWithoutAStoredRecord)
{
    testing::FakeLegacyPreferences legacy;
    // Each value is the opposite of its default, so a key that is not read shows up as a default
    // below.
    legacy.values = {{"intPrefSoundKey", 0},   {"intPrefHintKey", 0},  {"intPrefTimeMoveKey", 0},
                     {"intPrefVegasKey", 1},   {"vegasAccumulateKey", 0}, {"intPrefDraw3Key", 1},
                     {"intLeftHMKey", 1},      {"intWinDeKey", 1}};
    korvet::ServiceLocator<ILegacyPreferences>::SetInstance(&legacy);
    const SettingsModel& m = Model();
    EXPECT_FALSE(m.SoundOn() || m.HintsOrJoker() || m.TimeOrMoves() || m.VegasCumulative());
    EXPECT_TRUE(m.LeftHanded() && m.WinningDeals());
    EXPECT_EQ(m.GameSettings(), GameSettingsModel(true, true));
    // Writes the imported values as a record of their own; from here on that record is the source.
    Controller().Save();

    SettingsController::ResetForTests();
    // The older app now says sound on while the record says off, so the result tells which of the
    // two was read.
    legacy.values["intPrefSoundKey"] = 1;
    EXPECT_FALSE(Model().SoundOn()); // the stored record wins
}

TEST_F(Settings, AnUnreadableRecordIsKeptAsideAndTheDefaultsUsed)
{
    // Valid JSON with a value of the wrong type. The backup must equal the stored text exactly,
    // still encoded as it was.
    const std::string damaged = korvet::DataCache::EncodeBase64(R"({"soundOn":"loud"})");
    storage->data["Settings"] = damaged;
    EXPECT_TRUE(Model().SoundOn());
    EXPECT_EQ(storage->data.at("Settings.bak"), damaged);
}

// Each of these rules needs a new deal, so the click only asks. On No the model keeps its value
// but raises the event once more with the old state, for example "4 0" for draw three, so that a
// switch already flipped on screen can return.
TEST_F(Settings, TheNewGameQuestionsChangeTheRulesOnlyOnYes)
{
    UseBoard();
    GameController::Instance().Initialize();
    struct Row {
        void (SettingsController::*click)();
        std::function<bool(const SettingsModel&)> value;
        std::string noEvent;
        std::string yesEvent;
    };
    const Row rows[] = {
        {&SettingsController::OnDraw3ButtonClicked, [](const SettingsModel& m) { return m.GameSettings().Draw3(); }, "4 0", "4 1"},
        {&SettingsController::OnTimeMovesButtonClicked, [](const SettingsModel& m) { return m.TimeOrMoves(); }, "7 1", "7 0"},
        {&SettingsController::OnVegasScoreButtonClicked, [](const SettingsModel& m) { return m.GameSettings().VegasScore(); }, "8 0", "8 1"},
    };
    Record();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.noEvent);
        const bool before = row.value(Model());
        events.clear();
        (Controller().*row.click)();
        // The dialogs add up over the rows, so the newest one is the last.
        ASSERT_EQ(popups.dialogs.back().title, "Start a new game");
        EXPECT_EQ(popups.dialogs.back().other, "No");
        popups.PressOther();
        EXPECT_EQ(row.value(Model()), before);
        EXPECT_EQ(events, std::vector<std::string>{row.noEvent});
    }
    // Yes: the rule flips, the settings close at once and the new game waits for the advert.
    ads.interstitialShows = true;
    // The steps on Yes have a fixed order. The rule and the closing of the settings come at once,
    // and the deal comes only when the advert closes.
    int closed = 0;
    SettingsController::CloseSettingsEventHandler().Add([&] { ++closed; });
    // A copy, because the distribution in the game data is replaced by the new deal.
    const CardDistribution before = GameController::Instance().GameData()->Distribution;
    Controller().OnDraw3ButtonClicked();
    popups.PressPreferred();
    EXPECT_TRUE(Model().GameSettings().Draw3());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GameController::Instance().GameData()->Distribution, before);
    ads.closeInterstitial();
    // The running game keeps its own settings; the changed rule has to arrive there as well as in
    // the settings model.
    EXPECT_TRUE(GameController::Instance().GameData()->gameSettings.Draw3());
    EXPECT_NE(GameController::Instance().GameData()->Distribution, before);
}

TEST_F(Settings, WinningDealsAskBeforeTurningOnAndNeverWhenTurningOff)
{
    UseBoard();
    GameController::Instance().Initialize();
    // With an advert on show, the state before and after it closes can be checked separately.
    ads.interstitialShows = true;
    int closed = 0;
    SettingsController::CloseSettingsEventHandler().Add([&] { ++closed; });

    Controller().OnWinningDealsButtonClicked();
    ASSERT_EQ(popups.dialogs.size(), 1u);
    EXPECT_EQ(popups.dialogs[0].preferred, "Activate");
    popups.PressPreferred();
    EXPECT_TRUE(Model().WinningDeals());
    // This differs from the rule questions, where the settings close as soon as Yes is pressed.
    EXPECT_EQ(closed, 0); // the settings close only after the advert
    ads.closeInterstitial();
    EXPECT_EQ(closed, 1);

    // The number of board calls stands for the deal: if it does not grow, nothing was dealt again.
    const std::size_t dealt = board.calls.size();
    Controller().OnWinningDealsButtonClicked();
    EXPECT_FALSE(Model().WinningDeals());
    EXPECT_EQ(popups.dialogs.size(), 1u);
    EXPECT_EQ(board.calls.size(), dealt); // no new game
    EXPECT_FALSE(StoredSettings().at("winningDeals"));
}

TEST_F(Settings, InitializeOpensTheScreenWithItsTablesAndCloseHidesIt)
{
    Controller().Initialize();
    ASSERT_TRUE(screens.settingsSetup.has_value());
    const SettingsPopupSetup& setup = *screens.settingsSetup;
    // Addresses are compared, since the screen has to listen to the controller's own event and not
    // to a copy.
    EXPECT_EQ(setup.closeEvent, &SettingsController::CloseSettingsEventHandler());
    EXPECT_EQ(setup.actions.size(), 17u);
    EXPECT_EQ(setup.toggleEvents.size(), 8u);
    EXPECT_EQ(setup.switchEvents.size(), 3u);
    // The same holds for the model's events: a popup attached to another object would not hear a
    // change.
    EXPECT_EQ(setup.toggleEvents.at(SettingsItem::CARD_DRAWED), &Model().GameSettings().Draw3Change);

    // The entries are callable and go to the same screens fake, so the list below also proves the
    // order, with the popup opened by Initialize() first.
    setup.actions.at(SettingsItem::STATISTICS)();
    setup.actions.at(SettingsItem::STORE)();
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"settings popup", "popup 5", "mini store Settings unscaled"}));
    Controller().CloseSettings();
    EXPECT_EQ(screens.calls.back(), "settings hidden");

    // Opening again does not subscribe the mini store's close twice.
    Controller().Initialize();
    // Marks the mini store as opened from the settings, so that closing it leads back there.
    Controller().SetLastMiniStorePopUpWasFromSettings();
    int opened = 0;
    GameController::SettingsClickedEvent().Add([&] { ++opened; });
    screens.miniStoreClosed.Invoke();
    // The settings return with a delay, so time has to pass before the count is read. A second
    // subscription would make it 2.
    RunSeconds(0.6);
    EXPECT_EQ(opened, 1);
}

TEST_F(Settings, TheContactMailNamesThePlatformAndAFailureIsShownInWords)
{
    // The mail text is built from the current declination, which is there only once this component
    // exists.
    korvet::AppDeclinationManager& declinations =
        engine::GameObject::Create("Declinations").AddComponent<korvet::AppDeclinationManager>();
    ASSERT_NE(korvet::AppDeclinationManager::CurrentDeclination(), nullptr);
    const korvet::AppDeclination& configuration = *korvet::AppDeclinationManager::CurrentDeclination();
    std::vector<std::string> mails;
    // The composer captures this by reference, so changing it later turns the same composer into a
    // failing one.
    bool opens = true;
    Controller().SetMailComposer([&](const std::string& to, const std::string& subject, const std::string& body) {
        mails.push_back(to + "|" + subject + "|" + body);
        return opens;
    });
    Controller().OnContactButtonClicked();
    ASSERT_EQ(mails.size(), 1u);
    const std::string platform = korvet::Native::PlatformName();
    // On a host called Android, a fixed "Android" in the subject would pass unnoticed.
    ASSERT_NE(platform, "Android");
    const std::string subject = configuration.AppName + " " + configuration.CompanyName + " " + platform + " v" +
                                engine::Application::Version();
    // The mail goes out with an empty body, hence the closing bar with nothing after it.
    EXPECT_EQ(mails[0], configuration.ContactUsEmail + "|" + subject + "|");
    EXPECT_TRUE(popups.dialogs.empty());

    // A composer that returns false means no mail window opened. The player then gets one dialog
    // with the full sentence and not the bare text key.
    opens = false;
    Controller().OnContactButtonClicked();
    ASSERT_EQ(popups.dialogs.size(), 1u);
    EXPECT_EQ(popups.dialogs[0].message.find("NoEmailComposer"), std::string::npos);
    EXPECT_EQ(popups.dialogs[0].message, "We could not open your e-mail app. Please check that an e-mail account is set up on this device.");
    EXPECT_EQ(popups.dialogs[0].preferred, "Close");
    (void)declinations;
}

} // namespace
} // namespace solitaire
