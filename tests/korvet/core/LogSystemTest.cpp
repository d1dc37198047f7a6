/*
 * Covers two parts of logging: the per-channel switches and the listener that writes messages to a
 * text file. The configuration brings whatever entries it is given into line with the known
 * channels, and the listener turns level and channel into tags before each message.
 */
#include "korvet/core/logging/LogSystem.h"
#include "korvet/core/logging/LogSystemConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using korvet::LogSystemConfiguration;
using Entry = LogSystemConfiguration::LogChannelConfiguration;

TEST(LogSystemConfiguration, SynchronizingKeepsSwitchesDropsRemovedChannelsAndEnablesNewOnes)
{
    LogSystemConfiguration config({{"Removed", false}, {"State", false}, {"Default", true}});
    const auto& entries = config.GetChannelConfigurations();
    // State and Default keep their entries, Removed is dropped, and the other three channels are
    // added. The order is the fixed one listed below, not that of the input. Stopping here on a
    // wrong size keeps the loop within expectedOrder.
    ASSERT_EQ(entries.size(), 5u);
    const char* expectedOrder[] = {"Default", "RemoteConfig", "CardOperation", "Serialization", "State"};
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].LogChannel, expectedOrder[i]);

    EXPECT_FALSE(config.IsChannelEnabled<korvet::LogChannel::State>());
    EXPECT_TRUE(config.IsChannelEnabled<korvet::LogChannel::RemoteConfig>());
    EXPECT_TRUE(config.IsChannelEnabled("Removed")); // no entry means enabled
}

TEST(TextFileLogListener, WritesOneTaggedLinePerMessageReplacingAnOldFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kv-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // Existing content shows that the listener starts the file afresh instead of appending.
    std::ofstream(dir / "log.txt") << "old content\n";
    {
        // The inner block destroys the listener before the file is read, so the check does not
        // depend on each line being flushed as it is written.
        korvet::TextFileLogListener listener(dir.string(), korvet::LogSystem::DEFAULT_LOG_FILE_NAME);
        listener.LogMessage<korvet::LogChannel::CardOperation>(korvet::LogLevel::Info, "moved");
        listener.LogMessage<korvet::LogChannel::State>(korvet::LogLevel::Warning, "late");
        listener.LogMessage<korvet::LogChannel::Default>(korvet::LogLevel::Error, "broken");
    }
    std::ifstream in(dir / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[I][CardOperation] moved\n[W][State] late\n[E][Default] broken\n");
    std::filesystem::remove_all(dir);
}

} // namespace
