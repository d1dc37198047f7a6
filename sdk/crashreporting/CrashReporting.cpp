/*
 * Keeps breadcrumbs, non-fatal exceptions and the collection flag in process-wide memory, and
 * passes every change but the test reset on to the outbox. One mutex guards all three. The flag is
 * stored for reading back and does not gate recording.
 */
#include "sdk/crashreporting/CrashReporting.h"

#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
std::vector<std::string> breadcrumbs;
std::vector<CrashReporting::NonFatal> nonFatals;
bool collectionEnabled = true;
} // namespace

void CrashReporting::Log(std::string_view breadcrumb)
{
    {
        std::lock_guard lock(mutex);
        breadcrumbs.emplace_back(breadcrumb);
    }
    // Written after the lock is released, so file work does not hold up readers. With several
    // threads logging, the outbox order can therefore differ from the order in memory.
    OutboxLog::Write("crashreporting", "log", {{"message", std::string(breadcrumb)}});
}

void CrashReporting::RecordException(std::string_view type, std::string_view message)
{
    {
        std::lock_guard lock(mutex);
        nonFatals.push_back({std::string(type), std::string(message)});
    }
    OutboxLog::Write("crashreporting", "recordException",
                     {{"type", std::string(type)}, {"message", std::string(message)}});
}

void CrashReporting::SetCollectionEnabled(bool enabled)
{
    {
        std::lock_guard lock(mutex);
        collectionEnabled = enabled;
    }
    OutboxLog::Write("crashreporting", "setCollectionEnabled", {{"enabled", enabled}});
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<std::string> CrashReporting::Breadcrumbs()
{
    std::lock_guard lock(mutex);
    return breadcrumbs;
}

std::vector<CrashReporting::NonFatal> CrashReporting::NonFatals()
{
    std::lock_guard lock(mutex);
    return nonFatals;
}

bool CrashReporting::CollectionEnabled()
{
    std::lock_guard lock(mutex);
    return collectionEnabled;
}

// Restores the starting state in memory; lines already in the outbox stay.
void CrashReporting::ResetForTests()
{
    std::lock_guard lock(mutex);
    breadcrumbs.clear();
    nonFatals.clear();
    collectionEnabled = true;
}

} // namespace sdk
