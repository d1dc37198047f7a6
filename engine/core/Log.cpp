/*
 * Filters log lines by level, stamps them with the local time and sends them to stderr, an
 * optional file and registered sinks. Settings, file and sinks live in one state object guarded by
 * a single mutex. Write formats and outputs the line under that lock, then calls copies of the
 * sinks after releasing it. The Exception overloads turn an exception into an error line and end
 * in Write.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool console = true;
    std::ofstream file;
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    // The last id handed out, so the first sink gets 1. ResetForTests leaves it alone, so an id
    // from before a reset cannot remove a newer sink.
    Log::SinkId lastSink = 0;
};

LogState& State()
{
    // Never destroyed, so destructors that run at exit can still log.
    static LogState& state = *new LogState;
    return state;
}

std::string Timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the current second: a count ending in 45123 gives 123.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // Fills the caller's own struct, unlike localtime, whose result is shared between threads.
    localtime_r(&t, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return text;
}

} // namespace

const char* ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& s = State();
    std::vector<Sink> sinks;
    const std::string text(message);
    {
        std::lock_guard lock(s.mutex);
        // With the minimum at Warning (2), Info (1) stops here before any formatting, while
        // Warning itself passes.
        if (level < s.minimum) return;
        const std::string line = Timestamp() + " [" + ToString(level) + "] " + text + "\n";
        if (s.console) {
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        }
        if (s.file.is_open()) {
            s.file << line;
            s.file.flush();
        }
        sinks.reserve(s.sinks.size());
        // Copied so that a sink can add or remove sinks without deadlocking or upsetting this
        // loop. A sink removed meanwhile by another thread may still get this message.
        for (const auto& entry : s.sinks) sinks.push_back(entry.second);
    }
    for (const Sink& sink : sinks) {
        try {
            sink(level, text);
        } catch (...) {
            // A failing sink must not take the program down, nor log about itself forever.
        }
    }
}

void Log::Exception(std::string_view where, const std::exception& exception)
{
    Write(LogLevel::Error, std::string("exception in ") + std::string(where) + ": " + exception.what());
}

void Log::Exception(std::string_view where, std::exception_ptr exception)
{
    try {
        // Rethrowing is how the type behind the pointer is reached. A null pointer must not be
        // rethrown, so it is logged as "(none)".
        if (exception) std::rethrow_exception(exception);
        Write(LogLevel::Error, std::string("exception in ") + std::string(where) + ": (none)");
    } catch (const std::exception& e) {
        Exception(where, e);
    } catch (...) {
        Write(LogLevel::Error, std::string("exception in ") + std::string(where) + ": not a std::exception");
    }
}

void Log::SetMinimumLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

LogLevel Log::MinimumLevel()
{
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

void Log::SetConsoleEnabled(bool enabled)
{
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

bool Log::OpenFile(const std::filesystem::path& file, bool truncate)
{
    {
        std::lock_guard lock(State().mutex);
        State().file.close();
        // Closing a stream with no open file sets its fail bit; this drops it, along with errors
        // left by the earlier file.
        State().file.clear();
        State().file.open(file, truncate ? std::ios::trunc : std::ios::app);
        if (State().file.is_open()) return true;
    }
    // Logged after the lock is released, because Write takes the same non-recursive mutex. The
    // earlier file is already closed by now.
    Warning("cannot open the log file " + file.string());
    return false;
}

void Log::CloseFile()
{
    std::lock_guard lock(State().mutex);
    State().file.close();
}

Log::SinkId Log::AddSink(Sink sink)
{
    std::lock_guard lock(State().mutex);
    const SinkId id = ++State().lastSink;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(SinkId id)
{
    std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::ResetForTests()
{
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
    State().file.close();
    State().console = true;
    State().minimum = LogLevel::Info;
}

} // namespace engine
