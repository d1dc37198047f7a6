#pragma once

// Recording stand-ins for what the game flow reaches outside the logic: the table, the screen
// manager, adverts, analytics, native dialogs, the theme lists and the older app's preferences,
// plus a fixture that gives each test a fresh engine, an in-memory data cache and fresh singletons.

#include "game/logic/ports/IBoardView.h"
#include "game/logic/ports/IGameAds.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/ports/IGameView.h"
#include "game/logic/settings/ILegacyPreferences.h"
#include "game/logic/ports/IScreenManager.h"
#include "game/logic/ports/ISoundPlayer.h"
#include "game/logic/ports/IThemeCatalog.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "tests/game/logic/TableNotation.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/testing/FramePump.h"
#include "korvet/core/data/IDataCacheStorage.h"
#include "korvet/native/INativePopups.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace solitaire::testing {

// A bare component for routines to run on.
class HostComponent : public engine::Component {};

// The board: records card-level requests, answers the pile under a drop from `dropTarget`.
class RecordingGameView : public IBoardView, public IGameView {
public:
    RecordingGameView();
    ~RecordingGameView() override;

    // IBoardView
    void InitializeBoard() override { calls.push_back("initialize board"); }
    void RevealCard(int) override {}
    void RotateCardToOrientation(int, bool) override {}
    void MoveCardToPosition(int cardID, const engine::Vector3& position) override { laidOut[cardID] = position; }
    void StopAnimations(const std::vector<int>&) override {}
    engine::Vector3 GetStackPosition(StackType type) override { return {static_cast<float>(type), 0.0f, 0.0f}; }
    float GetHudBottomLineInStack(StackType) override { return -100.0f; }
    void SetBuyStackAvailable(bool available) override { stockAvailable = available; }

    // IGameView
    engine::Event<StackType>& StackClickEventHandler() override { return stackClicked; }
    engine::Vector3 ScreenToWorldPoint(const engine::Vector2& p) override { return {p.x / 100.0f, p.y / 100.0f, -1000.0f}; }
    void UpdateCardPosition(int cardID, const engine::Vector3& position, bool pushToFront) override;
    void ShakeCard(int cardID) override { calls.push_back("shake " + std::to_string(cardID)); }
    std::optional<StackType> TryDropCardOnStack(int, const engine::Vector2&) override { return dropTarget; }
    void ShowHint(int cardID, StackType target) override;
    void SetForceFullAnimation(bool force) override { forceFullAnimation = force; }
    void StartNewGameEvent(const GameModel&) override { calls.push_back("new game"); }
    void EndGame(float delay) override { calls.push_back("end game " + std::to_string(static_cast<int>(delay))); }
    engine::Component* RoutineHost() override { return host.Get(); }

    std::vector<std::string> calls;
    std::map<int, engine::Vector3> laidOut;   // last position given to each card
    struct Drag {
        int id;
        engine::Vector3 position;
        bool front;
    };
    std::vector<Drag> dragged;
    std::optional<StackType> dropTarget;
    bool stockAvailable = true;
    bool forceFullAnimation = false;
    engine::Event<StackType> stackClicked;
    engine::Handle<HostComponent> host; // null once its object is gone
};

class RecordingScreenManager : public IScreenManager {
public:
    void InitializeHUD(bool isDailyChallenge) override;
    void SetHUDInteractable(bool interactable) override;
    void DisplayVegasInformationDialog() override { calls.push_back("vegas dialog"); }
    void DisplayNotificationPopup(NotificationType type) override;
    bool DisplayPopup(PopupType type, bool shouldCloseOthers) override;
    std::function<void()> DisplaySettingsPopup(const SettingsPopupSetup& setup) override;
    void ShareTopPopupImage() override { calls.push_back("share"); }
    void OpenMiniStore(const std::string& location, bool ignoreTimeScale) override;
    engine::Event<>* MiniStoreClosed() override { return &miniStoreClosed; }
    engine::Component* RoutineHost() override { return host.Get(); }

    int Count(const std::string& call) const;

    std::vector<std::string> calls;
    bool hudInteractable = true;
    bool popupCreated = true;               // what DisplayPopup answers
    std::optional<SettingsPopupSetup> settingsSetup;
    engine::Event<> miniStoreClosed;
    engine::Handle<HostComponent> host;
};

class FakeAds : public IGameAds {
public:
    std::optional<korvet::ModuleStatus> Status() const override { return status; }
    bool IsRewardedAvailable() const override { return rewardedLoaded; }
    bool ShowRewarded(std::function<void()> onRewardUser, std::function<void()> onAdCancelled) override;
    bool ShowSettingsClosedInterstitial(std::function<void()> onClose) override;
    bool HasFooter() const override { return footer; }
    void ShowFooter() override { calls.push_back("footer show"); }
    void HideFooter() override { calls.push_back("footer hide"); }

    std::optional<korvet::ModuleStatus> status;
    bool rewardedLoaded = false;
    bool rewardedAccepts = true;
    bool interstitialShows = false;          // when false, onClose runs at once
    bool footer = true;
    std::function<void()> reward, cancel, closeInterstitial; // the pending callbacks
    std::vector<std::string> calls;
};

class RecordingAnalytics : public IGameAnalytics {
public:
    void EventGameStart(const std::optional<std::string>& date) override { calls.push_back("start " + date.value_or("-")); }
    void EventGameWin(int score, int moves, int time, const std::optional<std::string>& date) override;
    void EventScreenChangeGame() override { calls.push_back("screen game"); }
    void EventScreenChangeSettings() override { calls.push_back("screen settings"); }
    void UpdateGameMode() override { calls.push_back("mode"); }
    void EventGameBackgroundChange() override { calls.push_back("theme board"); }
    void EventCardBackgroundChange() override { calls.push_back("theme back"); }
    void EventCardFrontChange() override { calls.push_back("theme front"); }
    std::vector<std::string> calls;
};

// Keeps every dialog; tests press a button of the latest one.
class FakeNativePopups : public korvet::INativePopups {
public:
    struct Dialog {
        std::string title, message, preferred, other;
        korvet::NativeAction onPreferred, onOther;
    };
    void Notify(const std::string& title, const std::string& message, const std::string& button,
                korvet::NativeAction onButton) override;
    void Question(const std::string& title, const std::string& message, const std::string& preferred,
                  korvet::NativeAction onPreferred, const std::string& other, korvet::NativeAction onOther) override;
    void PressPreferred(); // of the latest dialog, which is then closed
    void PressOther();
    std::vector<Dialog> dialogs;
};

class FakeThemeCatalog : public IThemeCatalog {
public:
    int ThemeCount(ThemeKind kind) const override { return counts.at(kind); }
    int DefaultTheme(ThemeKind kind) const override { return defaults.at(kind); }
    std::map<ThemeKind, int> counts{{ThemeKind::Board, 5}, {ThemeKind::CardBack, 6}, {ThemeKind::CardFront, 3}};
    std::map<ThemeKind, int> defaults{{ThemeKind::Board, 2}, {ThemeKind::CardBack, 1}, {ThemeKind::CardFront, 0}};
};

class FakeLegacyPreferences : public ILegacyPreferences {
public:
    bool HasPreferenceSavedDataForKey(const std::string& key) const override { return values.count(key) > 0; }
    int GetPreferenceInt(const std::string& key) const override { return values.at(key); }
    bool GetPreferenceBool(const std::string& key) const override { return values.at(key) != 0; }
    std::map<std::string, int> values;
};

class RecordingSoundPlayer : public ISoundPlayer {
public:
    void PlaySound(SoundType type) override { played.push_back(type); }
    std::vector<SoundType> played;
};

// Deal lists of four deals per rule set, completions 45, 55, 75 and 95; remembers where every
// deal came from so a test can tell a pre-solved deal (and its list) from a random one.
struct DealLists {
    struct Origin {
        std::string list; // "Normal1", "Normal3", "Vegas1", "Vegas3"
        float completion;
    };
    std::map<std::string, Origin> served;
    std::vector<std::string> paths; // every list asked for

    WinningDealsManager::ListLoader Loader();
    std::optional<Origin> Of(const GameModel& game) const; // none for a random deal
};

// Lays the table of `game` out as the notation says (see TableNotation.h) over an ordered deck, as
// a fresh game with a standing clock; cards not named lie in no pile.
void LayOut(GameController& game, std::string_view layout, TableOptions options = {});

// A fresh engine on a manual clock, an in-memory data cache, no deal lists (or the given ones) and
// fresh game singletons; the service slots hold the recording stand-ins.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void RunFrames(int frames) { pump->Run(frames); }
    void RunSeconds(double seconds); // whole frames of 1/60 s
    // Frames that let the library's worker callbacks land between them.
    void RunLibraryFrames(int frames);
    std::string Stored(const std::string& key) const; // the decoded JSON of a data-cache record
    // The program's controller wired to the recording board, with a dealt game over the layout.
    void UseBoard();

    std::optional<engine::testing::FramePump> pump;
    korvet::DataCacheStorageDict* storage = nullptr;
    RecordingGameView board;
    RecordingScreenManager screens;
    FakeAds ads;
    RecordingAnalytics analytics;
    FakeNativePopups popups;
    FakeThemeCatalog themes;
    RecordingSoundPlayer sounds;
};

} // namespace solitaire::testing
