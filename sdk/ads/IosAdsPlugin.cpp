/*
 * Keeps a table from numeric handles to ad objects and turns the callbacks of those objects into
 * messages for one receiver. A create call builds the object, then Register stores it under a new
 * handle and wires its handlers to Answer. Later calls look the handle up through Find and forward
 * to the object. The table, the receiver and the start flag share one mutex, which is released
 * before an ad or the receiver is called. The receiver has to be set before the first Load, since
 * an answer that finds none is dropped.
 */
#include "sdk/ads/IosAdsPlugin.h"

#include "sdk/ads/AdsSimulator.h"
#include "sdk/ads/MobileAds.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>

namespace sdk::ads {

namespace {

struct PluginState {
    std::mutex mutex;
    std::function<void(const IosAdsPlugin::Answer&)> receiver;
    bool initialized = false;
    std::map<IosAdsPlugin::Handle, std::shared_ptr<AdObject>> ads;
    // The last handle issued. ResetForTests leaves it alone, so a handle from before a reset is
    // not given to a new ad.
    IosAdsPlugin::Handle next = 0;
};

PluginState& P()
{
    static PluginState state;
    return state;
}

void Answer(IosAdsPlugin::Handle handle, IosAdsPlugin::Message message, std::string text = {}, std::int64_t value = 0)
{
    // The receiver is copied under the lock and called after it is released, so it may call back
    // into the plugin, for instance Load from a Closed answer, without locking the mutex twice.
    std::function<void(const IosAdsPlugin::Answer&)> receiver;
    {
        PluginState& p = P();
        std::lock_guard lock(p.mutex);
        receiver = p.receiver;
    }
    if (receiver) receiver({handle, message, std::move(text), value});
}

IosAdsPlugin::Handle Register(std::shared_ptr<AdObject> ad)
{
    PluginState& p = P();
    IosAdsPlugin::Handle handle = 0;
    {
        std::lock_guard lock(p.mutex);
        // Incremented before use, so the first ad gets handle 1.
        handle = ++p.next;
        p.ads[handle] = ad;
    }
    using M = IosAdsPlugin::Message;
    // The handlers capture the handle and not the ad. An ad whose own handlers held a shared
    // pointer to it would never be freed.
    AdObject::Handlers h;
    h.loaded = [handle] { Answer(handle, M::Loaded); };
    h.failedToLoad = [handle](const std::string& e) { Answer(handle, M::FailedToLoad, e); };
    h.failedToShow = [handle](const std::string& e) { Answer(handle, M::FailedToShow, e); };
    h.opening = [handle] { Answer(handle, M::Opening); };
    h.clicked = [handle] { Answer(handle, M::Clicked); };
    h.closed = [handle] { Answer(handle, M::Closed); };
    h.earnedReward = [handle] { Answer(handle, M::EarnedReward); };
    h.paid = [handle](std::int64_t v, const std::string& c) { Answer(handle, M::Paid, c, v); };
    ad->SetHandlers(std::move(h));
    return handle;
}

// Returns a shared pointer, so the ad stays alive for the caller even if Destroy erases the entry
// meanwhile. An unknown handle is reported under the name given in call and yields null, which the
// callers treat as nothing to do.
std::shared_ptr<AdObject> Find(IosAdsPlugin::Handle handle, const char* call)
{
    PluginState& p = P();
    std::lock_guard lock(p.mutex);
    const auto found = p.ads.find(handle);
    if (found != p.ads.end()) return found->second;
    Simulator::Violation(std::string("iOS plugin ") + call + " with an unknown handle " + std::to_string(handle));
    return nullptr;
}

} // namespace

void IosAdsPlugin::SetReceiver(std::function<void(const Answer&)> receiver)
{
    PluginState& p = P();
    std::lock_guard lock(p.mutex);
    p.receiver = std::move(receiver);
}

void IosAdsPlugin::Initialize(bool isEuropeanUser, bool isCcpaOptOut, const std::string& smaatoPublisher)
{
    {
        PluginState& p = P();
        std::lock_guard lock(p.mutex);
        p.initialized = true;
    }
    Simulator::Record("ios_plugin_call", {{"method", "Initialize"}, {"args", {isEuropeanUser, isCcpaOptOut, smaatoPublisher}}});
}

bool IosAdsPlugin::IsInitialized()
{
    PluginState& p = P();
    std::lock_guard lock(p.mutex);
    return p.initialized;
}

void IosAdsPlugin::FinishMediationInitialization()
{
    Simulator::Record("ios_plugin_call", {{"method", "FinishMediationInitialization"}});
}

void IosAdsPlugin::UpdateCCPA(bool isOptOut)
{
    // Comes before the record, so a call that throws here leaves no line behind.
    Simulator::MaybeThrow("IosAdsPlugin.UpdateCCPA");
    Simulator::Record("ios_plugin_call", {{"method", "UpdateCCPA"}, {"args", {isOptOut}}});
}

void IosAdsPlugin::InitializeAmazon(const std::string& appId, const std::string& bannerSlot, const std::string& interstitialSlot,
                                    bool isPhone, const std::string& contentUrl, bool isTest)
{
    // The app id is recorded only as present or absent; the other arguments are recorded as given.
    Simulator::Record("ios_plugin_call", {{"method", "InitializeAmazon"},
                                          {"args", {!appId.empty(), bannerSlot, interstitialSlot, isPhone, contentUrl, isTest}}});
}

std::string IosAdsPlugin::AdmobSdkVersion() { return "9.14.0"; }
std::string IosAdsPlugin::ImplementationVersion() { return "1.2.0"; }

IosAdsPlugin::Handle IosAdsPlugin::CreateBanner(const std::string& unitId, bool isPhone)
{
    return Register(BannerView::Create(unitId, AdSize::AnchoredAdaptive(isPhone), AdPosition::Bottom));
}

IosAdsPlugin::Handle IosAdsPlugin::CreateMrec(const std::string& unitId)
{
    auto view = BannerView::Create(unitId, AdSize::MediumRectangle(), AdPosition::Custom);
    return Register(view);
}

IosAdsPlugin::Handle IosAdsPlugin::CreateInterstitial(const std::string& unitId)
{
    return Register(FullScreenAd::CreateInterstitial(unitId));
}

IosAdsPlugin::Handle IosAdsPlugin::CreateRewarded(const std::string& unitId)
{
    return Register(FullScreenAd::CreateRewarded(unitId));
}

void IosAdsPlugin::Load(Handle handle)
{
    if (auto ad = Find(handle, "Load")) ad->LoadAd({});
}

void IosAdsPlugin::Show(Handle handle)
{
    // A null result from Find passes through both casts as null, so an unknown handle shows
    // nothing.
    auto ad = Find(handle, "Show");
    if (auto view = std::dynamic_pointer_cast<BannerView>(ad)) view->Show();
    else if (auto full = std::dynamic_pointer_cast<FullScreenAd>(ad)) full->Show();
}

void IosAdsPlugin::Hide(Handle handle)
{
    // The cast gives null for a full-screen ad, so hiding one does nothing. SetPosition and SetTop
    // work the same way.
    if (auto view = std::dynamic_pointer_cast<BannerView>(Find(handle, "Hide"))) view->Hide();
}

void IosAdsPlugin::SetPosition(Handle handle, int xDp, int yDp)
{
    if (auto view = std::dynamic_pointer_cast<BannerView>(Find(handle, "SetPosition"))) view->SetPosition(xDp, yDp);
}

void IosAdsPlugin::SetTop(Handle handle, bool top)
{
    if (auto view = std::dynamic_pointer_cast<BannerView>(Find(handle, "SetTop")))
        view->SetPosition(top ? AdPosition::Top : AdPosition::Bottom);
}

bool IosAdsPlugin::IsLoaded(Handle handle)
{
    auto ad = Find(handle, "IsLoaded");
    return ad && ad->IsLoaded();
}

float IosAdsPlugin::WidthInPixels(Handle handle)
{
    // Zero stands for both an unknown handle and a full-screen ad.
    auto view = std::dynamic_pointer_cast<BannerView>(Find(handle, "WidthInPixels"));
    return view ? view->GetWidthInPixels() : 0.0f;
}

float IosAdsPlugin::HeightInPixels(Handle handle)
{
    auto view = std::dynamic_pointer_cast<BannerView>(Find(handle, "HeightInPixels"));
    return view ? view->GetHeightInPixels() : 0.0f;
}

std::string IosAdsPlugin::AdapterClassName(Handle handle)
{
    auto ad = Find(handle, "AdapterClassName");
    return ad ? ad->ResponseAdapter() : std::string();
}

void IosAdsPlugin::Destroy(Handle handle)
{
    // This pointer outlives the lock taken below, so erasing the table entry does not free the ad
    // while the mutex is held.
    std::shared_ptr<AdObject> ad = Find(handle, "Destroy");
    if (!ad) return;
    ad->Destroy();
    // With the handlers emptied, an event that is still delivered after the destroy finds nothing
    // to call and sends no answer for this handle.
    ad->ClearHandlers();
    PluginState& p = P();
    std::lock_guard lock(p.mutex);
    p.ads.erase(handle);
}

void IosAdsPlugin::ResetForTests()
{
    PluginState& p = P();
    std::lock_guard lock(p.mutex);
    p.receiver = nullptr;
    p.initialized = false;
    p.ads.clear();
}

} // namespace sdk::ads
