/*
 * Keeps an on/off switch per log channel and answers lookups by name. The constructor takes the
 * given entries and at once rebuilds them against LogChannel::All, so lookups run on a list that
 * matches the program's channels.
 */
#include "korvet/core/logging/LogSystemConfiguration.h"

#include "korvet/core/logging/LogSystem.h"

#include <algorithm>

namespace korvet {

LogSystemConfiguration::LogSystemConfiguration(std::vector<LogChannelConfiguration> entries)
    : m_LogChannelConfigurations(std::move(entries))
{
    SynchronizeChannelConfigurations();
}

void LogSystemConfiguration::SynchronizeChannelConfigurations()
{
    // Built aside because the lookups below still read the old list. Given only {State, false} and
    // {Old, true}, the result is four enabled entries followed by State disabled, with Old gone.
    // Of duplicate entries the first wins.
    std::vector<LogChannelConfiguration> synchronized;
    for (const char* channel : LogChannel::All) {
        const auto existing = std::find_if(m_LogChannelConfigurations.begin(), m_LogChannelConfigurations.end(),
                                           [&](const LogChannelConfiguration& entry) { return entry.LogChannel == channel; });
        synchronized.push_back(existing != m_LogChannelConfigurations.end() ? *existing
                                                                            : LogChannelConfiguration{channel, true});
    }
    m_LogChannelConfigurations = std::move(synchronized);
}

bool LogSystemConfiguration::IsChannelEnabled(const std::string& channelName) const
{
    const auto entry = std::find_if(m_LogChannelConfigurations.begin(), m_LogChannelConfigurations.end(),
                                    [&](const LogChannelConfiguration& e) { return e.LogChannel == channelName; });
    return entry == m_LogChannelConfigurations.end() || entry->Enabled;
}

} // namespace korvet
