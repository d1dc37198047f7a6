/*
 * Answers a request to check the platform's dependencies with a scripted result. Both forms of the
 * check count the call and copy the script under the mutex, write to the outbox, and then post the
 * continuation to the callback thread after the scripted delay. Script, fault and counters are
 * shared by all callers until ResetForTests.
 */
#include "sdk/platform/DependencyCheck.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
Script dependencyScript;
int dependencyChecks = 0;
bool fault = false;
int logLevel = 0;
} // namespace

void DependencyCheck::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation)
{
    Script script;
    {
        std::lock_guard lock(mutex);
        ++dependencyChecks;
        // Copied so that a later SetScript does not alter an answer already under way.
        script = dependencyScript;
    }
    OutboxLog::Write("platform", "checkAndFixDependencies", nlohmann::json::object());
    // A hanging script or an empty continuation ends here; the call has been counted and recorded
    // all the same.
    if (script.outcome == Outcome::Hang || !continuation) return;
    const DependencyStatus status =
        script.outcome == Outcome::Succeed ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    CallbackThread::Shared().Post([continuation, status] { continuation(status); }, script.delay);
}

void DependencyCheck::CheckAndFixDependenciesTaskAsync(std::function<void(const DependencyTask&)> continuation)
{
    Script script;
    bool faulted = false;
    {
        std::lock_guard lock(mutex);
        ++dependencyChecks;
        script = dependencyScript;
        // Read under the same lock as the script, so that both belong to one moment.
        faulted = fault;
    }
    OutboxLog::Write("platform", "checkAndFixDependencies", nlohmann::json::object());
    if (script.outcome == Outcome::Hang || !continuation) return;
    DependencyTask task;
    task.faulted = faulted;
    if (faulted) task.error = "the dependency check failed to run";
    // Filled in even when the task is faulted, so a continuation has to look at faulted before it
    // trusts the result.
    task.result = script.outcome == Outcome::Succeed ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    CallbackThread::Shared().Post([continuation, task] { continuation(task); }, script.delay);
}

void DependencyCheck::SetFaultForTests(bool faulted)
{
    std::lock_guard lock(mutex);
    fault = faulted;
}

void DependencyCheck::SetLogLevel(int level)
{
    std::lock_guard lock(mutex);
    logLevel = level;
}

void DependencyCheck::SetScript(Script script)
{
    std::lock_guard lock(mutex);
    dependencyScript = script;
}

int DependencyCheck::CheckCount()
{
    std::lock_guard lock(mutex);
    return dependencyChecks;
}

int DependencyCheck::LogLevel()
{
    std::lock_guard lock(mutex);
    return logLevel;
}

void DependencyCheck::ResetForTests()
{
    std::lock_guard lock(mutex);
    dependencyScript = {};
    dependencyChecks = 0;
    fault = false;
    logLevel = 0;
}

} // namespace sdk
