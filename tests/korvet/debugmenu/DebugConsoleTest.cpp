/*
 * Drives a debug console component directly and checks its message limit, its rich text, its
 * stored configuration, its command list and its use from several threads. Log entries go in
 * through HandleLogCallback, and Rebuild turns the kept ones into the text that BuiltText returns.
 * Commands take a second path, from registration to links on a panel and back to the callback when
 * a link is clicked. The console instance and the data cache are reached through static calls, so
 * the fixture resets them around each test.
 */
#include "korvet/debugmenu/DebugConsole.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/ui/RichText.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/utilities/UiUtility.h"

#include <gtest/gtest.h>

#include <thread>

namespace korvet {
namespace {

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        engine::testing::ResetEngine();
        DataCache::ResetForTests();
        DebugConsole::ResetForTests();
    }
    DebugConsole& LiveConsole()
    {
        engine::GameObject& object = engine::GameObject::Create("Console");
        return object.AddComponent<DebugConsole>(false);
    }
    static std::string Color(const engine::Color& c) { return UiUtility::EncodeColor(c); }

    engine::testing::FramePump pump;
};

TEST_F(DebugConsoleTest, TheRunningProgramsConsoleRemovesItself)
{
    engine::GameObject& object = engine::GameObject::Create("Console");
    object.AddComponent<DebugConsole>();
    // The default AddComponent argument is used here, unlike in LiveConsole, and one frame is
    // enough for the console to be gone.
    pump.Run(1);
    EXPECT_EQ(DebugConsole::Instance(), nullptr);
    engine::GameObject::Create("Opener").AddComponent<OpenDebugConsole>();
    pump.Run(1);   // opening without a console does nothing
}

TEST_F(DebugConsoleTest, KeepsTheLatestFiftyMessages)
{
    DebugConsole& console = LiveConsole();
    // Adds one message more than the limit, so message 1 is dropped and message 2 becomes the
    // oldest.
    for (int i = 1; i <= 51; ++i) console.HandleLogCallback("message " + std::to_string(i), "", LogType::Log);
    EXPECT_EQ(console.MessageCount(), 50u);
    console.Rebuild();
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The newline in the pattern keeps "message 20" from passing as "message 2".
    EXPECT_EQ(console.BuiltText().rfind("message 2\n", 0), 0u) << console.BuiltText().substr(0, 30);
    console.SetTracking(false);
    console.HandleLogCallback("ignored", "", LogType::Log);
    EXPECT_EQ(console.MessageCount(), 50u);
}

TEST_F(DebugConsoleTest, BuildsMessagesByKindAndShowsTheirTextLiterally)
{
    DebugConsole& console = LiveConsole();
    const Log warning("low memory", "at Update()", LogType::Warning);
    const Log plain("hello", "at Start()", LogType::Log);
    // Traces are still switched off here, so "at Start()" is left out until
    // OnShowStackTraceChanged turns them on.
    EXPECT_EQ(plain.Build(console), "hello\n");
    console.OnShowStackTraceChanged(true);
    const std::string yellow = Color(console.WarningColor);
    // A warning colours its message and its trace in separate tags; the plain log below gets only
    // the size tag.
    EXPECT_EQ(warning.Build(console), "<color=" + yellow + ">low memory</color>\n<color=" + yellow +
                                          "><size=70%>at Update()</size></color>");
    EXPECT_EQ(plain.Build(console), "hello\n<size=70%>at Start()</size>");
    // An exception shares the error colour, and a find result of 0 means the text starts with that
    // tag.
    EXPECT_EQ(Log("boom", "", LogType::Exception).Build(console).find("<color=" + Color(console.ErrorColor) + ">boom"), 0u);

    // A typed zip code or any other text with markup stays text.
    const Log typed("zip <b>90210</b> <color=#FF0000FF>x</color>", "", LogType::Log);
    std::string shown;
    // The real parser judges the result: markup that was still live would give a bold or coloured
    // span and vanish from the text.
    for (const engine::RichTextSpan& span : engine::ParseRichText(typed.Build(console), engine::Color::White(), 16.0f)) {
        EXPECT_EQ(span.style, engine::FontStyle::Normal);
        EXPECT_FALSE(span.hasColor);
        shown += span.text;
    }
    // Each pass searches again from the start and removes one three-byte sequence, until none is
    // left.
    for (std::size_t at; (at = shown.find("\xE2\x80\x8B")) != std::string::npos;) shown.erase(at, 3);   // the invisible breaks
    EXPECT_EQ(shown, "zip <b>90210</b> <color=#FF0000FF>x</color>\n");
}

TEST_F(DebugConsoleTest, TheConfigurationIsLoadedAtCreation)
{
    // Saved before the console exists, because the configuration is read when the component is
    // created.
    DataCache::SaveData(DebugConsole::configId, DebugConsoleConfig{true}, true);
    DebugConsole& console = LiveConsole();
    EXPECT_TRUE(console.Config().ShowStackTrace);
    EXPECT_EQ(Log("a", "trace", LogType::Log).Build(console), "a\n<size=70%>trace</size>");
}

TEST_F(DebugConsoleTest, CommandsRegisterOnceByNameAndListAsLinks)
{
    DebugConsole& console = LiveConsole();
    int first = 0, second = 0;
    // An empty name and a null callback are both refused, so the list stays empty.
    console.RegisterCommand("", [&] { ++first; });
    console.RegisterCommand("Reset", nullptr);
    EXPECT_TRUE(console.CommandNames().empty());
    console.RegisterCommand("Reset", [&] { ++first; });
    // Replaces the callback without adding a second entry; the panel below lists Reset once, ahead
    // of Win.
    console.RegisterCommand("Reset", [&] { ++second; });
    console.RegisterCommand("Win", [&] {});
    console.RunCommand("Reset");
    // An unknown name is ignored.
    console.RunCommand("Nothing");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "the second registration wins";

    engine::GameObject& panelObject = engine::GameObject::Create("Panel", &console.GetTransform());
    auto& panel = panelObject.AddComponent<DebugConsoleCommandsPanel>();
    console.CommandsPanel = &panel;
    console.ShowCommands();
    // The name serves as both link target and label, with a blank line between links and nothing
    // after the last.
    EXPECT_EQ(panel.LabelText(), UiUtility::Hyperlink("Reset", "Reset") + "\n\n" + UiUtility::Hyperlink("Win", "Win"));
    panel.OnClick("Reset");
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(panelObject.ActiveSelf());
    console.UnregisterCommnad("Reset");
    EXPECT_EQ(console.CommandNames(), std::vector<std::string>{"Win"});
}

TEST_F(DebugConsoleTest, WorkersMayLogWhileTheTextIsBuilt)
{
    DebugConsole& console = LiveConsole();
    std::vector<std::thread> workers;
    // Four workers add 800 messages in all, so old ones are being dropped while this thread
    // rebuilds the text.
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&console, t] {
            for (int i = 0; i < 200; ++i) console.HandleLogCallback("worker " + std::to_string(t), "", LogType::Warning);
        });
    }
    for (int i = 0; i < 50; ++i) console.Rebuild();
    // The count is read only after the joins, when no worker can still be adding.
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(console.MessageCount(), 50u);
}

} // namespace
} // namespace korvet
