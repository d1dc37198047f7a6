#pragma once

#include "korvet/core/modules/Singleton.h"

#include <fstream>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace korvet {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// Log channels: one empty class per subject, identified by its simple name.
struct LogChannelBase {};
namespace LogChannel {
struct Default : LogChannelBase { static constexpr const char* Name = "Default"; };
struct RemoteConfig : LogChannelBase { static constexpr const char* Name = "RemoteConfig"; };
struct CardOperation : LogChannelBase { static constexpr const char* Name = "CardOperation"; };
struct Serialization : LogChannelBase { static constexpr const char* Name = "Serialization"; };
struct State : LogChannelBase { static constexpr const char* Name = "State"; };

// Every channel of the program, in declaration order.
inline constexpr const char* All[] = {Default::Name, RemoteConfig::Name, CardOperation::Name, Serialization::Name,
                                      State::Name};
} // namespace LogChannel

// A sink of the channel-based log system.
class LogListener {
public:
    virtual ~LogListener() = default;
    template <class Channel> void LogMessage(LogLevel lvl, std::string_view msg, const engine::Object* context = nullptr)
    {
        LogChannelMessage(Channel::Name, lvl, msg, context);
    }
    virtual void LogChannelMessage(std::string_view channel, LogLevel lvl, std::string_view msg,
                                   const engine::Object* context) = 0;
};

// Writes "[I]|[W]|[E]" + "[" + channel + "] " + message lines to a file it creates (replacing an
// old one) and keeps open; every line is flushed.
class TextFileLogListener : public LogListener {
public:
    TextFileLogListener(const std::string& directoryPath, const std::string& logFileName);
    void LogChannelMessage(std::string_view channel, LogLevel lvl, std::string_view msg,
                           const engine::Object* context) override;
    const std::string& FilePath() const { return m_FilePath; }

private:
    std::ofstream m_Writer;
    std::string m_FilePath;
};

// Builds the channel tag and writes nothing.
class ConsoleLogListener : public LogListener {
public:
    void LogChannelMessage(std::string_view channel, LogLevel lvl, std::string_view msg,
                           const engine::Object* context) override;
};

// The channel-based log system. It is switched off: its entry points do nothing and it creates no
// listeners; Logger is the log in use.
class LogSystem : public Singleton<LogSystem> {
public:
    static constexpr const char* DEFAULT_LOG_FILE_NAME = "log.txt";
    static constexpr bool Enabled = false;

    void Initialize(std::string_view logDirectoryName) { (void)logDirectoryName; }
    template <class Channel> void LogMessage(LogLevel lvl, std::string_view msg, const engine::Object* context = nullptr)
    {
        (void)lvl, (void)msg, (void)context;
    }
};

// Channel logging on texts; switched off with the log system.
struct LogStringExtensions {
    template <class Channel> static void LogInfo(std::string_view text, const engine::Object* context = nullptr) { (void)text, (void)context; }
    template <class Channel> static void LogWarning(std::string_view text, const engine::Object* context = nullptr) { (void)text, (void)context; }
    template <class Channel> static void LogError(std::string_view text, const engine::Object* context = nullptr) { (void)text, (void)context; }
};

} // namespace korvet
