#include "sdk/attribution/Attribution.h"

#include "engine/core/Application.h"
#include "sdk/common/CallbackThread.h"
#include "tests/korvet/support/LibraryTest.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace {

using korvet::testing::TempDir;

class AttributionStandIn : public korvet::testing::LibraryTest {
protected:
    void TearDown() override
    {
        // Waiting comes first, so that no callback is still running while the state under it is
        // reset.
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        engine::Application::SetPersistentDataPath({});
        sdk::Attribution::ResetForTests();
        LibraryTest::TearDown();
    }
    // Starts the SDK, waits for its callbacks and returns them as "name payload".
    std::vector<std::string> StartAndCollect(const std::function<void(sdk::Attribution::Receiver)>& more = {})
    {
        // The list and its mutex are owned by the receiver too, so a copy that the SDK still holds
        // stays valid after this function returns.
        auto received = std::make_shared<std::vector<std::string>>();
        auto mutex = std::make_shared<std::mutex>();
        sdk::Attribution::Receiver receiver = [received, mutex](const std::string& name, const std::string& payload) {
            std::lock_guard lock(*mutex);
            received->push_back(name + " " + payload);
        };
        sdk::Attribution::InitSdk("key", "app", receiver);
        sdk::Attribution::StartSdk();
        if (more) more(receiver);
        // Callbacks arrive on another thread; without this wait the list could be read before they
        // are in it.
        EXPECT_TRUE(sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10)));
        std::lock_guard lock(*mutex);
        return *received;
    }
};

TEST_F(AttributionStandIn, TheConversionSaysFirstLaunchOnlyInADataDirectorysFirstRun)
{
    TempDir dir;
    engine::Application::SetPersistentDataPath(dir.Path());
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first run" : "second run");
        // Forgets what the SDK holds in memory, so the unchanged directory is all that can tell
        // the second run from the first.
        sdk::Attribution::ResetForTests();
        const auto received = StartAndCollect();
        ASSERT_EQ(received.size(), 1u);
        const std::string prefix = "onConversionDataSuccess ";
        // rfind with position 0 only tries the start of the text, so this is a test for the
        // prefix.
        ASSERT_EQ(received[0].rfind(prefix, 0), 0u);
        EXPECT_EQ(nlohmann::json::parse(received[0].substr(prefix.size()))["is_first_launch"], first);
    }
}

TEST_F(AttributionStandIn, AStoreClickComesBackAsAnHttpsStoreLinkAndNothingWhileStopped)
{
    const auto received = StartAndCollect([](sdk::Attribution::Receiver receiver) {
        // The space in the id appears as %20 in the link but stays a plain space in the log of
        // calls.
        sdk::Attribution::AttributeAndOpenStore("com.other game", "me-store", {{"opened_from", "Top HUD"}}, receiver);
        sdk::Attribution::StopSdk(true);
        sdk::Attribution::AttributeAndOpenStore("com.other", "me-store", {}, receiver);
        // After the stop, neither the second click nor this impression may reach the receiver or
        // the log of calls.
        sdk::Attribution::RecordCrossPromoteImpression("com.other", "me-icon", {});
    });
    ASSERT_EQ(received.size(), 2u);   // the conversion, then the one link
    EXPECT_EQ(received[1], "onOpenStoreLinkGenerated https://example.com/store/details?id=com.other%20game&referrer=app");
    EXPECT_EQ(sdk::Attribution::Calls(), (std::vector<std::string>{"init", "start", "click:com.other game:me-store", "stop:true"}));
}

TEST_F(AttributionStandIn, TestsFeedTheirOwnConversionData)
{
    // Set before the start, because the conversion is reported then; the text must come back
    // unchanged.
    sdk::Attribution::SetConversionDataForTests(R"({"af_status":"Non-organic","media_source":"net"})");
    const auto received = StartAndCollect();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], R"(onConversionDataSuccess {"af_status":"Non-organic","media_source":"net"})");
}

} // namespace
