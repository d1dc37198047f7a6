// A player who makes moves, switches to another window and whose session is then killed finds
// those moves on the next start: losing focus writes the game with the store.

#include "tests/e2e/PlaySession.h"
#include "tests/e2e/RunProgram.h"

#include "engine/core/Application.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/model/StackModel.h"
#include "korvet/core/data/DataCache.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace solitaire::e2e {
namespace {

namespace fs = std::filesystem;

nlohmann::json StoredGame(const fs::path& dataDir)
{
    std::ifstream in(dataDir / "prefs.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json store = nlohmann::json::parse(text.str(), nullptr, false);
    if (!store.is_object() || !store.contains("Games_Normal")) return nullptr;
    return nlohmann::json::parse(korvet::DataCache::DecodeBase64(store["Games_Normal"].get<std::string>()), nullptr, false);
}

TEST(FocusLoss, MovesMadeBeforeTheFocusWasLostSurviveAKilledSession)
{
    constexpr int Draws = 3;
    const fs::path dataDir = fs::current_path() / "e2e_play" / "focus_then_killed";
    // The session runs in a child process that is killed without any chance to save.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlaySession play("focus_then_killed", {});
        play.Settle();
        for (int i = 0; i < Draws; ++i) {
            play.Tap([] { return PlaySession::StackOnScreen(StackType::Buy); });
            play.Settle();
        }
        play.Then("lose the focus, then die", [] {
            if (!PlaySession::Game() || PlaySession::Game()->GetStack(StackType::Discard).Count() != Draws) ::_exit(3);
            engine::Application::NotifyFocus(false);
            ::raise(SIGKILL);
            return true;
        });
        play.Run();
        ::_exit(4);   // the script ended without reaching the kill
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the session ended on its own with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    const nlohmann::json killed = StoredGame(dataDir);
    ASSERT_TRUE(killed.is_object());
    EXPECT_EQ(killed.at("movesCount"), Draws);
    EXPECT_EQ(killed.at("discard").size(), static_cast<std::size_t>(Draws));

    // The next start restores those moves (and saves them again when it quits).
    const ::e2e::ProgramRun next = ::e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--offscreen", "--frames", "20"});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    const nlohmann::json restarted = StoredGame(dataDir);
    ASSERT_TRUE(restarted.is_object());
    EXPECT_EQ(restarted.at("movesCount"), Draws);
    EXPECT_EQ(restarted.at("moves"), killed.at("moves"));
    EXPECT_EQ(restarted.at("discard"), killed.at("discard"));
}

} // namespace
} // namespace solitaire::e2e
