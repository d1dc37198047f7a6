#pragma once

// The Android ad clients over the simulated ads SDK: a banner view, a medium-rectangle view, an
// interstitial and a rewarded ad, each wrapping one SDK object. Banner (and interstitial) requests
// after the first ask Amazon for a bid first; a bid that does not answer within five seconds is
// given up and the request goes out without it. Operations are main thread.

#include "korvet/ads/AdClients.h"

#include <memory>
#include <string>

namespace sdk::ads {
class AmazonRequest;
class BannerView;
class FullScreenAd;
} // namespace sdk::ads

namespace korvet {

// Loads an SDK ad object through an Amazon bid: with the bid's extras on a bid, with the extras
// and no bid on a refusal, plainly when no answer came within the time-out. Main thread.
class AmazonBidLoader {
public:
    static constexpr float BidTimeoutSeconds = 5.0f;
    using Load = std::function<void(std::map<std::string, std::string> extras)>;

    // Starts a request; `load` runs once, on the main thread, unless `events` is destroyed first.
    void Request(std::shared_ptr<sdk::ads::AmazonRequest> request, const std::shared_ptr<ClientEvents>& events, Load load);
    void Cancel();   // destroys the current request's fetch manager

private:
    std::shared_ptr<sdk::ads::AmazonRequest> current;
};

class AdmobBannerClient : public ViewClientEvents<IAdmobBannerClient> {
public:
    AdmobBannerClient(std::string adUnitId, std::string amazonBannerId);
    ~AdmobBannerClient() override;

    std::string AdUnitId() const override { return adUnitId; }
    void PutBannerOnTop() override;
    void PutBannerOnBottom() override;
    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    float GetHeightInPixels() const override;
    float GetWidthInPixels() const override;
    std::optional<std::string> GetMediationAdapterClassName() const override;
    void SetPosition(int x, int y);   // dp, unconverted; nothing calls it
    void Show(int x, int y);


    int AmazonBannerWidth() const { return _amazonBannerWidth; }
    int AmazonBannerHeight() const { return _amazonBannerHeight; }

private:
    std::string adUnitId;
    std::shared_ptr<sdk::ads::BannerView> _bannerView;
    AmazonBidLoader amazon;
    int _amazonBannerWidth = 0;
    int _amazonBannerHeight = 0;
    std::string _amazonBannerId;
    bool _shouldSkipAmazonRequest = true;
};

class AdmobMrecClient : public ViewClientEvents<IAdmobMrecClient> {
public:
    explicit AdmobMrecClient(std::string adUnitId);
    ~AdmobMrecClient() override;

    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override;
    void Show() override;
    void Show(int x, int y) override;
    void SetPosition(int x, int y) override;
    void Hide() override;
    void Destroy() override;
    float GetHeightInPixels() const override;
    float GetWidthInPixels() const override;
    std::optional<std::string> GetMediationAdapterClassName() const override;


private:
    std::string adUnitId;
    std::shared_ptr<sdk::ads::BannerView> _bannerView;
};

// The interstitial and the rewarded client: one SDK full-screen ad each.
template <class Interface>
class AdmobFullScreenClientBase : public FullScreenClientEvents<Interface> {
protected:
    AdmobFullScreenClientBase(std::string adUnitId, bool rewarded);
    ~AdmobFullScreenClientBase();
    void LoadPlain();
    bool Loaded() const;
    void ShowAd();
    void DestroyAd();
    std::optional<std::string> Adapter() const;

    std::string adUnitId;
    std::shared_ptr<sdk::ads::FullScreenAd> ad;
};

class AdmobInterstitialClient : public AdmobFullScreenClientBase<IAdmobInterstitialClient> {
public:
    AdmobInterstitialClient(std::string adUnitId, std::string amazonInterstitialId);

    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override;
    bool IsLoaded() const override { return Loaded(); }
    void Show() override { ShowAd(); }
    void Destroy() override;
    std::optional<std::string> GetMediationAdapterClassName() const override { return Adapter(); }


private:
    std::string _amazonInterstitialId;
    bool _shouldSkipAmazonRequest = true;
    AmazonBidLoader amazon;
};

class AdmobRewardedClient : public AdmobFullScreenClientBase<IAdmobRewardedClient> {
public:
    explicit AdmobRewardedClient(std::string adUnitId);

    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override { LoadPlain(); }
    bool IsLoaded() const override { return Loaded(); }
    void Show() override { ShowAd(); }
    void Destroy() override { DestroyAd(); }
    std::optional<std::string> GetMediationAdapterClassName() const override { return Adapter(); }

};

// The "us_privacy" text for the consent module's current consent.
std::string UsPrivacyString();

} // namespace korvet
