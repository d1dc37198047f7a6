/*
 * Checks which window calls a status bar request turns into, below and from Android API level 30,
 * and what happens when one of them fails. A request is built with an Applier and sent by Apply; a
 * fake window records the resulting calls as text. The work is queued, so a test has to wait for
 * the window to go idle before it reads the calls or the last values. The call log and the
 * remembered values are static and shared by all requests within a test.
 */
#include "korvet/native/StatusBar.h"

#include "sdk/platform/AndroidWindow.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using Applier = StatusBarAndroid::Applier;
using Calls = std::vector<std::string>;

// Both the fake window and the remembered status bar values are reset before and after each test,
// since a leftover value could make a request look already fulfilled.
class StatusBarTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        sdk::AndroidWindow::ResetForTests();
        StatusBarAndroid::ResetForTests();
    }
    void TearDown() override
    {
        sdk::AndroidWindow::ResetForTests();
        StatusBarAndroid::ResetForTests();
        LibraryTest::TearDown();
    }
    // Waits for the queued work, then returns the whole log since the last reset. The log is not
    // emptied between requests, so later counts include earlier calls.
    static Calls Settled()
    {
        EXPECT_TRUE(sdk::AndroidWindow::WaitIdle());
        return sdk::AndroidWindow::Calls();
    }
};

TEST_F(StatusBarTest, BelowApiThirtyTheFlagsFollowTheRequest)
{
    Applier().SetStatusBarVisibility(false).SetStatusBarTextColorBlack(false).Apply();
    EXPECT_TRUE(Settled().empty()) << "hidden with light text is where the bar starts";

    Applier().SetStatusBarVisibility(true).SetStatusBarTextColorBlack(true).Apply();
    EXPECT_EQ(Settled(), (Calls{"setOnSystemUiVisibilityChangeListener:null", "setSystemUiVisibility:12294", "setFlags:2048"}));
    EXPECT_EQ(StatusBarAndroid::LastSetUiVisibilityValue(), 12294);
    EXPECT_EQ(StatusBarAndroid::LastWindowSetFlags(), 2048);

    Applier().SetStatusBarVisibility(true).SetStatusBarTextColorBlack(true).Apply();
    // The count is cumulative: three calls from the first request and none from its repeat.
    EXPECT_EQ(Settled().size(), 3u) << "the same request is queued once";

    Applier().SetStatusBarVisibility(false).SetStatusBarTextColorBlack(false).Apply();
    // Called only for the wait; the values below are not settled before it.
    Settled();
    // Compared with 12294 above, the value is lower by 8192, a single bit.
    EXPECT_EQ(StatusBarAndroid::LastSetUiVisibilityValue(), 4102);
    EXPECT_EQ(StatusBarAndroid::LastWindowSetFlags(), 1280);
}

TEST_F(StatusBarTest, FromApiThirtyAColourChangeRunsBothActions)
{
    // The level must be set before the first request, as it selects the other set of calls.
    sdk::AndroidWindow::SetApiLevel(30);
    Applier().SetStatusBarVisibility(true).Apply();
    EXPECT_EQ(Settled(), (Calls{"setDecorFitsSystemWindows:false", "setStatusBarColor:0", "show:1", "hide:2"}));
    // This request names only the text colour, yet the calls below show the bar again, so the
    // visibility asked for earlier is kept.
    Applier().SetStatusBarTextColorBlack(true).Apply();
    const Calls calls = Settled();
    // Four calls per request make eight; a shorter log would put the iterator below past its end.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(Calls(calls.begin() + 4, calls.end()),
              (Calls{"setDecorFitsSystemWindows:false", "setStatusBarColor:0", "show:1", "hide:2"}))
        << "the navigation bar is hidden again each time";
}

TEST_F(StatusBarTest, AFailedWindowCallIsLoggedAndTheRequestRetried)
{
    // Created before the request so that it catches the line written when the call fails.
    testing::LogLines log;
    sdk::AndroidWindow::FailNextCalls(1);
    Applier().SetStatusBarVisibility(true).SetStatusBarTextColorBlack(true).Apply();
    Settled();
    EXPECT_TRUE(log.Contains("Status bar: setting the system-UI visibility failed"));
    EXPECT_EQ(StatusBarAndroid::LastSetUiVisibilityValue(), 0) << "what the window holds, not what was asked";
    // The failure does not stop the rest of the request: the window flags are still set.
    EXPECT_EQ(StatusBarAndroid::LastWindowSetFlags(), 2048);

    Applier().SetStatusBarVisibility(true).SetStatusBarTextColorBlack(true).Apply();
    const Calls calls = Settled();
    // The flags already hold 2048 and are not sent again, which is why the visibility call is the
    // last one in the log.
    EXPECT_EQ(calls.back(), "setSystemUiVisibility:12294") << "the same request goes out again";
    EXPECT_EQ(StatusBarAndroid::LastSetUiVisibilityValue(), 12294);
}

} // namespace
} // namespace korvet
