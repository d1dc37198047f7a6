#include "korvet/ads/IosAdClients.h"

#include "korvet/native/Native.h"
#include "sdk/ads/IosAdsPlugin.h"

#include <cmath>
#include <map>
#include <mutex>

namespace korvet {

using Plugin = sdk::ads::IosAdsPlugin;

// ---- Facade ------------------------------------------------------------------------------------

void IosAdmobClient::Initialize(bool isEuropeanUser, bool isCCPAOptOut, const std::string& smaatoPublisher)
{
    Plugin::Initialize(isEuropeanUser, isCCPAOptOut, smaatoPublisher);
}
bool IosAdmobClient::IsInitialized() { return Plugin::IsInitialized(); }
void IosAdmobClient::FinishMediationInitialization() { Plugin::FinishMediationInitialization(); }
void IosAdmobClient::UpdateCCPA(bool isOptOut) { Plugin::UpdateCCPA(isOptOut); }
void IosAdmobClient::InitializeAmazon(const std::string& appId, const std::string& bannerSlot, const std::string& interstitialSlot,
                                      bool isPhone, const std::string& contentURL, bool isTest)
{
    Plugin::InitializeAmazon(appId, bannerSlot, interstitialSlot, isPhone, contentURL, isTest);
}
std::string IosAdmobClient::AdmobSdkVersion() { return Plugin::AdmobSdkVersion(); }
std::string IosAdmobClient::ImplementationVersion() { return Plugin::ImplementationVersion(); }

// ---- Routing by handle -------------------------------------------------------------------------

namespace {

struct Routes {
    std::mutex mutex;
    std::map<std::uint64_t, std::weak_ptr<ClientEvents>> clients;
};

Routes& R()
{
    static Routes routes;
    return routes;
}

void Route(const Plugin::Answer& answer)
{
    std::shared_ptr<ClientEvents> events;
    {
        std::lock_guard lock(R().mutex);
        const auto found = R().clients.find(answer.handle);
        if (found == R().clients.end()) return;
        events = found->second.lock();
    }
    if (!events || events->destroyed) return;
    using M = Plugin::Message;
    switch (answer.message) {
    case M::Loaded: events->OnAdLoaded.Invoke(); break;
    case M::FailedToLoad: events->OnAdFailedToLoad.Invoke(answer.text); break;
    case M::FailedToShow: events->OnAdFailedToShow.Invoke(answer.text); break;
    case M::Opening:
    case M::Clicked: events->OnAdOpening.Invoke(); break;
    case M::Closed: events->OnAdClosed.Invoke(); break;
    case M::EarnedReward: events->OnUserEarnedReward.Invoke(); break;
    case M::Paid: events->OnPaidEvent.Invoke(answer.value, answer.text); break;
    }
}

int ToDp(int pixels) { return static_cast<int>(std::trunc(Native::ConvertPixelsToDP(static_cast<float>(pixels)))); }

} // namespace

IosClientBase::IosClientBase(std::string unitId, std::uint64_t adHandle) : adUnitId(std::move(unitId)), handle(adHandle)
{
    Plugin::SetReceiver(Route);
    std::lock_guard lock(R().mutex);
    R().clients[handle] = events;
}

IosClientBase::~IosClientBase() { DestroyHandle(); }

void IosClientBase::DestroyHandle()
{
    if (events->destroyed.exchange(true)) return;
    {
        std::lock_guard lock(R().mutex);
        R().clients.erase(handle);
    }
    Plugin::Destroy(handle);
}

std::optional<std::string> IosClientBase::Adapter() const
{
    if (IsDestroyed()) return std::nullopt;
    std::string adapter = Plugin::AdapterClassName(handle);
    if (adapter.empty()) return std::nullopt;
    return adapter;
}

// ---- Clients -----------------------------------------------------------------------------------

IosBannerClient::IosBannerClient(std::string unitId)
    : IosClientBase(unitId, Plugin::CreateBanner(unitId, Native::IsPhone())) {}
void IosBannerClient::PutBannerOnTop() { if (!IsDestroyed()) Plugin::SetTop(handle, true); }
void IosBannerClient::PutBannerOnBottom() { if (!IsDestroyed()) Plugin::SetTop(handle, false); }
void IosBannerClient::LoadAd() { if (!IsDestroyed()) Plugin::Load(handle); }
void IosBannerClient::Show() { if (!IsDestroyed()) Plugin::Show(handle); }
void IosBannerClient::Hide() { if (!IsDestroyed()) Plugin::Hide(handle); }
float IosBannerClient::GetHeightInPixels() const { return IsDestroyed() ? 0.0f : Plugin::HeightInPixels(handle); }
float IosBannerClient::GetWidthInPixels() const { return IsDestroyed() ? 0.0f : Plugin::WidthInPixels(handle); }

IosMrecClient::IosMrecClient(std::string unitId) : IosClientBase(unitId, Plugin::CreateMrec(unitId)) {}
void IosMrecClient::LoadAd() { if (!IsDestroyed()) Plugin::Load(handle); }
void IosMrecClient::Show() { if (!IsDestroyed()) Plugin::Show(handle); }
void IosMrecClient::SetPosition(int x, int y) { if (!IsDestroyed()) Plugin::SetPosition(handle, ToDp(x), ToDp(y)); }
void IosMrecClient::Show(int x, int y)
{
    SetPosition(x, y);
    Show();
}
void IosMrecClient::Hide() { if (!IsDestroyed()) Plugin::Hide(handle); }
float IosMrecClient::GetHeightInPixels() const { return IsDestroyed() ? 0.0f : Plugin::HeightInPixels(handle); }
float IosMrecClient::GetWidthInPixels() const { return IsDestroyed() ? 0.0f : Plugin::WidthInPixels(handle); }

IosInterstitialClient::IosInterstitialClient(std::string unitId) : IosClientBase(unitId, Plugin::CreateInterstitial(unitId)) {}
void IosInterstitialClient::LoadAd() { if (!IsDestroyed()) Plugin::Load(handle); }
bool IosInterstitialClient::IsLoaded() const { return !IsDestroyed() && Plugin::IsLoaded(handle); }
void IosInterstitialClient::Show() { if (!IsDestroyed()) Plugin::Show(handle); }

IosRewardedClient::IosRewardedClient(std::string unitId) : IosClientBase(unitId, Plugin::CreateRewarded(unitId)) {}
void IosRewardedClient::LoadAd() { if (!IsDestroyed()) Plugin::Load(handle); }
bool IosRewardedClient::IsLoaded() const { return !IsDestroyed() && Plugin::IsLoaded(handle); }
void IosRewardedClient::Show() { if (!IsDestroyed()) Plugin::Show(handle); }

} // namespace korvet
