/*
 * These tests drive the trigger rules and the counting module end to end: a start or round event
 * raises counters, the rules are checked against them, and names of rules that pass go to the fake
 * frameworks. Start() from the fixture stands for an application run. It destroys the module of
 * the run before but keeps the stored record, so calling it twice tests persistence, and a
 * reference from an earlier Start() must not be used afterwards. The clock, consent, readiness and
 * rule set are fixture state that a test sets before the step that reads them.
 */
#include "korvet/customevents/CustomEventLib.h"

#include "engine/core/PreferenceStore.h"
#include "engine/core/Time.h"
#include "korvet/core/data/DataCache.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "tests/korvet/customevents/CustomEventsFixture.h"

#include <nlohmann/json.hpp>

using korvet::ComposedRule;
using korvet::CustomEventLib;
using korvet::CustomEventTrigger;
using korvet::DateTime;
using korvet::Metric;
using korvet::Rule;

namespace {

// Metrics fixed by the test.
struct FixedMetrics : korvet::ICustomEventLib {
    // The count metrics cast this to an integer and lose the fraction, so a value such as 0.49
    // reaches a rule intact only through the two ratio metrics.
    float value = 0;   // every metric
    int NumDaysSinceInstallation() const override { return static_cast<int>(value); }
    std::int64_t TotalDailySessions() const override { return static_cast<std::int64_t>(value); }
    std::int64_t TotalMinutesPlayed() const override { return static_cast<std::int64_t>(value); }
    std::int64_t NumSessionsPlayedSinceInstallation() const override { return static_cast<std::int64_t>(value); }
    std::int64_t TotalStartGame() const override { return static_cast<std::int64_t>(value); }
    std::int64_t TotalEndGame() const override { return static_cast<std::int64_t>(value); }
    float InterstitialRatio() const override { return value; }
    float AllAdsRatio() const override { return value; }
};

class CustomEvents : public korvet::testing::CustomEventsTest {};

} // namespace

TEST(CustomEventRules, BoundsAreInclusiveBelowAndExclusiveAboveWithZeroOrLessMeaningNone)
{
    struct Case {
        int metric;
        float min, max, value;
        bool passes;
    };
    const int ratio = static_cast<int>(Metric::InterstitialRatio);
    // With [5, 10) the values 5 and 9 pass while 4 and 10 fail. A minimum of 0 lets -1 through,
    // and a maximum of 0 lets 1000 through. For metric 99 the value 7 plays no part: [1, 10) fails
    // although 7 lies inside it. The ratio cases use 0.5 and 0.49 to show that fractions are
    // compared without rounding.
    const std::vector<Case> cases{
        {2, 5, 10, 5, true},     {2, 5, 10, 9, true},    {2, 5, 10, 10, false}, {2, 5, 10, 4, false},
        {2, 0, 10, -1, true},    {2, -1, 10, -1, true},  {2, 0, 10, 10, false}, {2, 3, 0, 3, true},
        {2, 3, 0, 2, false},     {2, 3, 0, 1000, true},  {2, -1, -1, -1, true}, {99, 0, 10, 7, true},
        {99, -1, -1, 7, true},   {99, 0, 0, 7, false},   {99, 1, 10, 7, false}, {ratio, 0.5f, 0, 0.5f, true},
        {ratio, 0.5f, 0, 0.49f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "metric " << c.metric << " [" << c.min << ", " << c.max << ") value " << c.value);
        FixedMetrics metrics;
        metrics.value = c.value;
        Rule rule;
        rule.Metric = c.metric;
        rule.MinValue = c.min;
        rule.MaxValue = c.max;
        EXPECT_EQ(rule.Check(metrics), c.passes);
    }
}

TEST(CustomEventRules, AMissingLimitPassesMissingConditionsFailAndAnAbsentRuleFailsItsList)
{
    FixedMetrics metrics;
    metrics.value = 3;
    const auto rule = [](const std::string& json) { return korvet::DataCache::Deserialize<ComposedRule>(json); };
    struct Case {
        const char* json;
        bool passes;
    };
    // With every metric at 3, a minimum of 3 passes and one of 4 fails. The outer list of
    // Conditions is an "or" and each inner list an "and": a null rule fails its own list, yet the
    // second list can still pass the whole. So an empty outer list fails, as no alternative holds,
    // while an empty inner list passes, as nothing in it fails. A failing Limit overrides even
    // that. Metrics may be given by name or by number.
    const std::vector<Case> cases{
        {R"({"Name":"a","Conditions":[[{"Metric":"Launches","MinValue":3}]]})", true},
        {R"({"Name":"a","Limit":{"Metric":"Launches","MinValue":4}})", false},
        {R"({"Name":"a","Limit":{"Metric":2,"MinValue":1},"Conditions":[]})", false},
        {R"({"Name":"a","Conditions":[[null]]})", false},
        {R"({"Name":"a","Conditions":[[null],[{"Metric":"EndGameScreen","MinValue":1}]]})", true},
        {R"({"Name":"a","Limit":{"Metric":"Launches","MinValue":4},"Conditions":[[]]})", false},
        {R"({"Name":"a","Conditions":[[]]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(rule(c.json).Check(metrics), c.passes);
    }
}

TEST_F(CustomEvents, SessionsCountPerUtcDayAndAStartAYearLaterIsANewDay)
{
    struct Case {
        const char* name;
        DateTime next;
        std::int64_t dailySessions;
    };
    const DateTime first = DateTime::Utc(2026, 3, 14, 12, 0, 0);
    // The last case has the same month and day as the first start, so a comparison by day of the
    // year alone would wrongly give 1.
    const std::vector<Case> cases{
        {"same day", DateTime::Utc(2026, 3, 14, 23, 59, 0), 1},
        {"next day", DateTime::Utc(2026, 3, 15, 0, 1, 0), 2},
        {"a year later", DateTime::Utc(2027, 3, 14, 12, 0, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would start from the counters the first one stored, and the
        // expected 1 and 0 below would not hold.
        korvet::DataCache::RemoveData(CustomEventLib::DataId);
        now = first;
        CustomEventLib& firstRun = Start();
        EXPECT_EQ(firstRun.TotalDailySessions(), 1);
        EXPECT_EQ(firstRun.NumSessionsPlayedSinceInstallation(), 1);
        EXPECT_EQ(firstRun.NumDaysSinceInstallation(), 0);
        now = c.next;
        // This destroys the module behind firstRun, so its values are checked before the clock
        // moves on.
        CustomEventLib& second = Start();
        EXPECT_EQ(second.NumSessionsPlayedSinceInstallation(), 2);
        EXPECT_EQ(second.TotalDailySessions(), c.dailySessions);
    }
    // One second short of three full days, 259199 / 86400, rounds down to 2. The installation date
    // is still `first`, as the second start of the last case kept the record.
    now = first + korvet::TimeSpan::FromSeconds(86400 * 3 - 1);
    EXPECT_EQ(CustomEventLib::Instance()->NumDaysSinceInstallation(), 2);
}

TEST_F(CustomEvents, PlaytimeCountsFocusedSecondsInFivesAndAFrameAtMostOneSecond)
{
    engine::Time::SetMaximumDeltaTime(10.0f);   // the engine's own cap stays out of the way
    CustomEventLib& lib = Start();
    RunFrames(1);   // the tracker's first frame
    const auto played = [&lib] { return lib.GetData().Get(CustomEventTrigger::SecondsPlayed); };
    // Measured after the tracker's first frame, so the checks below compare differences and do not
    // depend on what that frame added.
    const std::int64_t before = played();
    // 299 seconds hold 59 whole steps of five, which is 295. The other 4 stay with the tracker
    // until the next second completes the step and the count reaches 300.
    pump->Run(299, 1.0);
    EXPECT_EQ(lib.TotalMinutesPlayed(), (before + 295) / 60);
    EXPECT_EQ(played() - before, 295);
    pump->Run(1, 1.0);
    EXPECT_EQ(played() - before, 300);
    EXPECT_EQ(lib.TotalMinutesPlayed(), 5);

    pump->Run(10, 3.0);   // stalled frames: each counts one second
    EXPECT_EQ(played() - before, 310);

    engine::Application::NotifyFocus(false);
    pump->Run(20, 1.0);
    EXPECT_EQ(played() - before, 310);
}

TEST_F(CustomEvents, WithoutFocusTheLoopSkipsItsCheckButRoundsStillCountAndCheck)
{
    remote.Initialize(Rules(AtLeast("played_two_games", "EndGameScreen", 2)));
    CustomEventLib& lib = Start();
    engine::Application::NotifyFocus(false);
    // No frames run in this test, so whatever is sent comes from the round events themselves and
    // not from the timed loop.
    korvet::EventManager::Instance()->GameRoundStarted().Invoke();
    korvet::EventManager::Instance()->GameRoundFinished().Invoke();
    EXPECT_EQ(lib.TotalStartGame(), 1);
    EXPECT_EQ(lib.TotalEndGame(), 1);
    EXPECT_TRUE(frameworks.sent.empty());
    // The second finished round brings the counter to the rule's minimum of 2, and the name is
    // sent within Invoke.
    korvet::EventManager::Instance()->GameRoundFinished().Invoke();
    EXPECT_EQ(frameworks.sent, std::vector<std::string>{"played_two_games"});
}

TEST_F(CustomEvents, TheCheckLoopRunsEveryMinuteWhileFocusedAndSurvivesAFailingCheck)
{
    CustomEventLib& lib = Start();
    provider->consent = false;
    // Rules that arrive after the start are checked at once. The one launch already meets this
    // one, but without consent its name is only put on the waiting list.
    remote.Initialize(Rules(AtLeast("minute_rule", "Launches", 1)));
    ASSERT_EQ(lib.GetData().WaitingToBeSentEvents, std::vector<std::string>{"minute_rule"});
    provider->consent = true;
    provider->throwsLeft = 1;   // the first loop check fails
    // One second more than a minute, so that the first timed check has surely run and used up the
    // single throw. The next 60 frames reach the second check, which sends the waiting name.
    pump->Run(61, 1.0);
    EXPECT_TRUE(frameworks.sent.empty());
    pump->Run(60, 1.0);
    EXPECT_EQ(frameworks.sent, std::vector<std::string>{"minute_rule"});
}

TEST_F(CustomEvents, LongNamesAreCutTo39CharactersAndSameNameRulesSendOnce)
{
    // Both names begin with the same 39 letters and become equal once cut. The two "twin" rules
    // differ in metric and minimum, so only their name makes them one event.
    const std::string longName(45, 'n');
    const std::string sibling = std::string(39, 'n') + "different";
    remote.Initialize(Rules(AtLeast(longName, "LaunchDays", 1) + "," + AtLeast(sibling, "LaunchDays", 1) + "," +
                            AtLeast("twin", "LaunchDays", 1) + "," + AtLeast("twin", "Launches", 0)));
    CustomEventLib& lib = Start();
    EXPECT_EQ(frameworks.sent, (std::vector<std::string>{std::string(39, 'n'), "twin"}));
    EXPECT_EQ(lib.GetData().TriggeredConditions, frameworks.sent);
    // Rules whose names have been triggered are taken out of the rules in force.
    EXPECT_TRUE(lib.GetConfig().Conditions.empty());
    // Exactly 40 characters are left alone; the cut to 39 applies to longer names. Length is
    // counted in characters and not bytes: "ä" takes two bytes in UTF-8 but counts as one, so 38
    // letters follow it.
    EXPECT_EQ(CustomEventLib::ValidateConditionName(std::string(40, 'x')), std::string(40, 'x'));
    EXPECT_EQ(CustomEventLib::ValidateConditionName("ä" + std::string(44, 'x')), "ä" + std::string(38, 'x'));

    // A later run with the same rules sends nothing again.
    frameworks.sent.clear();
    Start();
    EXPECT_TRUE(frameworks.sent.empty());
}

TEST_F(CustomEvents, EventsWaitForConsentAndFrameworksAcrossRunsThenGoOnce)
{
    remote.Initialize(Rules(AtLeast("first_launch", "Launches", 1)));
    provider->consent = false;
    CustomEventLib& first = Start();
    EXPECT_TRUE(frameworks.sent.empty());
    EXPECT_EQ(first.GetData().WaitingToBeSentEvents, std::vector<std::string>{"first_launch"});

    provider->consent = true;
    // Consent and readiness are tested one at a time: the name waits in the stored record while
    // either is absent, here across a restart.
    frameworks.ready = false;
    CustomEventLib& second = Start();
    EXPECT_TRUE(frameworks.sent.empty());

    frameworks.ready = true;
    second.CheckTriggers();
    EXPECT_EQ(frameworks.sent, std::vector<std::string>{"first_launch"});
    EXPECT_TRUE(second.GetData().WaitingToBeSentEvents.empty());
    // Neither another check nor another run may send the name again, as it has left the waiting
    // list and its rule has already triggered.
    second.CheckTriggers();
    Start();
    EXPECT_EQ(frameworks.sent.size(), 1u);
}

TEST_F(CustomEvents, AFailingSendIsLoggedAndNeverRetried)
{
    // The fake throws for this name before recording it. The exception must not stop the next
    // name, and the broken one still counts as triggered.
    frameworks.failing = "broken";
    remote.Initialize(Rules(AtLeast("broken", "Launches", 1) + "," + AtLeast("fine", "Launches", 1)));
    CustomEventLib& lib = Start();
    EXPECT_EQ(frameworks.sent, std::vector<std::string>{"fine"});
    EXPECT_EQ(lib.GetData().TriggeredConditions, (std::vector<std::string>{"broken", "fine"}));
}

TEST_F(CustomEvents, AMalformedRuleSetKeepsTheRulesInForce)
{
    remote.Initialize(Rules(AtLeast("later", "EndGameScreen", 1)));
    CustomEventLib& lib = Start();
    ASSERT_EQ(lib.GetConfig().Conditions.size(), 1u);
    // The shapes fail at different depths: a list in place of the object, a number in place of the
    // rule list, an unknown metric name inside a well-formed rule, and a plain string.
    for (const char* bad : {R"({"custom_events_config": [1]})", R"({"custom_events_config": {"Conditions": 5}})",
                                  R"({"custom_events_config": {"Conditions": [{"Name": "x", "Limit": {"Metric": "Nope"}}]}})",
                                  R"({"custom_events_config": "not json"})"}) {
        SCOPED_TRACE(bad);
        remote.Initialize(bad);
        EXPECT_EQ(lib.GetConfig().Conditions.size(), 1u);
    }
    // The size alone would not show that the kept rule still works, so one finished round meets
    // its minimum of 1.
    korvet::EventManager::Instance()->GameRoundFinished().Invoke();
    EXPECT_EQ(frameworks.sent, std::vector<std::string>{"later"});
}

TEST_F(CustomEvents, ARecordWithUnreadableDatesKeepsItsCountersAndRestartsItsDays)
{
    nlohmann::json stored{{"Events", {{"StartSession", 7}, {"DailySession", 4}, {"EndGame", 3}}},
                          {"TriggeredConditions", {"old_event"}},
                          {"InstalationDate", "last tuesday"},
                          {"DailySessionTimeStamp", "2020-01-01T00:00:00Z"}};
    korvet::DataCache::SaveString(CustomEventLib::DataId, korvet::DataCache::EncodeBase64(stored.dump()), true);
    CustomEventLib& lib = Start();
    EXPECT_TRUE(lib.Inited());
    // The stored 7 plus this start. Had the 2020 stamp been used, a start in 2026 would have
    // opened a new day and made the daily count 5.
    EXPECT_EQ(lib.NumSessionsPlayedSinceInstallation(), 8);
    EXPECT_EQ(lib.TotalDailySessions(), 4);   // the day counts as opened
    EXPECT_EQ(lib.TotalEndGame(), 3);
    EXPECT_EQ(lib.NumDaysSinceInstallation(), 0);
    EXPECT_EQ(lib.GetData().TriggeredConditions, std::vector<std::string>{"old_event"});
    const auto crumbs = sdk::CrashReporting::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "CEL data fixed when deserializing"), crumbs.end());
}

TEST_F(CustomEvents, ARecordThatCannotBeReadAtAllIsKeptAsideAndCountingStartsAnew)
{
    // The three records fail at different stages: valid base64 around JSON that breaks off, text
    // that is not base64, and sound JSON with an unknown event name.
    for (const std::string& stored : {korvet::DataCache::EncodeBase64("{\"Events\": [1, 2"), std::string("%%% not base64 %%%"),
                                     korvet::DataCache::EncodeBase64(R"({"Events": {"Bogus": 1}})")}) {
        SCOPED_TRACE(stored);
        // The module of the last pass must be gone before the damaged text is planted, so that it
        // cannot write over it.
        if (CustomEventLib* previous = CustomEventLib::Instance()) {
            engine::Destroy(&previous->GetGameObject());
            RunFrames(1);
        }
        korvet::DataCache::Storage().SetString(CustomEventLib::DataId, stored);
        // A copy left by the previous pass must not be taken for the one this pass is to make.
        korvet::DataCache::Storage().DeleteKey(std::string(CustomEventLib::DataId) + ".bak");
        CustomEventLib& lib = Start();
        EXPECT_TRUE(lib.Inited());
        EXPECT_EQ(lib.NumSessionsPlayedSinceInstallation(), 1);
        EXPECT_EQ(korvet::DataCache::Storage().GetString(std::string(CustomEventLib::DataId) + ".bak"), stored);
        EXPECT_TRUE(CustomEventLib::HasCustomEventsData());
        EXPECT_EQ(CustomEventLib::GetStoredVersion(), 1);
    }
}

TEST_F(CustomEvents, TheRecordRoundTripsThroughTheStore)
{
    CustomEventLib& lib = Start();
    lib.IncreaseEventDebug(CustomEventTrigger::SecondsPlayed, 600, true);
    EXPECT_EQ(lib.TotalMinutesPlayed(), 10);
    // A copy, because the next Start() destroys the module that owns the data.
    const korvet::CustomEventLibData before = lib.GetData();
    CustomEventLib& again = Start();
    EXPECT_EQ(again.GetData().InstalationDate.Ticks, before.InstalationDate.Ticks);
    EXPECT_EQ(again.TotalMinutesPlayed(), 10);
    EXPECT_EQ(again.GetData().Get(CustomEventTrigger::Interstitial), 0);
    // Reading an absent counter gives 0 without adding an entry, so the line above must not have
    // changed Events.
    EXPECT_FALSE(again.GetData().Events.count(CustomEventTrigger::Interstitial));
}
