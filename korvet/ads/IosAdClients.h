#pragma once

// The iOS side: IosAdmobClient, the static facade over the iOS ads plugin, and the four iOS ad
// clients over the plugin's ads. The plugin's answers carry the handle of their ad and reach
// exactly the client that owns that handle.

#include "korvet/ads/AdClients.h"

#include <cstdint>
#include <string>

namespace korvet {

class IosAdmobClient {
public:
    static void Initialize(bool isEuropeanUser, bool isCCPAOptOut, const std::string& smaatoPublisher);
    static bool IsInitialized();
    static void FinishMediationInitialization();
    static void UpdateCCPA(bool isOptOut);
    static void InitializeAmazon(const std::string& appId, const std::string& bannerSlot, const std::string& interstitialSlot,
                                 bool isPhone, const std::string& contentURL, bool isTest);
    static std::string AdmobSdkVersion();
    static std::string ImplementationVersion();
};

// What every iOS client holds: its plugin handle, routed answers and the destroyed state.
class IosClientBase : public ClientEventsOwner {
protected:
    IosClientBase(std::string adUnitId, std::uint64_t handle);
    ~IosClientBase();
    void DestroyHandle();
    std::optional<std::string> Adapter() const;

    std::string adUnitId;
    std::uint64_t handle;
};

class IosBannerClient : public IAdmobBannerClient, public IosClientBase {
public:
    explicit IosBannerClient(std::string adUnitId);
    std::string AdUnitId() const override { return adUnitId; }
    void PutBannerOnTop() override;
    void PutBannerOnBottom() override;
    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void Destroy() override { DestroyHandle(); }
    float GetHeightInPixels() const override;
    float GetWidthInPixels() const override;
    std::optional<std::string> GetMediationAdapterClassName() const override { return Adapter(); }
    ClientEvent<>& OnAdLoaded() override { return events->OnAdLoaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return events->OnAdFailedToLoad; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return events->OnPaidEvent; }
    ClientEvent<>& OnAdOpening() override { return events->OnAdOpening; }
};

class IosMrecClient : public IAdmobMrecClient, public IosClientBase {
public:
    explicit IosMrecClient(std::string adUnitId);
    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override;
    void Show() override;
    void Show(int x, int y) override;
    void SetPosition(int x, int y) override;
    void Hide() override;
    void Destroy() override { DestroyHandle(); }
    float GetHeightInPixels() const override;
    float GetWidthInPixels() const override;
    std::optional<std::string> GetMediationAdapterClassName() const override { return Adapter(); }
    ClientEvent<>& OnAdLoaded() override { return events->OnAdLoaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return events->OnAdFailedToLoad; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return events->OnPaidEvent; }
    ClientEvent<>& OnAdOpening() override { return events->OnAdOpening; }
};

class IosInterstitialClient : public IAdmobInterstitialClient, public IosClientBase {
public:
    explicit IosInterstitialClient(std::string adUnitId);
    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override { DestroyHandle(); }
    std::optional<std::string> GetMediationAdapterClassName() const override { return Adapter(); }
    ClientEvent<>& OnAdLoaded() override { return events->OnAdLoaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return events->OnAdFailedToLoad; }
    ClientEvent<std::string>& OnAdFailedToShow() override { return events->OnAdFailedToShow; }
    ClientEvent<>& OnAdOpening() override { return events->OnAdOpening; }
    ClientEvent<>& OnAdClosed() override { return events->OnAdClosed; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return events->OnPaidEvent; }
};

class IosRewardedClient : public IAdmobRewardedClient, public IosClientBase {
public:
    explicit IosRewardedClient(std::string adUnitId);
    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override { DestroyHandle(); }
    std::optional<std::string> GetMediationAdapterClassName() const override { return Adapter(); }
    ClientEvent<>& OnAdLoaded() override { return events->OnAdLoaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return events->OnAdFailedToLoad; }
    ClientEvent<std::string>& OnAdFailedToShow() override { return events->OnAdFailedToShow; }
    ClientEvent<>& OnAdOpening() override { return events->OnAdOpening; }
    ClientEvent<>& OnAdClosed() override { return events->OnAdClosed; }
    ClientEvent<>& OnUserEarnedReward() override { return events->OnUserEarnedReward; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return events->OnPaidEvent; }
};

} // namespace korvet
