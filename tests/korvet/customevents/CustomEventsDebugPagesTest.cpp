/*
 * These tests check the text and the buttons of the debug pages against a live counting module.
 * The pages are mostly static functions that look up the current module on each call, so their
 * output changes as soon as Start() has created one. Texts are compared with their colour markup,
 * since the colour is part of the state shown.
 */
#include "korvet/customevents/CustomEventsDebugPages.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "korvet/debugmenu/DebugColor.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "tests/korvet/customevents/CustomEventsFixture.h"

using korvet::CustomEventLibDebugMenu;
using korvet::CustomEventTrigger;

namespace {
class CustomEventsPages : public korvet::testing::CustomEventsTest {};
}

TEST_F(CustomEventsPages, TheButtonsAddToTheCountersAndTheSecondsButtonAddsTenMinutes)
{
    // Checked before Start(), while no module exists: the status says so and the frameworks text
    // is empty.
    EXPECT_EQ(CustomEventLibDebugMenu::StatusText(), korvet::DebugColorHelper::Yellow("Instance is NULL"));
    EXPECT_EQ(CustomEventLibDebugMenu::FrameworksText(), "");
    korvet::CustomEventLib& lib = Start();
    EXPECT_EQ(CustomEventLibDebugMenu::ButtonTitle(CustomEventTrigger::SecondsPlayed), "Add 600 SecondsPlayed");
    EXPECT_EQ(CustomEventLibDebugMenu::ButtonTitle(CustomEventTrigger::Interstitial), "Add Interstitial");
    const std::int64_t minutes = lib.TotalMinutesPlayed();
    // The seconds button adds 600 in one press, 600 / 60 = 10 minutes, while the other counter
    // goes up by one.
    CustomEventLibDebugMenu::AddTo(CustomEventTrigger::SecondsPlayed);
    EXPECT_EQ(lib.TotalMinutesPlayed(), minutes + 10);
    CustomEventLibDebugMenu::AddTo(CustomEventTrigger::Interstitial);
    EXPECT_EQ(lib.GetData().Get(CustomEventTrigger::Interstitial), 1);
    EXPECT_EQ(CustomEventLibDebugMenu::FrameworksText(), korvet::DebugColorHelper::Green("Ready"));
    EXPECT_NE(CustomEventLibDebugMenu::DataText().find("SecondsPlayed"), std::string::npos);
}

TEST_F(CustomEventsPages, TheEventsTextWarnsWithoutConsentAndShowsEachNamesState)
{
    provider->consent = false;
    // One launch meets the first rule, which then waits for consent. The second needs five
    // finished rounds and stays untriggered.
    remote.Initialize(Rules(AtLeast("waiting_rule", "Launches", 1) + "," + AtLeast("later_rule", "EndGameScreen", 5)));
    Start();
    const std::string text = CustomEventLibDebugMenu::EventsText();
    EXPECT_NE(text.find("Consent has not been given. Events will not be sent."), std::string::npos);
    EXPECT_NE(text.find("<b>waiting_rule</b> " + korvet::DebugColorHelper::Yellow("Pending")), std::string::npos) << text;
    EXPECT_NE(text.find("<b>later_rule</b> " + korvet::DebugColorHelper::Gray("Not Triggered")), std::string::npos) << text;
    // This test creates no iOS conversion, so the page has to cope with its absence.
    EXPECT_EQ(CustomEventLibDebugMenu::MigrationText(), "CustomEventsiOSConversion not available");
}

TEST_F(CustomEventsPages, TheCrashlyticsButtonsLogNumberedVersionsAndThrowCheckedErrors)
{
    engine::GameObject& object = engine::GameObject::Create("Crashlytics");
    korvet::CrashlyticsDebugMenu& page = object.AddComponent<korvet::CrashlyticsDebugMenu>();
    page.LogVersion();
    page.LogVersion();
    const auto crumbs = sdk::CrashReporting::Breadcrumbs();
    // Stops the test here if there are too few entries, as size() - 2 is unsigned and would wrap
    // round to a huge index.
    ASSERT_GE(crumbs.size(), 2u);
    // Other code may leave breadcrumbs too, so the two entries are found from the end. The number
    // starts at 0 and rises with each press.
    EXPECT_EQ(crumbs[crumbs.size() - 2], "Test Log 0" + engine::Application::Version());
    EXPECT_EQ(crumbs.back(), "Test Log 1" + engine::Application::Version());
    // The index error is a C++ exception that can be caught, not a read past the end.
    // TestException below returns its exception instead of throwing it.
    EXPECT_THROW(korvet::CrashlyticsDebugMenu::ArrayOutOfBounds(), std::out_of_range);
    EXPECT_EQ(std::string(korvet::CrashlyticsDebugMenu::TestException().what()), "Test Custom Exception: " + engine::Application::Version());
}
