/*
 * Carries the calls of the iOS ad clients to the ads plugin and brings the plugin's answers back
 * to the client they belong to. A client's constructor has the plugin create an ad, receives its
 * handle and enters its event object under that handle in one shared map. Calls go out with the
 * handle; answers come in through Route, which finds the event object and raises the matching
 * event. Destroying a client removes the map entry and then the plugin's ad; from then on its
 * plugin operations do nothing or answer zero, false or no value.
 */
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

// The map holds weak pointers, so an entry does not keep the events of a dead client alive. Each
// access to the map takes the mutex.
struct Routes {
    std::mutex mutex;
    std::map<std::uint64_t, std::weak_ptr<ClientEvents>> clients;
};

Routes& R()
{
    // Built on the first call, so it exists whenever the first client or answer needs it.
    static Routes routes;
    return routes;
}

// Turns one plugin answer into one event. An answer whose handle is unknown, whose events are gone
// or whose client is destroyed is dropped silently.
void Route(const Plugin::Answer& answer)
{
    std::shared_ptr<ClientEvents> events;
    {
        // The lock covers the lookup only. A handler may destroy its client or create another, and
        // both take this mutex, which is not recursive; raising the event under the lock would
        // then deadlock. The shared pointer taken here keeps the events alive while the handlers
        // run.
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
    // A click and an opening raise the same event, so an ad that reports both raises OnAdOpening
    // twice.
    case M::Opening:
    case M::Clicked: events->OnAdOpening.Invoke(); break;
    case M::Closed: events->OnAdClosed.Invoke(); break;
    case M::EarnedReward: events->OnUserEarnedReward.Invoke(); break;
    case M::Paid: events->OnPaidEvent.Invoke(answer.value, answer.text); break;
    }
}

// The fraction is cut towards zero: 107.9 becomes 107 and -107.9 becomes -107.
int ToDp(int pixels) { return static_cast<int>(std::trunc(Native::ConvertPixelsToDP(static_cast<float>(pixels)))); }

} // namespace

// The derived constructor has already created the plugin ad, so the handle is valid here. Each
// client registers the same Route again, which makes the order in which clients are created
// irrelevant.
template <class Events>
IosClientBase<Events>::IosClientBase(std::string unitId, std::uint64_t adHandle) : adUnitId(std::move(unitId)), handle(adHandle)
{
    Plugin::SetReceiver(Route);
    std::lock_guard lock(R().mutex);
    R().clients[handle] = this->events;
}

template <class Events>
IosClientBase<Events>::~IosClientBase()
{
    DestroyHandle();
}

template <class Events>
void IosClientBase<Events>::DestroyHandle()
{
    // The exchange lets only the first caller through, so the destructor adds nothing after an
    // explicit Destroy and the plugin is told once.
    if (this->events->destroyed.exchange(true)) return;
    {
        // The route goes before the plugin's ad does, so an answer raised during Plugin::Destroy
        // finds no client.
        std::lock_guard lock(R().mutex);
        R().clients.erase(handle);
    }
    Plugin::Destroy(handle);
}

template <class Events>
void IosClientBase<Events>::LoadAd()
{
    if (!this->IsDestroyed()) Plugin::Load(handle);
}

template <class Events>
void IosClientBase<Events>::Show()
{
    if (!this->IsDestroyed()) Plugin::Show(handle);
}

template <class Events>
std::optional<std::string> IosClientBase<Events>::GetMediationAdapterClassName() const
{
    if (this->IsDestroyed()) return std::nullopt;
    std::string adapter = Plugin::AdapterClassName(handle);
    // The plugin reports a missing adapter as empty text; callers get no value instead.
    if (adapter.empty()) return std::nullopt;
    return adapter;
}

template <class Interface>
void IosViewClient<Interface>::Hide()
{
    if (!this->IsDestroyed()) Plugin::Hide(this->handle);
}

template <class Interface>
float IosViewClient<Interface>::GetHeightInPixels() const
{
    return this->IsDestroyed() ? 0.0f : Plugin::HeightInPixels(this->handle);
}

template <class Interface>
float IosViewClient<Interface>::GetWidthInPixels() const
{
    return this->IsDestroyed() ? 0.0f : Plugin::WidthInPixels(this->handle);
}

template <class Interface>
bool IosFullScreenClient<Interface>::IsLoaded() const
{
    return !this->IsDestroyed() && Plugin::IsLoaded(this->handle);
}

// The template bodies live in this .cpp, so each client kind must be instantiated here; a new kind
// without its line fails at link time.
template class IosClientBase<ViewClientEvents<IAdmobBannerClient>>;
template class IosClientBase<ViewClientEvents<IAdmobMrecClient>>;
template class IosClientBase<FullScreenClientEvents<IAdmobInterstitialClient>>;
template class IosClientBase<FullScreenClientEvents<IAdmobRewardedClient>>;
template class IosViewClient<IAdmobBannerClient>;
template class IosViewClient<IAdmobMrecClient>;
template class IosFullScreenClient<IAdmobInterstitialClient>;
template class IosFullScreenClient<IAdmobRewardedClient>;

// ---- Clients -----------------------------------------------------------------------------------

IosBannerClient::IosBannerClient(std::string unitId) : IosViewClient(unitId, Plugin::CreateBanner(unitId, Native::IsPhone())) {}
void IosBannerClient::PutBannerOnTop() { if (!IsDestroyed()) Plugin::SetTop(handle, true); }
void IosBannerClient::PutBannerOnBottom() { if (!IsDestroyed()) Plugin::SetTop(handle, false); }

IosMrecClient::IosMrecClient(std::string unitId) : IosViewClient(unitId, Plugin::CreateMrec(unitId)) {}
void IosMrecClient::SetPosition(int x, int y) { if (!IsDestroyed()) Plugin::SetPosition(handle, ToDp(x), ToDp(y)); }
void IosMrecClient::Show(int x, int y)
{
    // The position goes first, so the rectangle does not appear at its old place and then jump.
    SetPosition(x, y);
    Show();
}

IosInterstitialClient::IosInterstitialClient(std::string unitId) : IosFullScreenClient(unitId, Plugin::CreateInterstitial(unitId)) {}
IosRewardedClient::IosRewardedClient(std::string unitId) : IosFullScreenClient(unitId, Plugin::CreateRewarded(unitId)) {}

} // namespace korvet
