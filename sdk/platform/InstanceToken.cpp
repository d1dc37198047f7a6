#include "sdk/platform/InstanceToken.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
Script tokenScript;
int tokenRequests = 0;
} // namespace

void InstanceToken::GetTokenAsync(std::function<void(bool, const std::string&)> continuation)
{
    Script script;
    {
        std::lock_guard lock(mutex);
        ++tokenRequests;
        script = tokenScript;
    }
    OutboxLog::Write("platform", "getAppInstanceId", nlohmann::json::object());
    if (script.outcome == Outcome::Hang || !continuation) return;
    const bool ok = script.outcome == Outcome::Succeed;
    CallbackThread::Shared().Post([continuation, ok] { continuation(ok, ok ? StandInToken : ""); }, script.delay);
}

void InstanceToken::SetScript(Script script)
{
    std::lock_guard lock(mutex);
    tokenScript = script;
}

int InstanceToken::RequestCount()
{
    std::lock_guard lock(mutex);
    return tokenRequests;
}

void InstanceToken::ResetForTests()
{
    std::lock_guard lock(mutex);
    tokenScript = {};
    tokenRequests = 0;
}

} // namespace sdk
