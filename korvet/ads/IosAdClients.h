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

// What every iOS client holds: its plugin handle, routed answers and the destroyed state, and the
// operations every client kind has.
template <class Events>
class IosClientBase : public Events {
public:
    std::string AdUnitId() const override { return adUnitId; }
    void LoadAd() override;
    void Show() override;
    void Destroy() override { DestroyHandle(); }
    std::optional<std::string> GetMediationAdapterClassName() const override;

protected:
    IosClientBase(std::string adUnitId, std::uint64_t handle);
    ~IosClientBase();
    void DestroyHandle();

    std::string adUnitId;
    std::uint64_t handle;
};

template <class Interface>
class IosViewClient : public IosClientBase<ViewClientEvents<Interface>> {
public:
    void Hide() override;
    float GetHeightInPixels() const override;
    float GetWidthInPixels() const override;

protected:
    using IosClientBase<ViewClientEvents<Interface>>::IosClientBase;
};

template <class Interface>
class IosFullScreenClient : public IosClientBase<FullScreenClientEvents<Interface>> {
public:
    bool IsLoaded() const override;

protected:
    using IosClientBase<FullScreenClientEvents<Interface>>::IosClientBase;
};

class IosBannerClient : public IosViewClient<IAdmobBannerClient> {
public:
    explicit IosBannerClient(std::string adUnitId);
    void PutBannerOnTop() override;
    void PutBannerOnBottom() override;
};

class IosMrecClient : public IosViewClient<IAdmobMrecClient> {
public:
    explicit IosMrecClient(std::string adUnitId);
    using IosViewClient<IAdmobMrecClient>::Show;
    void Show(int x, int y) override;
    void SetPosition(int x, int y) override;
};

class IosInterstitialClient : public IosFullScreenClient<IAdmobInterstitialClient> {
public:
    explicit IosInterstitialClient(std::string adUnitId);
};

class IosRewardedClient : public IosFullScreenClient<IAdmobRewardedClient> {
public:
    explicit IosRewardedClient(std::string adUnitId);
};

} // namespace korvet
