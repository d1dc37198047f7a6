/*
 * Keeps one process-wide SDK state behind a mutex: initialised, then started, and possibly stopped
 * and resumed. Starting and changing the stopped flag both check whether the single conversion
 * callback is due, while initialising does not, so it has to come before the start for the data to
 * go out then. Events, impressions and clicks are dropped unless the SDK is initialised, started
 * and not stopped. Calls are noted under the lock and written to the outbox after it is released,
 * and receivers are reached through the shared callback thread.
 */
#include "sdk/attribution/Attribution.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

#include <filesystem>
#include <fstream>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <optional>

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
std::optional<std::string> conversionOverride;
std::optional<bool> firstLaunch;   // decided once per process
std::string failingEvent;
std::string ownAppId;
std::string storeAddress = "https://example.com/store/details";
std::optional<std::string> storeReferrer;

// The first run of a data directory leaves a marker there; without a data directory every run
// counts as the first.
bool IsFirstLaunch()
{
    // The first answer is cached because finding it out creates the marker; a second look in the
    // same process would find that file and answer false.
    if (firstLaunch) return *firstLaunch;
    const std::filesystem::path& root = engine::Application::PersistentDataPath();
    if (root.empty()) return *(firstLaunch = true);
    const std::filesystem::path marker = root / "attribution-installed";
    std::error_code error;
    // With an error_code, exists() returns false instead of throwing, so a path that can't be
    // examined counts as a first launch.
    firstLaunch = !std::filesystem::exists(marker, error);
    if (*firstLaunch) std::ofstream(marker) << "1\n";
    return *firstLaunch;
}

std::string ConversionJson()
{
    if (conversionOverride) return *conversionOverride;
    return nlohmann::json{{"af_status", "Organic"}, {"is_first_launch", IsFirstLaunch()}}.dump();
}

// Reads the three flags without locking, so the caller holds the mutex.
bool Running() { return initialized && started && !stopped; }

// Percent-encodes text for a query value, keeping letters, digits and - _ . ~ as they are.
std::string Escape(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned because isalnum is undefined for negative values and the shift
    // below needs an index from 0 to 15. For '&' (0x26) the digits are hex[2] and hex[6], giving
    // "%26".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Sends the conversion data once the SDK runs (started and not stopped). Caller holds the lock.
void MaybeSendConversion()
{
    if (!initialized || !started || stopped || conversionSent || !receiver) return;
    // Returns before the sent flag is set, so after a new script a later start or stop call can
    // still deliver the data.
    if (script.outcome == Outcome::Hang) return;
    // Set when the callback is queued, not when it runs, so repeated starts can't queue a second
    // one.
    conversionSent = true;
    const bool ok = script.outcome == Outcome::Succeed;
    // The task carries its own copy of the receiver, since the shared one may be replaced or
    // cleared before the delay ends.
    Attribution::Receiver target = receiver;
    // Built even when the script asks for failure, so unless an override is set the first-run
    // marker is written in that case too.
    const std::string conversion = ConversionJson();
    CallbackThread::Shared().Post(
        [target, ok, conversion] {
            if (ok) target("onConversionDataSuccess", conversion);
            else target("onConversionDataFail", "attribution stand-in: no conversion data");
        },
        script.delay);
}
} // namespace

void Attribution::SetStorePage(std::string address, std::string referrer)
{
    std::lock_guard lock(mutex);
    storeAddress = std::move(address);
    storeReferrer = std::move(referrer);
}

void Attribution::InitSdk(const std::string& devKey, const std::string& appId, Receiver r)
{
    {
        std::lock_guard lock(mutex);
        receiver = std::move(r);
        ownAppId = appId;
        initialized = true;
        calls.push_back("init");
    }
    // The developer key is a credential: the record says only whether one was given.
    OutboxLog::Write("attribution", "initSDK", {{"hasDevKey", !devKey.empty()}, {"appId", appId}});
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
        // Clearing the flag after a start made while stopped is what releases the held-back
        // conversion data.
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
        // Checked after the running test, so a stopped SDK ignores the event instead of throwing.
        // The throw precedes the record, so a refused event appears neither in the calls nor in
        // the outbox. The name stays armed until it is changed or reset.
        if (!failingEvent.empty() && eventName == failingEvent) throw std::runtime_error("attribution stand-in: " + eventName + " refused");
        calls.push_back("event:" + eventName);
    }
    OutboxLog::Write("attribution", "sendEvent", {{"eventName", eventName}, {"eventValues", values}});
}

void Attribution::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                               const std::map<std::string, std::string>& parameters)
{
    {
        std::lock_guard lock(mutex);
        if (!Running()) return;
        calls.push_back("impression:" + appId + ":" + campaign);
    }
    OutboxLog::Write("attribution", "recordCrossPromoteImpression",
                     {{"appId", appId}, {"campaign", campaign}, {"parameters", parameters}});
}

void Attribution::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                        const std::map<std::string, std::string>& parameters, Receiver linkReceiver)
{
    {
        std::lock_guard lock(mutex);
        // Returning here also means the link receiver isn't called, so a caller can't count on an
        // answer.
        if (!Running()) return;
        calls.push_back("click:" + appId + ":" + campaign);
    }
    OutboxLog::Write("attribution", "attributeAndOpenStore",
                     {{"appId", appId}, {"campaign", campaign}, {"parameters", parameters}});
    if (!linkReceiver) return;
    std::string link;
    {
        std::lock_guard lock(mutex);
        // The app id given at initialisation is used only while no store page was set; a referrer
        // set to an empty text stays empty. App id "a b" with referrer "c" ends the link in
        // "?id=a%20b&referrer=c".
        link = storeAddress + "?id=" + Escape(appId) + "&referrer=" + Escape(storeReferrer.value_or(ownAppId));
    }
    CallbackThread::Shared().Post([linkReceiver, link] { linkReceiver("onOpenStoreLinkGenerated", link); });
}

void Attribution::SetFailingEventForTests(std::string eventName)
{
    std::lock_guard lock(mutex);
    failingEvent = std::move(eventName);
}

void Attribution::SetConversionDataForTests(std::string json)
{
    std::lock_guard lock(mutex);
    conversionOverride = std::move(json);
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
    // Callbacks already queued hold their own copies and are not cancelled here. The marker file
    // also stays on disk, so the next conversion in the same data directory reports
    // is_first_launch as false.
    std::lock_guard lock(mutex);
    receiver = nullptr;
    script = {};
    calls.clear();
    initialized = started = stopped = conversionSent = false;
    conversionOverride.reset();
    failingEvent.clear();
    firstLaunch.reset();
    ownAppId.clear();
    storeAddress = "https://example.com/store/details";
    storeReferrer.reset();
}

} // namespace sdk
