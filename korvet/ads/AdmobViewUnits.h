#pragma once

// The two view-ad units: AdmobBanner drives the footer banner, AdmobMrec the medium rectangle.
// Each keeps one SDK view through its client, reloads it on a refresh timer while it is visible
// and on a retry timer after a failed load, shows and hides it for the placement wrappers, and
// turns the SDK's events into impressions (one per shown, loaded advert), clicks and revenue.
// Load results arrive on the SDK's delivery thread; everything that reaches the event hub or the
// reports runs on the main thread. Create units with Create (they load at once).

#include "korvet/ads/AdClients.h"
#include "korvet/ads/AdTimer.h"
#include "korvet/ads/AdUnits.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace korvet {

// What the two units share; the kind-specific parts are the hooks below.
template <class Interface>
class AdmobViewUnit : public Interface, public std::enable_shared_from_this<AdmobViewUnit<Interface>> {
public:
    ~AdmobViewUnit() override;

    std::string AdUnitId() const override { return _client ? _client->AdUnitId() : std::string(); }
    bool IsLoaded() const override { return isLoaded.load(); }
    engine::Vector2 AdSizeInPixels() const override;
    engine::Vector2 AdSizeInDp() const override;
    void PauseTimers() override;
    void ResumeTimers() override;
    bool CurrentlyVisible() const override { return currentlyVisible; }
    std::optional<std::string> LatestAdResponseInfo() const override;
    bool SetVisibility(bool setToVisible) override;

protected:
    AdmobViewUnit(std::shared_ptr<IAdmobViewClient> client, float refreshTimeInSeconds, float tryAgainTimeInSeconds);
    void SetUp();                  // subscriptions, timers, the first load, hidden, refresh started

    void DestroyUnit(bool unsubscribeFirst);
    bool Destroyed() const { return destroyed.load(); }

    // ---- Kind-specific ---------------------------------------------------------------------------
    virtual void SendImpression() = 0;   // main thread
    virtual void SendClick() = 0;        // main thread
    virtual const char* PaidType() const = 0;
    virtual int PaidCount() const = 0;   // main thread

    std::shared_ptr<IAdmobViewClient> _client;
    float _refreshTimeInSeconds;
    float _tryAgainTimeInSeconds;

private:
    void LoadAd();
    void HandleLoaded();
    void HandleFailed();
    void HandleOpening();
    void HandlePaid(std::int64_t value, const std::string& currency);
    void QueueImpressionIfDue();
    void Unsubscribe();

    std::unique_ptr<AdTimer> _refreshTimer;
    std::unique_ptr<AdTimer> _tryAgainTimer;
    std::atomic<bool> currentlyVisible{false};
    std::atomic<bool> isLoaded{false};
    std::atomic<bool> destroyed{false};
    std::mutex impressionMutex;
    std::uint64_t loadedAdverts = 0;       // successful loads so far
    std::uint64_t countedAdvert = 0;       // the advert whose impression was counted
    ClientEvent<>::Token loadedToken = 0, openingToken = 0;
    ClientEvent<std::string>::Token failedToken = 0;
    ClientEvent<std::int64_t, std::string>::Token paidToken = 0;
};

class AdmobBanner : public AdmobViewUnit<IBannerUnit> {
public:
    static constexpr float DEFAULT_REFRESH_TIME_IN_SECONDS = 20.0f;
    static constexpr float DEFAULT_TRY_AGAIN_TIME_IN_SECONDS = 10.0f;

    static std::shared_ptr<AdmobBanner> Create(std::shared_ptr<IAdmobBannerClient> client, float refreshTimeInSeconds,
                                               float tryAgainTimeInSeconds);

    void DestroyAdUnit() override { DestroyUnit(false); }
    void SetPositionToTop() override;
    void SetPositionToBottom() override;

    AdmobBanner(std::shared_ptr<IAdmobBannerClient> client, float refreshTimeInSeconds, float tryAgainTimeInSeconds);

private:
    void SendImpression() override;
    void SendClick() override;
    const char* PaidType() const override { return "banner"; }
    int PaidCount() const override;
    std::shared_ptr<IAdmobBannerClient> bannerClient;
};

class AdmobMrec : public AdmobViewUnit<IMrecUnit> {
public:
    static constexpr float DEFAULT_TRY_AGAIN_TIME_IN_SECONDS = 10.0f;
    static constexpr float MINIMUM_REFRESH_TIME_IN_SECONDS = 60.0f;   // the default, not a floor

    static std::shared_ptr<AdmobMrec> Create(std::shared_ptr<IAdmobMrecClient> client, float refreshTimeInSeconds,
                                             float tryAgainTimeInSeconds);

    void DestroyAdUnit() override { DestroyUnit(true); }
    void SetPosition(int x, int y, bool shouldTransposePivotOnTopLeft) override;
    void SetPositionBasedOnPercentage(float horizontalPercentageFromLeft, float verticalPercentageFromTop) override;
    bool ShowMediumRectWithPercentageOfScreen(float horizontalPercentage, float verticalPercentage);

    AdmobMrec(std::shared_ptr<IAdmobMrecClient> client, float refreshTimeInSeconds, float tryAgainTimeInSeconds);

private:
    void SendImpression() override;
    void SendClick() override;
    const char* PaidType() const override { return "medium_rect"; }
    int PaidCount() const override;
    std::shared_ptr<IAdmobMrecClient> mrecClient;
};

} // namespace korvet
