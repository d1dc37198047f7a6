#pragma once

// A library test with the custom-events engine's neighbours as recording fakes: the remote
// configuration, the SDK bridge and the consent and ad-ratio source, plus a controllable clock.

#include "engine/core/Application.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/time/DateTime.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/support/LibraryTest.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace korvet::testing {

struct FakeFrameworks : ICustomEventLibFrameworks {
    bool ready = true;
    std::vector<std::string> sent;
    std::string failing;   // SendEvent of this name throws
    bool AreFrameworksReady() const override { return ready; }
    bool SendEvent(const std::string& name) override
    {
        if (name == failing) throw std::runtime_error("send failed");
        sent.push_back(name);
        return true;
    }
};

struct FakeProvider : ICustomEventLibDataProvider {
    struct Shared {
        float interstitial = 0, all = 0;
        bool consent = true;
        int throwsLeft = 0;   // IsConsentGiven throws this many times
    };
    std::shared_ptr<Shared> state;
    explicit FakeProvider(std::shared_ptr<Shared> s) : state(std::move(s)) {}
    float InterstitialRatio() const override { return state->interstitial; }
    float AllAdsRatio() const override { return state->all; }
    bool IsConsentGiven() const override
    {
        if (state->throwsLeft > 0) {
            --state->throwsLeft;
            throw std::runtime_error("consent unreadable");
        }
        return state->consent;
    }
};

class CustomEventsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        DateTime::SetClockForTests([this] { return now; });
        EventManager::CreateInstance();
    }
    void TearDown() override
    {
        CustomEventLib::ResetForTests();
        EventManager::ResetForTests();
        LibraryTest::TearDown();
    }

    // The rules document of "custom_events_config" from composed rules in JSON.
    static std::string Rules(const std::string& conditions) { return R"({"custom_events_config":{"Conditions":[)" + conditions + "]}}"; }
    // A rule named `name` that passes once `metric` reaches `min`.
    static std::string AtLeast(const std::string& name, const std::string& metric, double min)
    {
        return R"({"Name":")" + name + R"(","Limit":{"Metric":"Launches","MinValue":-1,"MaxValue":-1},"Conditions":[[{"Metric":")" +
               metric + R"(","MinValue":)" + std::to_string(min) + R"(,"MaxValue":0}]]})";
    }

    // Starts the engine as the start-up does (a new module on each call, the stored record kept).
    CustomEventLib& Start()
    {
        if (CustomEventLib* previous = CustomEventLib::Instance()) {
            engine::Destroy(&previous->GetGameObject());
            RunFrames(1);
            CustomEventLib::ResetForTests();
        }
        CustomEventLib* lib = CustomEventLib::CreateInstance();
        lib->Initialize(&remote, std::make_unique<FakeProvider>(provider), &frameworks, EventManager::Instance());
        return *lib;
    }

    DateTime now = DateTime::Utc(2026, 3, 14, 12, 0, 0);
    RemoteConfigSystemFake remote;
    FakeFrameworks frameworks;
    std::shared_ptr<FakeProvider::Shared> provider = std::make_shared<FakeProvider::Shared>();
};

} // namespace korvet::testing
