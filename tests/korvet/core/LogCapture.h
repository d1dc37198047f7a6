/*
 * Records engine log lines for tests, registering a sink on construction and removing it on
 * destruction, so only messages logged in between are kept.
 */
#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

// Collects the engine's log lines while alive.
class LogCapture {
public:
    LogCapture()
    {
        id = engine::Log::AddSink([this](engine::LogLevel level, const std::string& message) {
            lines.push_back({level, message});
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id); }
    // The sink holds this pointer and the id may be removed only once, so a copy would neither
    // receive lines nor own the registration.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string message;
    };
    std::vector<Line> lines;

    int Count(engine::LogLevel level) const
    {
        int n = 0;
        for (const Line& line : lines) n += line.level == level ? 1 : 0;
        return n;
    }
    bool Contains(const std::string& text) const
    {
        for (const Line& line : lines)
            if (line.message.find(text) != std::string::npos) return true;
        return false;
    }

private:
    engine::Log::SinkId id = 0;
};
