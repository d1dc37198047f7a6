#pragma once

// The analytics tests' fixture: a reset library with the pipeline disposed, a consent module whose
// consent the test chooses, and recording providers.

#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/IProvider.h"
#include "tests/korvet/support/LibraryTest.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace korvet::testing {

// Records what it is handed, in order: "event <group> <name> <id>=<value>,..." and
// "property <id>=<value>"; can throw on every event or property, and be held in a status.
class RecordingProvider : public analytics::IProvider {
public:
    explicit RecordingProvider(std::vector<std::string>* sink = nullptr, std::string tag = "") : shared(sink), tag(std::move(tag)) {}

    void Initialize(const std::string& userId, const analytics::AnalyticsConfig&) override;
    ModuleStatus Status() const override { return status.load(); }
    void SetUserProperty(const std::string& id, const std::string& value) override;
    void SendEvent(const std::string& group, const std::string& eventName, const std::vector<analytics::Parameter>& parameters) override;
    int EventsSentCount() const override { return sent; }
    std::string ClassName() const override { return "RecordingProvider"; }

    std::vector<std::string> lines;
    std::atomic<ModuleStatus> status{ModuleStatus::WaitingInitialization};
    ModuleStatus statusAfterInitialize = ModuleStatus::Ready;
    bool throwOnInitialize = false;
    bool throwOnSend = false;
    int initializeCalls = 0;
    std::string userId;

private:
    void Record(const std::string& line);
    std::vector<std::string>* shared;
    std::string tag;
    int sent = 0;
};

// One line for an event's parameters: "id=value" joined by ",", texts as given, null as "<null>".
std::string Describe(const std::vector<analytics::Parameter>& parameters);

class AnalyticsTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A consent module (US rules: consent given at once) that then keeps or withdraws consent.
    static void SetConsent(bool given);
    // The pipeline over one recording provider; consent as given.
    RecordingProvider& StartWithRecorder(bool consent = true, IRemoteConfigSystem* remote = nullptr);
    std::shared_ptr<RecordingProvider> recorder;
};

} // namespace korvet::testing
