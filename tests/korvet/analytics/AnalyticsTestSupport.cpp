/*
 * Turns provider calls into text lines that tests can compare, and brings the library's shared
 * static state back to one starting point around each test. SendEvent formats its parameters
 * through Describe and passes the line to Record, which keeps it in the recorder and, when a sink
 * was given, appends it there behind the tag, so several recorders can share one ordered list.
 * StartWithRecorder settles consent first and then builds the pipeline over one new recorder.
 */
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

#include "korvet/customevents/FacebookManager.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/social/Social.h"

#include <stdexcept>

namespace korvet::testing {

void RecordingProvider::Initialize(const std::string& id, const analytics::AnalyticsConfig&)
{
    // Counted before the possible throw, so a start that fails still shows as one call.
    ++initializeCalls;
    userId = id;
    if (throwOnInitialize) {
        status = ModuleStatus::Error;
        throw std::runtime_error("provider start failed");
    }
    status = statusAfterInitialize;
}

void RecordingProvider::Record(const std::string& line)
{
    lines.push_back(line);
    if (shared) shared->push_back(tag + line);
}

void RecordingProvider::SetUserProperty(const std::string& id, const std::string& value)
{
    // Throwing ahead of Record means a refused property leaves no line; in SendEvent the sent
    // count stays unchanged as well.
    if (throwOnSend) throw std::runtime_error("property refused");
    Record("property " + id + "=" + value);
}

void RecordingProvider::SendEvent(const std::string& group, const std::string& eventName,
                                  const std::vector<analytics::Parameter>& parameters)
{
    if (throwOnSend) throw std::runtime_error("event refused");
    Record("event " + group + " " + eventName + (parameters.empty() ? "" : " " + Describe(parameters)));
    ++sent;
}

std::string Describe(const std::vector<analytics::Parameter>& parameters)
{
    std::string text;
    for (const analytics::Parameter& p : parameters) {
        if (!text.empty()) text += ",";
        text += p.Id + "=";
        // The first value present wins, in the order double, long, string; a long 120 gives
        // score=120, a string y gives x="y" with quotes.
        if (p.DoubleValue) text += std::to_string(*p.DoubleValue);
        else if (p.LongValue) text += std::to_string(*p.LongValue);
        else if (p.StringValue) text += "\"" + *p.StringValue + "\"";
        else text += "<null>";
    }
    return text;
}

namespace {
void ResetAnalyticsState()
{
    Analytics::ResetForTests();
    sdk::Analytics::ResetForTests();
    sdk::Social::ResetForTests();
    FacebookManager::ResetForTests();
    ConsentManager::ResetForTests();
    ConsentUtilities::ResetForTests();
    Native::SetCountryCodeSetting(std::nullopt);
    Native::SetPlatform(Native::Platform::Desktop);
}
} // namespace

void AnalyticsTest::SetUp()
{
    LibraryTest::SetUp();
    ResetAnalyticsState();
}

void AnalyticsTest::TearDown()
{
    // Runs before the base class tears down, the reverse of the order in SetUp.
    ResetAnalyticsState();
    LibraryTest::TearDown();
}

void AnalyticsTest::SetConsent(bool given)
{
    Native::SetCountryCodeSetting("US");
    // Reuses an existing module, since table tests come through here once per case without a full
    // reset.
    ConsentManager* consent = ConsentManager::Instance() ? ConsentManager::Instance() : ConsentManager::CreateInstance();
    consent->Initialize();
    if (given) consent->GiveConsent();
    else consent->RemoveConsent();
}

RecordingProvider& AnalyticsTest::StartWithRecorder(bool consent, IRemoteConfigSystem* remote)
{
    SetConsent(consent);
    recorder = std::make_shared<RecordingProvider>();
    Analytics::InitializeWithProviders(remote, {recorder});
    return *recorder;
}

} // namespace korvet::testing
