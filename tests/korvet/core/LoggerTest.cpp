/*
 * Checks how the logger's static methods turn messages, exceptions and context objects into engine
 * log lines, and how its formatter fills placeholders. The logging tests capture the engine's
 * output and compare level and text; the formatter is tested alone, as it needs no engine.
 */
#include "korvet/core/logging/Logger.h"

#include "EngineTest.h"
#include "LogCapture.h"

#include "engine/core/GameObject.h"

#include <stdexcept>

namespace {

using korvet::Logger;

class LoggerTest : public EngineTest {};

TEST_F(LoggerTest, WritesEachKindAtItsLevelAndForceFormsAreTheSame)
{
    LogCapture capture;
    Logger::Log("info");
    Logger::LogWarning("warn");
    Logger::LogError("bad");
    Logger::ForceLogError("bad");
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_EQ(capture.lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(capture.lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(capture.lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(capture.lines[2].message, capture.lines[3].message);
    EXPECT_EQ(capture.lines[3].level, engine::LogLevel::Error);
}

TEST_F(LoggerTest, ExceptionIsOneErrorEntryNamingItsTypeAndMessage)
{
    LogCapture capture;
    Logger::LogException(std::out_of_range("index 9"));
    // The exception_ptr form serves exceptions carried over from elsewhere, such as another
    // thread, and must still recover the message.
    Logger::LogException(std::make_exception_ptr(std::runtime_error("from a worker")));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
    EXPECT_NE(capture.lines[0].message.find("std::out_of_range"), std::string::npos);
    EXPECT_NE(capture.lines[0].message.find("index 9"), std::string::npos);
    EXPECT_NE(capture.lines[1].message.find("from a worker"), std::string::npos);
}

TEST_F(LoggerTest, ContextObjectIsNamedInTheLine)
{
    LogCapture capture;
    engine::GameObject& board = engine::GameObject::Create("Board");
    Logger::LogWarning("no cards", &board);
    Logger::Log("moved", "FF0000FF", &board);
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(capture.lines[0].message.find("Board"), std::string::npos);
    // The colour is passed without its hash sign, which the logger adds. The object's name stays
    // outside the colour tag.
    EXPECT_EQ(capture.lines[1].message, "[<b>Board</b>]: <color=#FF0000FF>moved</color>");
}

TEST(LoggerFormat, FillsCompositePlaceholders)
{
    struct Case {
        const char* expected;
        std::string actual;
    };
    // Arguments may repeat and come in any order, and doubled braces give literal ones. A
    // placeholder without an argument and an unclosed brace stay as written, without an error. A
    // format suffix is accepted but has no effect: {0:D2} with 7 gives 7, not 07.
    const Case cases[] = {
        {"a 1 b", Logger::Format("a {0} b", 1)},
        {"y x y", Logger::Format("{1} {0} {1}", "x", "y")},
        {"{0} 2.5", Logger::Format("{{0}} {0}", 2.5)},
        {"true {1} {x", Logger::Format("{0} {1} {x", true)},
        {"7", Logger::Format("{0:D2}", 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

} // namespace
