/*
 * Wraps SDK ad objects as clients whose SDK callbacks come out as ClientEvents. Relays connects
 * the two sides and lets nothing through once the events' destroyed flag is set; every destroy
 * path sets that flag before it tears down the SDK object. The banner and the interstitial send
 * their first load plainly and later ones through AmazonBidLoader, where a bid, a refusal and a
 * time-out compete and the first to settle makes the load. The medium rectangle and the rewarded
 * ad always load plainly.
 */
#include "korvet/ads/AndroidAdClients.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/ads/Amazon.h"
#include "sdk/ads/MobileAds.h"

#include <atomic>
#include <cmath>

namespace korvet {

// Clears the events that Relays feeds. The destroyed flag is left alone, so handlers subscribed
// afterwards would still be called.
void ClientEvents::ClearAll()
{
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdFailedToShow.Clear();
    OnAdOpening.Clear();
    OnAdClosed.Clear();
    OnUserEarnedReward.Clear();
    OnPaidEvent.Clear();
}

namespace {

// The SDK's handlers, relaying to the client's events while the client lives. They hold the events,
// never the client, so a late SDK delivery finds the destroyed flag instead of a dead object.
sdk::ads::AdObject::Handlers Relays(const std::shared_ptr<ClientEvents>& events)
{
    // A weak pointer, so handlers held by the SDK object do not keep the events alive after their
    // client is gone.
    std::weak_ptr<ClientEvents> weak = events;
    // Wraps an action in a callback of whatever signature the handler needs. The locked pointer
    // keeps the events alive until the action returns, even if the client is released meanwhile.
    auto relay = [weak](auto invoke) {
        return [weak, invoke](auto&&... args) {
            std::shared_ptr<ClientEvents> e = weak.lock();
            if (e && !e->destroyed) invoke(*e, args...);
        };
    };
    sdk::ads::AdObject::Handlers h;
    h.loaded = relay([](ClientEvents& e) { e.OnAdLoaded.Invoke(); });
    h.failedToLoad = relay([](ClientEvents& e, const std::string& error) { e.OnAdFailedToLoad.Invoke(error); });
    h.failedToShow = relay([](ClientEvents& e, const std::string& error) { e.OnAdFailedToShow.Invoke(error); });
    h.opening = relay([](ClientEvents& e) { e.OnAdOpening.Invoke(); });
    h.clicked = relay([](ClientEvents& e) { e.OnAdOpening.Invoke(); });   // a view's click opens the advert
    h.closed = relay([](ClientEvents& e) { e.OnAdClosed.Invoke(); });
    h.earnedReward = relay([](ClientEvents& e) { e.OnUserEarnedReward.Invoke(); });
    h.paid = relay([](ClientEvents& e, std::int64_t value, const std::string& currency) { e.OnPaidEvent.Invoke(value, currency); });
    return h;
}

// Gives nullopt for a missing ad, a destroyed one, or one whose response names no adapter, so
// callers never see an empty name.
std::optional<std::string> AdapterOf(const std::shared_ptr<sdk::ads::AdObject>& ad)
{
    if (!ad || ad->IsDestroyed()) return std::nullopt;
    std::string adapter = ad->ResponseAdapter();
    if (adapter.empty()) return std::nullopt;
    return adapter;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the wait.
engine::Routine GiveUpBidAfter(float seconds, std::shared_ptr<std::atomic<bool>> settled,
                               std::function<void()> loadPlain)
{
    co_await engine::WaitForSecondsRealtime{seconds};
    // exchange both tests and claims the flag: true means an answer has already made the load.
    if (settled->exchange(true)) co_return;
    Logger::LogWarning("Amazon bid did not answer in time; the request goes out without it");
    loadPlain();
}

} // namespace

// True means only that load() returned without throwing; whether an advert arrives is reported
// later through the events. Exceptions not derived from std::exception pass through to the caller.
bool RequestAd(const std::function<void()>& load, const std::string& unitId)
{
    try {
        load();
        return true;
    } catch (const std::exception& e) {
        Logger::LogError("Ad request for " + unitId + " failed: " + e.what());
        return false;
    }
}

// The strings differ in the third character, the opt-out-of-sale mark of the us_privacy format: N
// with consent, Y without. No consent manager counts as no consent.
std::string UsPrivacyString()
{
    const ConsentManager* consent = ConsentManager::Instance();
    return consent && consent->IsConsentGiven() ? "1YNN" : "1YYN";
}

// ---- Amazon ------------------------------------------------------------------------------------

void AmazonBidLoader::Request(std::shared_ptr<sdk::ads::AmazonRequest> request, const std::shared_ptr<ClientEvents>& events, Load load)
{
    Cancel();
    current = request;
    // One flag per request, shared by the answer callbacks and the timer. A refusal after 1 second
    // sets it and loads, and the timer at 5 seconds then does nothing; a bid arriving at 6 seconds
    // finds it set by the timer and is dropped.
    auto settled = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<ClientEvents> weak = events;
    auto loadOnce = [weak, settled, load](std::map<std::string, std::string> extras) {
        // The flag is claimed inside the posted task and not when the answer arrives, so an answer
        // still waiting in the queue can lose to the timer.
        ThreadManager::RunOnMainThread([weak, settled, load, extras] {
            std::shared_ptr<ClientEvents> e = weak.lock();
            if (!e || e->destroyed || settled->exchange(true)) return;
            load(extras);
        });
    };
    // Copied out here so the callbacks need not capture the request; a request holding a callback
    // that holds the request would never be freed.
    const std::string refreshId = request->AutoRefreshId();
    const std::string slot = request->SlotId();
    request->SetOnFailure([loadOnce, refreshId, slot](const std::string&) {
        loadOnce({{"amazon_slot", slot}, {"amazon_refresh_id", refreshId}});
    });
    request->SetOnSuccess([loadOnce, refreshId](const sdk::ads::AmazonBid& bid) {
        loadOnce({{"amazon_slot", bid.slotId}, {"amazon_refresh_id", refreshId}, {"amazon_bid", bid.price}});
    });
    // A request makes at most one load, so answers from further automatic refreshes would be
    // dropped. The callbacks and the privacy target are set before Load so that they already apply
    // to this request.
    request->SetAutoRefresh(false);
    request->PutCustomTarget("us_privacy", UsPrivacyString());
    request->Load();
    // The plain load passes empty extras, without even the slot and refresh id that a refusal
    // sends.
    ThreadManager::RunOnMainThread(GiveUpBidAfter(BidTimeoutSeconds, settled, [weak, load] {
        std::shared_ptr<ClientEvents> e = weak.lock();
        if (e && !e->destroyed) load({});
    }));
}

// Does nothing when there is no current request. The time-out coroutine is not stopped here; after
// a client's Destroy it is the destroyed flag that keeps it from loading.
void AmazonBidLoader::Cancel()
{
    if (current) current->DestroyFetchManager();
    current.reset();
}

// ---- Banner ------------------------------------------------------------------------------------

AdmobBannerClient::AdmobBannerClient(std::string adUnitId, std::string amazonBannerId)
    : adUnitId(std::move(adUnitId)), _amazonBannerId(std::move(amazonBannerId))
{
    const bool phone = Native::IsPhone();
    // this-> matters: the bare name is the constructor's parameter, which has already been moved
    // from.
    _bannerView = sdk::ads::BannerView::Create(this->adUnitId, sdk::ads::AdSize::AnchoredAdaptive(phone), sdk::ads::AdPosition::Bottom);
    _bannerView->SetHandlers(Relays(events));
    // The bid is requested for a fixed size, 320 by 50 on a phone and 728 by 90 otherwise, while
    // the view itself uses an adaptive size.
    _amazonBannerWidth = phone ? 320 : 728;
    _amazonBannerHeight = phone ? 50 : 90;
}

AdmobBannerClient::~AdmobBannerClient()
{
    if (!IsDestroyed()) Destroy();
}

void AdmobBannerClient::PutBannerOnTop()
{
    if (!IsDestroyed()) _bannerView->SetPosition(sdk::ads::AdPosition::Top);
}

void AdmobBannerClient::PutBannerOnBottom()
{
    if (!IsDestroyed()) _bannerView->SetPosition(sdk::ads::AdPosition::Bottom);
}

// Goes plainly on the first load, in the editor, or without an Amazon slot id. On the other path
// it returns before the view has been asked to load; that happens when the bid settles.
void AdmobBannerClient::LoadAd()
{
    if (IsDestroyed()) return;
    if (!Native::IsEditor() && !_amazonBannerId.empty() && !_shouldSkipAmazonRequest) {
        // Held weakly so that a pending bid does not prolong the view's life; the callback checks
        // again that the view exists and is not destroyed.
        std::weak_ptr<sdk::ads::BannerView> view = _bannerView;
        amazon.Request(sdk::ads::AmazonRequest::Banner(_amazonBannerWidth, _amazonBannerHeight, _amazonBannerId), events,
                       [view](std::map<std::string, std::string> extras) {
                           if (auto v = view.lock(); v && !v->IsDestroyed()) v->LoadAd({std::move(extras)});
                       });
        return;
    }
    _bannerView->LoadAd({});
    // Nothing sets this back to true. If LoadAd above throws, the line is not reached and the next
    // attempt is plain as well.
    _shouldSkipAmazonRequest = false;
}

void AdmobBannerClient::Show()
{
    if (!IsDestroyed()) _bannerView->Show();
}

void AdmobBannerClient::Hide()
{
    if (!IsDestroyed()) _bannerView->Hide();
}

void AdmobBannerClient::SetPosition(int x, int y)
{
    if (!IsDestroyed()) _bannerView->SetPosition(x, y);
}

void AdmobBannerClient::Show(int x, int y)
{
    SetPosition(x, y);
    Show();
}

// The exchange lets a second call return at once. Setting the flag first also means that a relay
// or a bid answer arriving during the teardown is ignored.
void AdmobBannerClient::Destroy()
{
    if (events->destroyed.exchange(true)) return;
    _bannerView->ClearHandlers();
    amazon.Cancel();
    _bannerView->Destroy();
}

// A destroyed client reports size 0, so callers may ask without checking first.
float AdmobBannerClient::GetHeightInPixels() const { return IsDestroyed() ? 0.0f : _bannerView->GetHeightInPixels(); }
float AdmobBannerClient::GetWidthInPixels() const { return IsDestroyed() ? 0.0f : _bannerView->GetWidthInPixels(); }
std::optional<std::string> AdmobBannerClient::GetMediationAdapterClassName() const { return AdapterOf(_bannerView); }

// ---- Medium rectangle --------------------------------------------------------------------------

AdmobMrecClient::AdmobMrecClient(std::string adUnitId) : adUnitId(std::move(adUnitId))
{
    // Created with a custom position, since this view is placed by coordinates and not at the top
    // or bottom edge.
    _bannerView = sdk::ads::BannerView::Create(this->adUnitId, sdk::ads::AdSize::MediumRectangle(), sdk::ads::AdPosition::Custom);
    _bannerView->SetHandlers(Relays(events));
}

AdmobMrecClient::~AdmobMrecClient()
{
    if (!IsDestroyed()) Destroy();
}

void AdmobMrecClient::LoadAd()
{
    if (!IsDestroyed()) _bannerView->LoadAd({});
}

void AdmobMrecClient::Show()
{
    if (!IsDestroyed()) _bannerView->Show();
}

// Takes pixels, whereas the SDK view is given dp. The fraction is cut towards zero: a converted
// 130.9 becomes 130, and -0.5 becomes 0.
void AdmobMrecClient::SetPosition(int x, int y)
{
    if (IsDestroyed()) return;
    const int dpX = static_cast<int>(std::trunc(Native::ConvertPixelsToDP(static_cast<float>(x))));
    const int dpY = static_cast<int>(std::trunc(Native::ConvertPixelsToDP(static_cast<float>(y))));
    _bannerView->SetPosition(dpX, dpY);
}

// Positions before showing, so the view does not first appear at its former place.
void AdmobMrecClient::Show(int x, int y)
{
    SetPosition(x, y);
    Show();
}

void AdmobMrecClient::Hide()
{
    if (!IsDestroyed()) _bannerView->Hide();
}

// Every relay goes, the opening one included, so nothing reaches the unit after this.
void AdmobMrecClient::Destroy()
{
    if (events->destroyed.exchange(true)) return;
    _bannerView->ClearHandlers();
    _bannerView->Destroy();
}

float AdmobMrecClient::GetHeightInPixels() const { return IsDestroyed() ? 0.0f : _bannerView->GetHeightInPixels(); }
float AdmobMrecClient::GetWidthInPixels() const { return IsDestroyed() ? 0.0f : _bannerView->GetWidthInPixels(); }
std::optional<std::string> AdmobMrecClient::GetMediationAdapterClassName() const { return AdapterOf(_bannerView); }

// ---- Full-screen -------------------------------------------------------------------------------

template <class Interface>
AdmobFullScreenClientBase<Interface>::AdmobFullScreenClientBase(std::string unitId, bool rewarded) : adUnitId(std::move(unitId))
{
    // The flag picks the kind of SDK ad; afterwards both kinds are handled through the same
    // pointer and the same relays.
    ad = rewarded ? sdk::ads::FullScreenAd::CreateRewarded(adUnitId) : sdk::ads::FullScreenAd::CreateInterstitial(adUnitId);
    // this-> is required because events belongs to a base class that depends on the template
    // parameter.
    ad->SetHandlers(Relays(this->events));
}

template <class Interface>
AdmobFullScreenClientBase<Interface>::~AdmobFullScreenClientBase()
{
    // Calls DestroyAd and not the virtual Destroy: by now the derived part is gone, and this class
    // has no Destroy of its own.
    if (!this->IsDestroyed()) DestroyAd();
}

template <class Interface>
void AdmobFullScreenClientBase<Interface>::LoadPlain()
{
    if (!this->IsDestroyed()) ad->LoadAd({});
}

template <class Interface>
bool AdmobFullScreenClientBase<Interface>::Loaded() const
{
    return !this->IsDestroyed() && ad->IsLoaded();
}

template <class Interface>
void AdmobFullScreenClientBase<Interface>::ShowAd()
{
    if (!this->IsDestroyed()) ad->Show();
}

// Shared teardown, effective once; later calls return at the flag.
template <class Interface>
void AdmobFullScreenClientBase<Interface>::DestroyAd()
{
    if (this->events->destroyed.exchange(true)) return;
    ad->ClearHandlers();
    ad->Destroy();
}

template <class Interface>
std::optional<std::string> AdmobFullScreenClientBase<Interface>::Adapter() const
{
    return AdapterOf(ad);
}

// The template's members are defined only in this source file, so both variants must be
// instantiated here for other sources to link. A client for a new interface needs its own line.
template class AdmobFullScreenClientBase<IAdmobInterstitialClient>;
template class AdmobFullScreenClientBase<IAdmobRewardedClient>;

AdmobInterstitialClient::AdmobInterstitialClient(std::string unitId, std::string amazonInterstitialId)
    : AdmobFullScreenClientBase(std::move(unitId), false), _amazonInterstitialId(std::move(amazonInterstitialId))
{
}

// Follows the banner's pattern: the first load is plain and clears the skip flag, later ones wait
// for the bid to settle when a slot id is set and this is not the editor.
void AdmobInterstitialClient::LoadAd()
{
    if (IsDestroyed()) return;
    if (!Native::IsEditor() && !_amazonInterstitialId.empty() && !_shouldSkipAmazonRequest) {
        std::weak_ptr<sdk::ads::FullScreenAd> weak = ad;
        amazon.Request(sdk::ads::AmazonRequest::Interstitial(_amazonInterstitialId), events,
                       [weak](std::map<std::string, std::string> extras) {
                           if (auto a = weak.lock(); a && !a->IsDestroyed()) a->LoadAd({std::move(extras)});
                       });
        return;
    }
    LoadPlain();
    _shouldSkipAmazonRequest = false;
}

// Cancel comes first, while the ad still exists. It has no guard of its own because a repeated
// call finds no current request.
void AdmobInterstitialClient::Destroy()
{
    amazon.Cancel();
    DestroyAd();
}

// Passing true selects the rewarded SDK ad.
AdmobRewardedClient::AdmobRewardedClient(std::string unitId) : AdmobFullScreenClientBase(std::move(unitId), true) {}

} // namespace korvet
