/*
 * Checks how network time is fetched, kept and retried. The fixture swaps the device clock for a
 * variable and points the service factory at a loopback server that a flag and a body string
 * control. Tests create the clock, run frames through the pump and read the result from the time,
 * the wait between passes and the number of requests the server saw. Frame time comes from the
 * pump, so minutes of waiting pass without real delay.
 */
#include "korvet/core/time/OnlineTime.h"

#include "engine/core/Application.h"
#include "engine/web/WebRequest.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/time/TimeProvider.h"
#include "tests/engine/web/LoopbackHttpServer.h"
#include "tests/korvet/support/LibraryTest.h"

#include <atomic>

using korvet::DateTime;
using korvet::OnlineTime;
using korvet::TimeSpan;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackResponse;

namespace {

// A JSON time service on loopback whose answer the test switches.
class OnlineTimeTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        DateTime::SetClockForTests([this] { return deviceClock; });
        // The handler looks at the flag and the body on each request, so a test can change the
        // answer between frames.
        server.emplace([this](const std::string&) -> LoopbackResponse {
            if (!answering) return {500, "<html>down</html>", "text/html"};
            return {200, body};
        });
        const std::string url = server->Url("/api/timezone/Etc/UTC");
        // The address is captured by value, so the factory does not depend on the server object.
        OnlineTime::SetServiceFactory([url] {
            return std::vector<std::shared_ptr<korvet::OnlineTimeService>>{std::make_shared<korvet::JsonTimeService>(url)};
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so the server is closed before the rest is torn down.
        server.reset();
        LibraryTest::TearDown();
    }

    // One frame, then let any request in flight settle, so the next frame sees its result.
    void Frame(double seconds = 1.0 / 60.0)
    {
        pump->Run(1, seconds);
        // A failed assertion here returns from Frame only; the calling test goes on, marked as
        // failed.
        ASSERT_TRUE(engine::WebRequest::WaitUntilIdle(std::chrono::seconds(10)));
    }
    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    DateTime deviceClock = DateTime::Utc(2021, 6, 1, 8, 0, 0);
    // Atomic, so the handler may read it on another thread while the test switches it.
    std::atomic<bool> answering{true};
    std::string body = R"({"datetime":"2030-01-01T00:00:00.000000+00:00","timezone":"Etc/UTC"})";
    std::optional<LoopbackHttpServer> server;
};

} // namespace

TEST_F(OnlineTimeTest, OfflineItFallsBackToTheDeviceClock)
{
    // With the network reported as down no request is sent, which the zero request count below
    // confirms.
    korvet::NetworkReachability::SetForTests(false);
    OnlineTime::Create();
    Frames(30);
    OnlineTime* online = OnlineTime::Instance();
    ASSERT_NE(online, nullptr);
    EXPECT_FALSE(online->IsAvailable());
    EXPECT_EQ(online->NowUtc(), deviceClock);
    korvet::TimeProvider provider(online);
    // NowOnline gives no value without an answer, whereas Now falls back to the device clock.
    EXPECT_FALSE(provider.NowOnline().has_value());
    EXPECT_EQ(provider.Now(), deviceClock);
    EXPECT_EQ(server->RequestCount(), 0);
}

TEST_F(OnlineTimeTest, TheAnswerIsExtrapolatedWithTheMonotonicClockNotTheDeviceClock)
{
    OnlineTime::Create();
    Frames(4);
    OnlineTime* online = OnlineTime::Instance();
    ASSERT_TRUE(online->IsAvailable());
    const DateTime answered = online->NowUtc();
    EXPECT_GE(answered.Ticks, DateTime::Utc(2030, 1, 1).Ticks);
    // A range is checked because frames may advance the clock after the answer arrives; four
    // frames add less than a tenth of a second.
    EXPECT_LT((answered - DateTime::Utc(2030, 1, 1)).TotalSeconds(), 1.0);

    deviceClock = deviceClock + TimeSpan::FromSeconds(86400.0 * 3);   // the player moves the clock
    EXPECT_EQ(online->NowUtc(), answered);
    pump->Advance(10.0);
    EXPECT_EQ(online->NowUtc(), answered + TimeSpan::FromSeconds(10.0));
    EXPECT_EQ(korvet::TimeProvider(online).Now(), answered + TimeSpan::FromSeconds(10.0));
}

// The monotonic clock stands still while the device sleeps; the time spent suspended is added.
TEST_F(OnlineTimeTest, TheAnswerKeepsUpAcrossASuspend)
{
    // Starting at 500 proves that only the growth since the answer counts: 10 + 3600 gives 3610
    // seconds, not 4110.
    double suspended = 500.0;
    OnlineTime::SetSuspendedSecondsSource([&suspended] { return suspended; });
    OnlineTime::Create();
    Frames(4);
    OnlineTime* online = OnlineTime::Instance();
    ASSERT_TRUE(online->IsAvailable());
    const DateTime answered = online->NowUtc();
    pump->Advance(10.0);
    suspended += 3600.0;   // an hour asleep
    EXPECT_EQ(online->NowUtc(), answered + TimeSpan::FromSeconds(3610.0));
    // The source refers to a local variable, so it is removed before that variable goes out of
    // scope.
    OnlineTime::SetSuspendedSecondsSource(nullptr);
}

TEST_F(OnlineTimeTest, FailedPassesBackOffDoublingAndAFocusGainRetriesAtOnce)
{
    answering = false;
    OnlineTime::Create();
    Frames(600);   // ten seconds: passes at about 0, 1, 3 and 7 seconds
    OnlineTime* online = OnlineTime::Instance();
    EXPECT_FALSE(online->IsAvailable());
    EXPECT_EQ(server->RequestCount(), 4);
    // The value is the wait for the next failure: the four failures used 1, 2, 4 and 8 seconds,
    // and the last doubling left 16.
    EXPECT_DOUBLE_EQ(online->BackoffSeconds(), 16.0);

    Frames(120, 5.0);   // ten minutes of failures: the wait stops growing at five minutes
    EXPECT_DOUBLE_EQ(online->BackoffSeconds(), OnlineTime::MaxBackoffSeconds);
    const int beforeFocus = server->RequestCount();
    // Doubling puts passes near 0, 1, 3, 7, 15, 31, 63, 127, 255 and 511 seconds, so about ten fit
    // in 610 seconds.
    EXPECT_LE(beforeFocus, 12);

    answering = true;
    // The wait is at its maximum here, so only the focus gain can explain a request within four
    // frames. Success then puts the wait back to its first value.
    engine::Application::NotifyFocus(true);
    Frames(4);
    EXPECT_EQ(server->RequestCount(), beforeFocus + 1);
    EXPECT_TRUE(online->IsAvailable());
    EXPECT_DOUBLE_EQ(online->BackoffSeconds(), OnlineTime::FirstBackoffSeconds);
}

TEST_F(OnlineTimeTest, AfterAnAnswerAFocusGainMakesOneAttemptAndAFailureKeepsTheAnswer)
{
    OnlineTime::Create();
    Frames(4);
    OnlineTime* online = OnlineTime::Instance();
    ASSERT_TRUE(online->IsAvailable());
    const DateTime answered = online->NowUtc();
    EXPECT_EQ(server->RequestCount(), 1);

    answering = false;
    engine::Application::NotifyFocus(true);
    // Two seconds is longer than the first wait of one second, so a count of 2 shows that the
    // failed attempt was not followed by a retry.
    Frames(120);
    EXPECT_EQ(server->RequestCount(), 2);
    EXPECT_TRUE(online->IsAvailable());
    EXPECT_FALSE(online->IsFetching());
    EXPECT_NEAR((online->NowUtc() - answered).TotalSeconds(), 2.0, 1e-6);
}

TEST_F(OnlineTimeTest, AnAnswerWithoutDatetimeIsAFailedDownload)
{
    // Valid JSON sent with status 200, but the key is a different one, so the failure has to come
    // from reading the body and not from the download.
    body = R"({"utc_datetime":"2030-01-01T00:00:00+00:00"})";
    OnlineTime::Create();
    Frames(4);
    OnlineTime* online = OnlineTime::Instance();
    EXPECT_FALSE(online->IsAvailable());
    ASSERT_EQ(online->Services().size(), 1u);
    const auto& service = *online->Services().front();
    EXPECT_TRUE(service.IsRetrievingError);
    EXPECT_NE(service.RetrievingError.find("datetime"), std::string::npos);
}
