#pragma once

#include <string>
#include <vector>

namespace korvet {

// Per-channel switches of the channel-based log system (the asset "Log/LogSystemConfiguration").
class LogSystemConfiguration {
public:
    static constexpr const char* LOG_CONFIG_DIRECTORY = "Log";
    static constexpr const char* LOG_CONFIG_FILENAME = "LogSystemConfiguration";

    struct LogChannelConfiguration {
        std::string LogChannel; // the channel's class name
        bool Enabled = true;
    };

    // Starts from the given entries and synchronizes them with the program's channels.
    explicit LogSystemConfiguration(std::vector<LogChannelConfiguration> entries = {});

    // One entry per channel of the program, in channel order: kept entries keep their switch,
    // new channels start enabled, entries of channels that no longer exist are dropped.
    void SynchronizeChannelConfigurations();
    const std::vector<LogChannelConfiguration>& GetChannelConfigurations() const { return m_LogChannelConfigurations; }

    // A channel without an entry is enabled. LoggingEnabled is not consulted.
    template <class Channel> bool IsChannelEnabled() const { return IsChannelEnabled(Channel::Name); }
    bool IsChannelEnabled(const std::string& channelName) const;

    bool LoggingEnabled = true;

private:
    std::vector<LogChannelConfiguration> m_LogChannelConfigurations;
};

} // namespace korvet
