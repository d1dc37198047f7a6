// What the popups show and do: the statistics values, the template lists, the end popup's close
// notification, the privacy popup's links and withdrawal question, and the notification's timer.

#include "PopupScene.h"

#include "game/logic/flow/EndGamePopupEvents.h"
#include "game/logic/statistics/FilteredStatistics.h"
#include "game/logic/flow/GameResultState.h"
#include "game/logic/flow/StateMachine.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/statistics/StatisticsModel.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/popups/StatisticsPopup.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace solitaire::testing {
namespace {

// These tests pin what individual popups show and report, at two levels. The value tests call
// static helpers or a provider object directly with small tables of cases. The others build a
// PopupScene, replace the popup template lists where a template matters, open popups through
// scene.manager and let Settle or pump.Run finish the animations before counting what is left. The
// events, the template providers and the service locator are reached through static calls, so
// listeners and instances that refer to a test's locals are removed before that test ends.
TEST(StatisticsValueTest, WonGamesShowTheStoredWholeCount)
{
    struct Case {
        int won, total;
        const char* expected;
    };
    // The percentage is won over total with two decimals: 7 of 13 is 53.846, shown as 53.85. A
    // total of zero gives 0.00 instead of a division by zero. 16777217 is 2 to the 24th plus one,
    // which a float would turn into 16777216, so that row fails if the count passes through a
    // float on its way to the text.
    const Case cases[] = {
        {7, 13, "7 (53.85%)"}, {0, 0, "0 (0.00%)"}, {1, 3, "1 (33.33%)"},
        {16777217, 16777219, "16777217 (100.00%)"}, // beyond a float's whole numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        StatisticsModel model;
        model.Of(false).TotalGames = c.total;
        model.Of(false).WonGames = c.won;
        const FilteredStatistics filtered(model, false);
        EXPECT_EQ(StatisticsPopup::GetItemValue(filtered, model.Of(false).WonGames,
                                                StatisticsPopup::StatisticFieldType::GAME_WON_COUNT),
                  c.expected);
    }
}

// An id below zero picks the first entry and one past the end picks the last: with three entries,
// -1 gives "a" while 3 and 1000 both give "c". An empty list has nothing to clamp to, so id 0 and
// id -5 both give an empty string.
TEST(SettingsThumbnailTest, ThemeIdsOutsideTheListAreClampedAndEmptyListsGiveNone)
{
    const std::vector<std::string> three{"a", "b", "c"};
    struct Case {
        const std::vector<std::string>* list;
        int id;
        const char* expected;
    };
    const std::vector<std::string> none;
    for (const Case& c : {Case{&three, 1, "b"}, Case{&three, -1, "a"}, Case{&three, 3, "c"}, Case{&three, 1000, "c"},
                          Case{&none, 0, ""}, Case{&none, -5, ""}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SettingsPopup::ThumbnailOf(*c.list, c.id), c.expected);
    }
    EXPECT_TRUE(SettingsPopup::Thumbnails(SettingsItem::SOUND).empty()); // not a theme row
}

// A template is found only when the type is a defined one, its number lies inside the list and the
// entry there has text. The cases break these conditions one at a time.
TEST(PopupTemplateProviderTest, ShortOrEmptyListsAnswerNoTemplate)
{
    struct Case {
        const char* name;
        std::size_t length;
        PopupType type;
        bool found;
    };
    // The value 7 is the telling row: a list of 21 has an entry at index 7, yet no template is
    // given, so a bounds check alone is not enough. The -1 row covers a value that would become a
    // huge index once cast to an unsigned size.
    const Case cases[] = {
        {"empty list", 0, PopupType::SETTINGS, false},
        {"short list, entry present", 5, PopupType::RULES, true},
        {"short list, entry past the end", 5, PopupType::QUIT_GAME_ANDROID, false},
        {"full list", 21, PopupType::ALLOW_SEND_DATA, true},
        {"undefined value", 21, static_cast<PopupType>(7), false},
        {"size marker", 21, PopupType::COUNT, false},
        {"negative value", 21, static_cast<PopupType>(-1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> list(c.length);
        // Every entry gets text, so a missing template in these rows comes from the type or the
        // length and not from an empty entry.
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = "Popups/" + std::to_string(i);
        const PopupTemplateProvider provider(list);
        // Completeness depends on the length alone here: 5 entries are too few even though RULES
        // can be served from them.
        EXPECT_EQ(provider.IsComplete(), c.length >= 21);
        EXPECT_EQ(provider.Template(c.type).has_value(), c.found);
    }
    // A list entry left empty is no template either.
    std::vector<std::string> gap(21, "Popups/x");
    gap[static_cast<std::size_t>(PopupType::RULES)].clear();
    EXPECT_FALSE(PopupTemplateProvider(gap).Template(PopupType::RULES));
}

// Each way of opening a popup is tried without a usable template, and each has to leave the
// manager as it was.
TEST(PopupTemplateProviderTest, OpeningATypeWithoutTemplateOpensNothing)
{
    PopupScene scene;
    std::vector<std::string> shortList(3, "Popups/Missing");
    // The same short list goes in for both orientations, so the result does not depend on which
    // one the scene's screen selects.
    PopupTemplateProvider::SetProviders(PopupTemplateProvider(shortList), PopupTemplateProvider(shortList));
    EXPECT_FALSE(scene.manager->DisplayPopup(PopupType::QUIT_GAME_ANDROID, false));
    EXPECT_FALSE(scene.manager->DisplayPopup(PopupType::RULES, false)); // names a template nobody registered
    scene.manager->DisplayNotificationPopup(NotificationType::NO_HINT);
    // The caller gets a function even when no settings popup opened, so it can call it without
    // testing for an empty std::function, which would throw when called.
    const std::function<void()> hide = scene.manager->DisplaySettingsPopup({});
    ASSERT_TRUE(hide); // callable, and hides nothing
    hide();
    scene.manager->OnBackButtonPressedEventHandler();        // the quit popup has no template either
    scene.Settle();
    // Counted after settling, so a popup or dimmer that arrives a few frames late is caught too. A
    // dimmer left without its popup would keep covering the table.
    EXPECT_EQ(scene.manager->PopupCount(), 0);
    EXPECT_EQ(scene.DimmerCount(), 0);
}

TEST(EndGamePopupTest, ItsCloseReachesTheFlowsListener)
{
    int heard = 0;
    // The listener is added through EndGamePopupEvents while the event is raised through
    // EndGamePopup, which shows that the two lead to the same listeners. It captures a local by
    // reference, so the token is kept to remove it at the end.
    const engine::EventToken token = EndGamePopupEvents::CloseEvent().Add([&] { ++heard; });
    EndGamePopup::CloseEvent().Invoke(); // the board raises it when the popup is skipped
    EXPECT_EQ(heard, 1);

    PopupScene scene;
    engine::Prefabs::Register("Popups/Test/End", [](engine::GameObject& root) {
        engine::EnsureRectTransform(root).SetSizeDelta({500.0f, 400.0f});
        root.AddComponent<EndGamePopup>().appearAnimType = PopupAnimationType::SWIPE_BOTTOM;
    });
    // Only the END_GAME entry has text. The other types have no template in this test.
    std::vector<std::string> list(21);
    list[static_cast<std::size_t>(PopupType::END_GAME)] = "Popups/Test/End";
    PopupTemplateProvider::SetProviders(PopupTemplateProvider(list), PopupTemplateProvider(list));
    auto* popup = dynamic_cast<EndGamePopup*>(scene.manager->OpenPopup(PopupType::END_GAME, true));
    ASSERT_NE(popup, nullptr);
    scene.Settle();
    scene.manager->OnBackButtonPressedEventHandler(); // ignored by the end popup
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    // Closing twice raises the event once: heard goes from 1 to 2 and not to 3. It is checked
    // before settling, so the flow hears of the close during the call and not after the exit
    // animation.
    popup->Close();
    popup->Close();
    EXPECT_EQ(heard, 2);
    scene.Settle();
    EXPECT_EQ(scene.manager->PopupCount(), 0);
    EndGamePopupEvents::CloseEvent().Remove(token);
}

// A state with no behaviour of its own, put under the result state so that the test can see what
// the machine returns to.
class RestingState : public State {
public:
    using State::State;
    const char* Name() const override { return "RestingState"; }
};

// This follows the close event into the real state machine: raising it takes the result state off
// the stack and uncovers the one below.
TEST(EndGamePopupTest, ItsCloseReturnsTheFlowFromTheResultState)
{
    PopupScene scene; // a fresh engine
    auto& machine = engine::GameObject::Create("StateMachine").AddComponent<StateMachine>();
    auto resting = std::make_unique<RestingState>(machine);
    // The reference is taken before the pointer is moved into the machine. Moving a unique_ptr
    // leaves the object where it is, so the reference stays good while the machine owns the state.
    State& below = *resting;
    machine.RegisterState(std::move(resting));
    GameResultState* result = machine.Get<GameResultState>(); // the machine's own
    ASSERT_NE(result, nullptr);
    State& top = *result;
    machine.PushState(below);
    machine.PushState(top);
    ASSERT_EQ(machine.CurrentState(), &top);
    EndGamePopup::CloseEvent().Invoke(); // as the board raises it when the popup is skipped
    EXPECT_EQ(machine.CurrentState(), &below);
    // If the result state still listened after leaving, this second event could pop the resting
    // state as well.
    EndGamePopup::CloseEvent().Invoke(); // heard once: the state left
    EXPECT_EQ(machine.CurrentState(), &below);
}

// Stands in for the native dialogs: it keeps each question with both actions and answers nothing,
// so the test decides which button is pressed and when.
class RecordingPopups : public korvet::INativePopups {
public:
    struct Question {
        std::string title, message, preferred, second;
        korvet::NativeAction onPreferred, onSecond;
    };
    std::vector<Question> questions;
    void Notify(const std::string&, const std::string&, const std::string&, korvet::NativeAction) override {}
    void Question(const std::string& title, const std::string& message, const std::string& preferred,
                  korvet::NativeAction onPreferred, const std::string& second, korvet::NativeAction onSecond) override
    {
        // The braces fill the struct in its own field order, four strings and then two actions,
        // which differs from the parameter order. Swapped strings would still compile, so keep
        // both orders in mind when adding a field.
        questions.push_back({title, message, preferred, second, std::move(onPreferred), std::move(onSecond)});
    }
};

// The flag passed in chooses the platform's links, so both sets can be checked on one machine. A
// missing asset or a null manager gives empty links.
TEST(PrivacyPopupTest, LinksAreThoseOfTheRunningPlatform)
{
    korvet::AppDeclinationManager manager;
    EXPECT_TRUE(PrivacyPopup::LinksFor(&manager, false).userAgreement.empty()); // no asset yet
    manager.Android = std::make_unique<korvet::AppDeclinationAndroid>();
    manager.Android->UserAgreementLink = "https://example.com/android/terms";
    manager.Android->PrivacyAndPolicyLink = "https://example.com/android/privacy";
    manager.IOS = std::make_unique<korvet::AppDeclinationIOS>();
    manager.IOS->UserAgreementLink = "https://example.com/ios/terms";
    manager.IOS->PrivacyAndPolicyLink = "https://example.com/ios/privacy";
    struct Case {
        bool ios;
        const char* terms;
        const char* privacy;
    };
    for (const Case& c : {Case{false, "https://example.com/android/terms", "https://example.com/android/privacy"},
                          Case{true, "https://example.com/ios/terms", "https://example.com/ios/privacy"}}) {
        SCOPED_TRACE(c.ios ? "iOS" : "elsewhere");
        const PrivacyPopup::Links links = PrivacyPopup::LinksFor(&manager, c.ios);
        EXPECT_EQ(links.userAgreement, c.terms);
        EXPECT_EQ(links.privacyPolicy, c.privacy);
    }
    EXPECT_TRUE(PrivacyPopup::LinksFor(nullptr, true).privacyPolicy.empty());
}

// The question offers No as the preferred answer. The consent event is raised only by the second
// action, not by asking and not by the preferred one.
TEST(PrivacyPopupTest, TheWithdrawQuestionPrefersNoAndOnlyYesWithdraws)
{
    PopupScene scene;
    RecordingPopups native;
    // The locator is given the address of a local, so it is set back to null before the test
    // returns.
    korvet::ServiceLocator<korvet::INativePopups>::SetInstance(&native);
    int withdrawn = 0;
    const engine::EventToken token = SettingsController::WithdrawConsentClickedEvent().Add([&] { ++withdrawn; });
    engine::GameObject& object = engine::CreateUiObject("Privacy", scene.manager->PopupCanvasTransform());
    auto& popup = object.AddComponent<PrivacyPopup>();
    scene.Settle();
    popup.AskWithdraw();
    ASSERT_EQ(native.questions.size(), 1u);
    // This refers to an element of the vector, and another recorded question could move it. No
    // further question is asked while q is in use.
    const auto& q = native.questions[0];
    EXPECT_EQ(q.title, "Withdraw Consent");
    EXPECT_EQ(q.message, "Are you really sure you want to withdraw your consent \n If you withdraw your consent, your "
                         "user license to use this app will cease automatically");
    EXPECT_EQ(q.preferred, "[No]");
    EXPECT_EQ(q.second, "[Yes]");
    // The preferred action may be empty, since declining needs no work, but the second has to be
    // callable.
    if (q.onPreferred) q.onPreferred();
    EXPECT_EQ(withdrawn, 0);
    ASSERT_TRUE(q.onSecond);
    q.onSecond();
    EXPECT_EQ(withdrawn, 1);
    EXPECT_EQ(scene.manager->TopPopup(), &popup); // the popup stays open
    popup.OnBackButtonPressed();
    // No frame runs between the back button and this check, so the popup leaves the count within
    // the call.
    EXPECT_EQ(scene.manager->PopupCount(), 0);
    SettingsController::WithdrawConsentClickedEvent().Remove(token);
    korvet::ServiceLocator<korvet::INativePopups>::SetInstance(nullptr);
}

TEST(NotificationPopupTest, ShowsItsTextAndClosesItselfAfterTwoSeconds)
{
    PopupScene scene;
    engine::Prefabs::Register("Popups/Test/Notice", [](engine::GameObject& root) {
        engine::EnsureRectTransform(root).SetSizeDelta({500.0f, 150.0f});
        auto& popup = root.AddComponent<NotificationPopup>();
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::FADE;
        popup.notificationLocalisedContent = &root.AddComponent<engine::Text>();
    });
    std::vector<std::string> list(21);
    list[static_cast<std::size_t>(PopupType::NOTIFICATION)] = "Popups/Test/Notice";
    PopupTemplateProvider::SetProviders(PopupTemplateProvider(list), PopupTemplateProvider(list));
    scene.manager->DisplayNotificationPopup(NotificationType::NO_JOKER);
    // The popup is looked up again after one frame, and only that second result is used in the
    // checks.
    auto* popup = dynamic_cast<NotificationPopup*>(scene.manager->TopPopup());
    scene.pump.Run(1);
    popup = dynamic_cast<NotificationPopup*>(scene.manager->TopPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->notificationLocalisedContent->text, "[MagicNotAvailable]");
    // A second request while it is on top shows nothing more.
    scene.manager->DisplayNotificationPopup(NotificationType::NO_HINT);
    // The text of the first request is still there, so the second neither replaced it nor put
    // another popup on top.
    EXPECT_EQ(popup->notificationLocalisedContent->text, "[MagicNotAvailable]");
    scene.Settle();
    scene.manager->OnBackButtonPressedEventHandler(); // swallowed
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    // 120 frames are two seconds at sixty frames a second. The settling above has already used
    // part of the popup's time, so it is due to close within this run.
    scene.pump.Run(60 * 2);
    EXPECT_EQ(scene.manager->PopupCount(), 0);
    scene.Settle();
    EXPECT_EQ(scene.DimmerCount(), 0);
}

} // namespace
} // namespace solitaire::testing
