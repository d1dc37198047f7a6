#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/testing/FramePump.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/time/DateTime.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/time/OnlineTime.h"
#include "korvet/core/threads/ThreadManager.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "sdk/platform/AnalyticsCollection.h"
#include "sdk/platform/DependencyCheck.h"
#include "sdk/platform/InstanceToken.h"

#include <atomic>
#include <random>

namespace korvet::testing {

void ResetLibraryState()
{
    engine::testing::ResetEngine();
    DataCache::ResetForTests();
    ThreadManager::ResetForTests();
    OnlineTime::ResetForTests();
    OnlineTime::SetServiceFactory(nullptr);
    FileCache::SetRootForTests(std::nullopt);
    NetworkReachability::SetForTests(std::nullopt);
    DateTime::SetClockForTests(nullptr);
    sdk::CrashReporting::ResetForTests();
    sdk::Attribution::ResetForTests();
    sdk::AnalyticsCollection::ResetForTests();
    sdk::DependencyCheck::ResetForTests();
    sdk::InstanceToken::ResetForTests();
}

void LibraryTest::SetUp()
{
    ResetLibraryState();
    // Created only after the reset, so that the pump starts on the fresh engine; TearDown destroys
    // it before resetting for the same reason.
    pump.emplace();
}

void LibraryTest::TearDown()
{
    pump.reset();
    ResetLibraryState();
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    std::random_device device;
    // The random number separates processes that run at the same time, the counter separates
    // directories within one process.
    path = std::filesystem::temp_directory_path() /
           ("kv_library_test_" + std::to_string(device()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir()
{
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

LogLines::LogLines()
{
    // The sink holds this object's address, so it has to be removed before the object ends.
    id = engine::Log::AddSink([this](engine::LogLevel, const std::string& message) { lines.push_back(message); });
}

LogLines::~LogLines()
{
    engine::Log::RemoveSink(id);
}

bool LogLines::Contains(const std::string& text) const
{
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

} // namespace korvet::testing
