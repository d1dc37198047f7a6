#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The process-wide log sink. Writes each line to the console (stderr), to an optional log file and
// to any added sinks. Safe to call from any thread; sinks are called outside the lock, in the
// calling thread, so a sink may log again.
class Log {
public:
    using Sink = std::function<void(LogLevel level, const std::string& message)>;
    using SinkId = std::uint64_t;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // Logs an exception caught at `where` as an error with its what() text.
    static void Exception(std::string_view where, const std::exception& exception);
    static void Exception(std::string_view where, std::exception_ptr exception);

    // Runs f; an exception is logged against `where` and swallowed. False when f threw.
    // This is the exception barrier around callbacks, handlers and routine steps.
    template <class F>
    static bool Guarded(std::string_view where, F&& f) noexcept
    {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            Exception(where, e);
        } catch (...) {
            Exception(where, std::current_exception());
        }
        return false;
    }

    static void SetMinimumLevel(LogLevel level);      // lines below it are dropped (default Info)
    static LogLevel MinimumLevel();
    static void SetConsoleEnabled(bool enabled);      // default on
    // Also writes to `file` (appending, or emptying it first); false (and logged) when it cannot.
    static bool OpenFile(const std::filesystem::path& file, bool truncate = false);
    static void CloseFile();

    static SinkId AddSink(Sink sink);                 // receives every line at or above the minimum level
    static void RemoveSink(SinkId id);

    static void ResetForTests();                      // no sinks, no file, console on, level Info
};

const char* ToString(LogLevel level);

} // namespace engine
