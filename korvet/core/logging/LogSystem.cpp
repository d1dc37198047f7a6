/*
 * Writes channel log messages to a text file as tagged lines, and gives the console listener a
 * body without output. The constructor opens the file, and every message then goes through that
 * same stream.
 */
#include "korvet/core/logging/LogSystem.h"

#include <filesystem>

namespace korvet {

namespace {

const char* LevelTag(LogLevel lvl)
{
    switch (lvl) {
    case LogLevel::Info: return "[I]";
    case LogLevel::Warning: return "[W]";
    case LogLevel::Error: return "[E]";
    }
    return "[I]";
}

} // namespace

TextFileLogListener::TextFileLogListener(const std::string& directoryPath, const std::string& logFileName)
    : m_FilePath((std::filesystem::path(directoryPath) / logFileName).string())
{
    // Opened here rather than in the initializer list: m_Writer is declared before m_FilePath, so
    // it is constructed while the path does not exist yet.
    m_Writer.open(m_FilePath, std::ios::out | std::ios::trunc);
}

void TextFileLogListener::LogChannelMessage(std::string_view channel, LogLevel lvl, std::string_view msg,
                                            const engine::Object* context)
{
    (void)context;
    m_Writer << LevelTag(lvl) << '[' << channel << "] " << msg << '\n';
    m_Writer.flush();
}

void ConsoleLogListener::LogChannelMessage(std::string_view channel, LogLevel lvl, std::string_view msg,
                                           const engine::Object* context)
{
    // The console listener names the channel and writes nothing.
    (void)channel, (void)lvl, (void)msg, (void)context;
}

} // namespace korvet
