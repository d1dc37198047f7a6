#include "sdk/attribution/Attribution.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
Attribution::Receiver receiver;
Script script;
std::vector<std::string> calls;
bool initialized = false;
bool started = false;
bool stopped = false;
bool conversionSent = false;

// Sends the conversion data once the SDK runs (started and not stopped). Caller holds the lock.
void MaybeSendConversion()
{
    if (!initialized || !started || stopped || conversionSent || !receiver) return;
    if (script.outcome == Outcome::Hang) return;
    conversionSent = true;
    const bool ok = script.outcome == Outcome::Succeed;
    Attribution::Receiver target = receiver;
    CallbackThread::Shared().Post(
        [target, ok] {
            if (ok) target("onConversionDataSuccess", R"({"af_status":"Organic","is_first_launch":true})");
            else target("onConversionDataFail", "attribution stand-in: no conversion data");
        },
        script.delay);
}
} // namespace

void Attribution::InitSdk(const std::string& devKey, const std::string& appId, Receiver r)
{
    {
        std::lock_guard lock(mutex);
        receiver = std::move(r);
        initialized = true;
        calls.push_back("init");
    }
    OutboxLog::Write("attribution", "initSDK", {{"devKey", devKey}, {"appId", appId}});
}

void Attribution::StartSdk()
{
    {
        std::lock_guard lock(mutex);
        started = true;
        calls.push_back("start");
        MaybeSendConversion();
    }
    OutboxLog::Write("attribution", "startSDK", nlohmann::json::object());
}

void Attribution::StopSdk(bool isStopped)
{
    {
        std::lock_guard lock(mutex);
        stopped = isStopped;
        calls.push_back(isStopped ? "stop:true" : "stop:false");
        MaybeSendConversion();
    }
    OutboxLog::Write("attribution", "stopSDK", {{"isStopped", isStopped}});
}

bool Attribution::IsSdkStopped()
{
    std::lock_guard lock(mutex);
    return stopped;
}

void Attribution::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values)
{
    {
        std::lock_guard lock(mutex);
        if (!initialized || !started || stopped) return;
        calls.push_back("event:" + eventName);
    }
    OutboxLog::Write("attribution", "sendEvent", {{"eventName", eventName}, {"eventValues", values}});
}

void Attribution::SetScript(Script s)
{
    std::lock_guard lock(mutex);
    script = s;
}

std::vector<std::string> Attribution::Calls()
{
    std::lock_guard lock(mutex);
    return calls;
}

bool Attribution::ConversionSent()
{
    std::lock_guard lock(mutex);
    return conversionSent;
}

void Attribution::ResetForTests()
{
    std::lock_guard lock(mutex);
    receiver = nullptr;
    script = {};
    calls.clear();
    initialized = started = stopped = conversionSent = false;
}

} // namespace sdk
