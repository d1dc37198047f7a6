/*
 * These doubles keep their state in public fields: a test sets the fields that steer an answer,
 * calls the code under test, and reads back what was recorded. Nothing here runs on a timer. An
 * advert closes when the test says so, through Close or through the stored rewarded callbacks.
 */
#pragma once

// Test doubles of the ads module's tests: recording banner, interstitial and rewarded units, the
// usage metrics, the VIP module and the tracking-permission gate, and the app configuration with
// the scripted unit ids.

#include "korvet/ads/AdUnits.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/customevents/ICustomEventLib.h"

#include <functional>
#include <string>
#include <vector>

namespace korvet::testing {

// A footer or medium-rectangle unit that records what it was asked.
class FakeBannerUnit : public IBannerUnit, public IMrecUnit {
public:
    std::string AdUnitId() const override { return "fake/banner"; }
    bool IsLoaded() const override { return loaded; }
    void DestroyAdUnit() override {}
    // Pixels and dp give the same size, as if the scale were 1.
    engine::Vector2 AdSizeInPixels() const override { return size; }
    engine::Vector2 AdSizeInDp() const override { return size; }
    void PauseTimers() override { ++pauses; }
    void ResumeTimers() override { ++resumes; }
    bool CurrentlyVisible() const override { return visible; }
    std::optional<std::string> LatestAdResponseInfo() const override { return std::nullopt; }
    void SetPositionToTop() override {}
    void SetPositionToBottom() override {}
    bool SetVisibility(bool state) override
    {
        // Returns true for a change alone, as the real units do: from hidden, true gives true and
        // a second true gives false. With empty set it refuses everything, like EmptyBanner.
        if (empty || state == visible) return false;
        visible = state;
        return true;
    }
    // Stores the raw arguments and does not centre anything; the flag is kept for the test to
    // check.
    void SetPosition(int px, int py, bool transposed) override
    {
        x = px;
        y = py;
        centred = transposed;
        ++moves;
    }
    void SetPositionBasedOnPercentage(float, float) override {}

    bool loaded = true, visible = false, empty = false, centred = false;
    int pauses = 0, resumes = 0, moves = 0, x = -1, y = -1;
    engine::Vector2 size{300.0f, 250.0f};
};

class FakeInterstitialUnit : public IInterstitialUnit {
public:
    std::string AdUnitId() const override { return "fake/interstitial"; }
    bool IsLoaded() const override { return loaded; }
    void DestroyAdUnit() override {}
    std::optional<std::string> LatestAdResponseInfo() const override { return std::nullopt; }
    // Showing does not use up the advert: loaded stays true, and a second Show replaces the stored
    // callback.
    bool Show(std::function<void()> onClose) override
    {
        if (!loaded) return false;
        ++shows;
        close = std::move(onClose);
        return true;
    }
    void Close()
    {
        // The callback is taken out and the field cleared before it is called. A callback that
        // shows the next advert can then store a new one without losing it, and a second Close
        // does nothing.
        auto action = std::move(close);
        close = nullptr;
        if (action) action();
    }
    bool loaded = true;
    int shows = 0;
    std::function<void()> close;
};

class FakeRewardedUnit : public IRewardedUnit {
public:
    std::string AdUnitId() const override { return "fake/rewarded"; }
    bool IsLoaded() const override { return loaded; }
    void DestroyAdUnit() override {}
    std::optional<std::string> MediationAdapterClassName() const override { return std::nullopt; }
    bool Show(RewardedAdCallbacks rewardedAdCallbacks) override
    {
        // With loaded set, Show keeps the callbacks and waits for the test. With just fast set, it
        // also asks for the fast advert before returning. With neither, it returns false and keeps
        // nothing.
        if (!loaded && !fast) return false;
        callbacks = std::move(rewardedAdCallbacks);
        if (!loaded && callbacks.OnFastAdRequested) callbacks.OnFastAdRequested();
        return true;
    }
    bool loaded = true, fast = false;
    RewardedAdCallbacks callbacks;
};

// Days, launches and games can be set; the other figures stay at zero.
struct FakeCustomEvents : ICustomEventLib {
    int NumDaysSinceInstallation() const override { return days; }
    std::int64_t TotalDailySessions() const override { return 0; }
    std::int64_t TotalMinutesPlayed() const override { return 0; }
    std::int64_t NumSessionsPlayedSinceInstallation() const override { return launches; }
    std::int64_t TotalStartGame() const override { return games; }
    std::int64_t TotalEndGame() const override { return 0; }
    float InterstitialRatio() const override { return 0.0f; }
    float AllAdsRatio() const override { return 0.0f; }
    int days = 0;
    std::int64_t launches = 0, games = 0;
};

struct FakeGate : IModuleStatus {
    ModuleStatus Status() const override { return status; }
    // Ready by default, so the gate holds nothing up unless a test changes it.
    ModuleStatus status = ModuleStatus::Ready;
};

// The Android configuration with the scripted ids of the ad tests.
AppDeclinationAndroid TestAndroidDeclination(bool fastRewarded = false, bool showFooter = true);

} // namespace korvet::testing
