/*
 * Tests of the log: the level filter, writing from many threads, and sinks that throw or log
 * themselves. The log's state is global, so the fixture resets it before and after each test; this
 * also drops sinks that refer to a test's local variables. Each test adds its sinks first and then
 * checks what reached them or the file.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::ResetForTests();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override { Log::ResetForTests(); }
};

} // namespace

TEST_F(LogTest, DropsLinesBelowTheMinimumLevel)
{
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::AddSink([&](LogLevel level, const std::string& m) { lines.emplace_back(level, m); });
    // Dropped before any minimum is set, so the level after a reset lies above Debug.
    Log::Debug("hidden");
    Log::Info("shown");
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("hidden too");
    Log::Error("an error");
    EXPECT_EQ(lines, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "shown"}, {LogLevel::Error, "an error"}}));
}

TEST_F(LogTest, ManyThreadsWriteWholeLinesToTheFile)
{
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / ("engine_log_test_" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(Log::OpenFile(file, true));
    std::atomic<int> sunk{0};
    Log::AddSink([&](LogLevel, const std::string&) { ++sunk; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();
    // All writers are joined by now; closing comes before reading so that no line is left in a
    // buffer.
    Log::CloseFile();

    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
        EXPECT_NE(line.find("[info] thread "), std::string::npos) << line;
    }
    // 8 threads with 200 lines each give 1600. Torn or merged lines would change this count or
    // lose the prefix.
    EXPECT_EQ(count, 1600);
    EXPECT_EQ(sunk.load(), 1600);
}

TEST_F(LogTest, ASinkMayLogAgainAndAThrowingSinkIsIgnored)
{
    int nested = 0;
    Log::AddSink([](LogLevel, const std::string&) { throw std::runtime_error("sink failed"); });
    Log::AddSink([&](LogLevel, const std::string& m) {
        // Only "outer" logs again, so the recursion ends after one level. The inner call raises
        // nested to 1 and the outer one to 2, which also shows that no lock blocks a sink that
        // logs.
        if (m == "outer") Log::Info("inner");
        ++nested;
    });
    Log::Info("outer");
    EXPECT_EQ(nested, 2);
}
