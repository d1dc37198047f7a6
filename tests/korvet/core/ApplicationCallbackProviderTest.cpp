/*
 * Checks that the provider component passes application events and Escape presses on to its
 * subscribers. Each test gets its provider from Provider(), records calls in a vector in the order
 * they arrive, and then drives the engine by hand with notifications, injected keys and frames.
 * ResetState clears the provider and the keyboard through static calls, so subscribers and held
 * keys do not carry over between tests.
 */
#include "korvet/core/threads/ApplicationCallbackProvider.h"

#include "EngineTest.h"

#include "engine/core/Application.h"
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using korvet::ApplicationCallbackProvider;

class ApplicationCallbackProviderTest : public EngineTest {
protected:
    void ResetState() override
    {
        ApplicationCallbackProvider::ResetForTests();
        engine::Keyboard::ResetForTests();
    }
    ApplicationCallbackProvider& Provider()
    {
        engine::Keyboard::Install();
        return engine::GameObject::Create("callbacks").AddComponent<ApplicationCallbackProvider>();
    }
};

TEST_F(ApplicationCallbackProviderTest, ForwardsPauseResumeAndQuit)
{
    ApplicationCallbackProvider& provider = Provider();
    std::vector<std::string> calls;
    provider.ApplicationPauseEventHandler.Add([&](bool paused) { calls.push_back(paused ? "pause" : "resume"); });
    provider.ApplicationQuitEventHandler.Add([&] { calls.push_back("quit"); });
    provider.ApplicationStartEventHandler.Add([&] { calls.push_back("start"); });

    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    engine::Application::Quit();
    // The list is checked only after a frame has run following Quit. The checks look at the first
    // two calls and the last, so further calls between resume and quit would not fail the test.
    RunFrames(1);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "pause");
    EXPECT_EQ(calls[1], "resume");
    EXPECT_EQ(calls.back(), "quit");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 0); // only OnApplicationStart raises it
    provider.OnApplicationStart();
    EXPECT_EQ(calls.back(), "start");
}

TEST_F(ApplicationCallbackProviderTest, BackKeyReachesEverySubscriberInOrderOncePerPress)
{
    ApplicationCallbackProvider& provider = Provider();
    std::vector<int> calls;
    provider.BackButtonPressedEventHandler.Add([&] { calls.push_back(1); });
    provider.BackButtonPressedEventHandler.Add([&] { calls.push_back(2); });

    engine::Keyboard::InjectKeyDown(engine::Key::Escape);
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    RunFrames(2); // still held: not a new press
    engine::Keyboard::InjectKeyUp(engine::Key::Escape);
    // Escape goes up and Space goes down before the same frame; the list must stay {1, 2}, so
    // neither a release nor another key counts as a back press.
    engine::Keyboard::InjectKeyDown(engine::Key::Space);
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

} // namespace
