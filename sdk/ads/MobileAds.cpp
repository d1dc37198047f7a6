/*
 * Models an ads SDK whose results come from scripts: start-up, consent per adapter, and banner and
 * full-screen ads. AdObject holds what the ads share: LoadAd takes the next scripted result, and
 * Post delivers it later with the handlers installed at that moment. BannerView redraws through
 * Refresh after a load, a show or a move, while FullScreenAd goes once from Show, with an optional
 * reward, to Close. Consent and counters sit in one SdkState behind its own mutex. Each ad has a
 * separate mutex, which is released before its handlers run.
 */
#include "sdk/ads/MobileAds.h"

#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/Amazon.h"
#include "sdk/ads/AndroidClasses.h"
#include "sdk/ads/IosAdsPlugin.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sdk::ads {

namespace {

using nlohmann::json;

struct SdkState {
    std::mutex mutex;
    AdapterConsent consent;
    int consentChanges = 0;
    int starts = 0;
    bool testSuiteOpen = false;
};

SdkState& Sdk()
{
    static SdkState state;
    return state;
}

// Unset values are left out, so a missing key means that the setter was not called or its value
// was cleared. An empty InMobi list is left out too and looks the same as one that was never set.
json ConsentJson(const AdapterConsent& c)
{
    json out = json::object();
    if (c.appLovinHasUserConsent) out["applovin"] = *c.appLovinHasUserConsent;
    if (c.tapjoySubjectToGdpr) out["tapjoy_gdpr"] = *c.tapjoySubjectToGdpr;
    if (c.tapjoyUserConsent) out["tapjoy_consent"] = *c.tapjoyUserConsent;
    if (!c.inMobiGdpr.empty()) {
        json inmobi = json::object();
        for (const auto& [key, value] : c.inMobiGdpr) inmobi[key] = value;
        out["inmobi"] = inmobi;
    }
    if (c.unityGdprConsent) out["unity"] = *c.unityGdprConsent;
    if (c.fyberGdprConsent) out["fyber"] = *c.fyberGdprConsent;
    if (c.fyberConsentString) out["fyber_string"] = true;   // present; its text is not copied out
    if (c.audienceNetworkOptions) out["fan_options"] = *c.audienceNetworkOptions;
    return out;
}

// The shared path of the consent setters. The throw comes first, so a failing call changes neither
// the consent nor the count. The record is written after the lock is released. The change runs
// under the lock and must not call back into Adapters, which would lock the same mutex again.
template <class Change> void SetConsent(const std::string& call, const json& fields, Change change)
{
    Simulator::MaybeThrow(call);
    {
        SdkState& s = Sdk();
        std::lock_guard lock(s.mutex);
        change(s.consent);
        ++s.consentChanges;
    }
    json line = fields;
    line["setter"] = call;
    Simulator::Record("consent", line);
}

const AdapterStatusMap& AdapterList()
{
    // One adapter is NotReady, so callers that walk the map meet both states.
    static const AdapterStatusMap adapters = {
        {"com.google.android.gms.ads.MobileAds", AdapterState::Ready},
        {"com.google.ads.mediation.applovin.AppLovinMediationAdapter", AdapterState::Ready},
        {"com.google.ads.mediation.tapjoy.TapjoyMediationAdapter", AdapterState::Ready},
        {"com.google.ads.mediation.inmobi.InMobiMediationAdapter", AdapterState::Ready},
        {"com.google.ads.mediation.unity.UnityMediationAdapter", AdapterState::Ready},
        {"com.google.ads.mediation.fyber.FyberMediationAdapter", AdapterState::Ready},
        {"com.google.ads.mediation.facebook.FacebookMediationAdapter", AdapterState::NotReady},
    };
    return adapters;
}

} // namespace

// ---- MobileAds -------------------------------------------------------------------------------

void MobileAds::Initialize(std::function<void(const AdapterStatusMap&)> onComplete)
{
    // A throw here leaves the start uncounted and unrecorded, and the completion is never
    // scheduled.
    Simulator::MaybeThrow("MobileAds.Initialize");
    AdOverlay::Ensure();
    {
        SdkState& s = Sdk();
        std::lock_guard lock(s.mutex);
        // Repeated starts are not filtered out: each one is counted, recorded and given its own
        // completion.
        ++s.starts;
    }
    json adapters = json::object();
    for (const auto& [name, state] : AdapterList()) adapters[name] = state == AdapterState::Ready ? "ready" : "not_ready";
    Simulator::Record("start", {{"adapters", adapters}});
    // The completion is delivered 0.1 later through the simulator and not from inside this call,
    // so the caller can finish its own set-up first. An empty callback is allowed.
    Simulator::Deliver(0.1, [onComplete = std::move(onComplete)] {
        Simulator::Log("start complete");
        if (onComplete) onComplete(AdapterList());
    });
}

int MobileAds::InitializeCount()
{
    SdkState& s = Sdk();
    std::lock_guard lock(s.mutex);
    return s.starts;
}

void MobileAds::OpenTestSuite()
{
    RequireMainThread("MobileAds.OpenTestSuite");
    {
        SdkState& s = Sdk();
        std::lock_guard lock(s.mutex);
        s.testSuiteOpen = true;
    }
    Simulator::Record("test_suite", json::object());
}

bool MobileAds::IsTestSuiteOpen()
{
    SdkState& s = Sdk();
    std::lock_guard lock(s.mutex);
    return s.testSuiteOpen;
}

void MobileAds::CloseTestSuite()
{
    SdkState& s = Sdk();
    std::lock_guard lock(s.mutex);
    s.testSuiteOpen = false;
}

const AdapterStatusMap& MobileAds::Adapters() { return AdapterList(); }

SampleAdUnits MobileAds::AndroidSamples()
{
    // The ids fill SampleAdUnits by position, so their order must follow that of its fields.
    return {"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
            "ca-app-pub-3940256099942544/5224354917"};
}

SampleAdUnits MobileAds::IosSamples()
{
    return {"ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/4411468910",
            "ca-app-pub-3940256099942544/1712485313"};
}

// ---- Adapters --------------------------------------------------------------------------------

void Adapters::AppLovinSetHasUserConsent(bool consent)
{
    SetConsent("AppLovin.SetHasUserConsent", {{"value", consent}}, [&](AdapterConsent& c) { c.appLovinHasUserConsent = consent; });
}

void Adapters::TapjoySetSubjectToGdpr(bool subject)
{
    SetConsent("Tapjoy.SetSubjectToGdpr", {{"value", subject}}, [&](AdapterConsent& c) { c.tapjoySubjectToGdpr = subject; });
}

void Adapters::TapjoySetUserConsent(const std::string& consent)
{
    SetConsent("Tapjoy.SetUserConsent", {{"value", consent}}, [&](AdapterConsent& c) { c.tapjoyUserConsent = consent; });
}

void Adapters::InMobiUpdateGdprConsent(const std::vector<std::pair<std::string, std::string>>& consent)
{
    json value = json::object();
    // With a duplicate key the last text wins in the recorded line, while the stored list keeps
    // both pairs.
    for (const auto& [key, text] : consent) value[key] = text;
    SetConsent("InMobi.UpdateGdprConsent", {{"value", value}}, [&](AdapterConsent& c) { c.inMobiGdpr = consent; });
}

void Adapters::UnityAdsSetGdprConsentMetaData(bool consent)
{
    SetConsent("UnityAds.SetGdprConsentMetaData", {{"value", consent}}, [&](AdapterConsent& c) { c.unityGdprConsent = consent; });
}

void Adapters::FyberSetGdprConsent(bool consent)
{
    SetConsent("Fyber.SetGdprConsent", {{"value", consent}}, [&](AdapterConsent& c) { c.fyberGdprConsent = consent; });
}

void Adapters::FyberSetGdprConsentString(const std::string& consent)
{
    // Only the length of the string is recorded; the full text goes into the stored consent.
    SetConsent("Fyber.SetGdprConsentString", {{"length", consent.size()}}, [&](AdapterConsent& c) { c.fyberConsentString = consent; });
}

void Adapters::FyberClearGdprConsentData()
{
    // Resetting both optionals makes ConsentJson drop the two Fyber keys again. The clear also
    // counts as a consent change, because it goes through SetConsent.
    SetConsent("Fyber.ClearGdprConsentData", json::object(), [&](AdapterConsent& c) {
        c.fyberGdprConsent.reset();
        c.fyberConsentString.reset();
        ++c.fyberCleared;
    });
}

void Adapters::AudienceNetworkSetDataProcessingOptions(const std::vector<std::string>& options, int country, int state)
{
    SetConsent("AudienceNetwork.SetDataProcessingOptions", {{"value", options}, {"country", country}, {"state", state}},
               [&](AdapterConsent& c) {
                   // The three values are replaced together. A load line later carries only the
                   // options, so country and state appear just in this consent line and in
                   // Current.
                   c.audienceNetworkOptions = options;
                   c.audienceNetworkCountry = country;
                   c.audienceNetworkState = state;
               });
}

AdapterConsent Adapters::Current()
{
    SdkState& s = Sdk();
    std::lock_guard lock(s.mutex);
    return s.consent;
}

int Adapters::Changes()
{
    SdkState& s = Sdk();
    std::lock_guard lock(s.mutex);
    return s.consentChanges;
}

void ResetAdsSdkForTests()
{
    // The other parts are reset before the mutex below is taken, so none of their code runs while
    // it is held.
    IosAdsPlugin::ResetForTests();
    Simulator::ResetForTests();
    AmazonAds::ResetForTests();
    AndroidClasses::ResetForTests();
    SdkState& s = Sdk();
    std::lock_guard lock(s.mutex);
    // A fresh value also sets the Fyber clear counter back to its default.
    s.consent = AdapterConsent{};
    s.consentChanges = 0;
    s.starts = 0;
    s.testSuiteOpen = false;
}

// ---- AdObject --------------------------------------------------------------------------------

AdObject::AdObject(AdFormat format, std::string unitId)
    : format(format), unitId(std::move(unitId)), id(Simulator::NewObjectId())
{
    // The matching ObjectDestroyed comes from Destroy and not from the destructor, so an ad that
    // is merely dropped does not report its end.
    Simulator::ObjectCreated(Kind());
}

AdObject::~AdObject() = default;

std::string AdObject::Kind() const { return ToString(format); }

json AdObject::Describe() const { return {{"unit", unitId}, {"format", ToString(format)}, {"object", id}}; }

void AdObject::SetHandlers(Handlers value)
{
    std::lock_guard lock(mutex);
    handlers = std::move(value);
}

void AdObject::ClearHandlers()
{
    std::lock_guard lock(mutex);
    handlers = Handlers{};
}

bool AdObject::IsLoaded() const
{
    std::lock_guard lock(mutex);
    // Asking a destroyed ad is reported as a violation but still answered, with false.
    if (destroyed) Simulator::Violation("IsLoaded on a destroyed " + Kind() + " " + unitId);
    return loaded && !destroyed;
}

bool AdObject::IsDestroyed() const
{
    std::lock_guard lock(mutex);
    return destroyed;
}

std::string AdObject::ResponseAdapter() const
{
    std::lock_guard lock(mutex);
    return adapter;
}

// Guard for calls that need a living ad. It reports the violation itself, so a caller only has to
// return when it gets false.
bool AdObject::CheckAlive(const std::string& call) const
{
    std::lock_guard lock(mutex);
    if (!destroyed) return true;
    Simulator::Violation(call + " on a destroyed " + Kind() + " " + unitId);
    return false;
}

// Schedules an event for this ad. The ad must be owned by a shared pointer, which is why the
// Create functions use make_shared. The captured pointer keeps it alive until delivery, even if
// the app has let go of it.
void AdObject::Post(double delay, std::function<void(Handlers&)> event)
{
    std::shared_ptr<AdObject> self = shared_from_this();
    Simulator::Deliver(delay, [self, event = std::move(event)] {
        Handlers current;
        {
            std::lock_guard lock(self->mutex);
            // Events that were queued before a Destroy are dropped here, unless the fault setting
            // asks for late delivery.
            if (self->destroyed && !Simulator::CurrentFaults().deliverAfterDestroy) return;
            // The handlers are read at delivery and not when the event was posted, so a replaced
            // or cleared set takes effect on events already waiting. The copy lets the event run
            // without the lock, so a handler may call the ad again.
            current = self->handlers;
        }
        event(current);
    });
}

void AdObject::LoadAd(const AdRequest& request)
{
    if (!CheckAlive("LoadAd")) return;
    Simulator::MaybeThrow("LoadAd");
    json fields = Describe();
    fields["extras"] = request.extras;
    fields["consent"] = ConsentJson(Adapters::Current());
    if (format == AdFormat::Banner || format == AdFormat::MediumRectangle) {
        // The cast relies on these two formats being used by BannerView alone; the full-screen
        // factories pass the other two.
        const BannerView* view = static_cast<const BannerView*>(this);
        // The getters return pixels, so dividing by the density gives dp again. At 2 pixels per
        // dp, a 320 dp banner yields 640 and is recorded as 320.
        fields["size"] = {{"width", view->GetWidthInPixels() / Simulator::PixelsPerDp()},
                          {"height", view->GetHeightInPixels() / Simulator::PixelsPerDp()}};
    }
    Simulator::Record("load", fields);
    const LoadScript load = Simulator::NextLoad(unitId);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex);
        // Numbers the loads of this ad, so that an answer can tell whether it still belongs to the
        // newest one. If load 2 starts while load 1 is waiting, the answer to load 1 finds 1
        // against 2 and is dropped without a handler call.
        generation = ++loadGeneration;
    }
    // A hanging load never answers. As the generation has already moved on, it also silences an
    // earlier load that was still waiting.
    if (load.result == LoadScript::Result::Hang) return;
    std::shared_ptr<AdObject> self = shared_from_this();
    Post(load.latency, [self, load, generation](Handlers& h) {
        {
            std::lock_guard lock(self->mutex);
            if (generation != self->loadGeneration) return;   // a newer load replaced this one
            if (load.result == LoadScript::Result::Fill) {
                self->loaded = true;
                self->adapter = load.adapter;
                self->micros = load.micros;
                self->currency = load.currency;
                // The start of the age that FullScreenAd::Show compares with the expiry, so a new
                // fill starts it again.
                self->loadedAt = Simulator::Now();
            } else if (self->format != AdFormat::Interstitial && self->format != AdFormat::Rewarded) {
                // A failed reload takes a banner or rectangle out of the loaded state, and Refresh
                // then draws nothing until the next fill. An interstitial or rewarded ad keeps a
                // fill it already had.
                self->loaded = false;
            }
        }
        if (load.result == LoadScript::Result::Fill) {
            Simulator::Record("loaded", {{"unit", self->unitId}, {"adapter", load.adapter}});
            // Runs after the lock is released, because the banner's version takes it again. A
            // visible banner is therefore drawn, and its impression recorded, before the loaded
            // handler hears of the fill.
            self->OnLoaded();
            if (h.loaded) h.loaded();
        } else {
            Simulator::Record("no_fill", {{"unit", self->unitId}, {"error", load.error}});
            if (h.failedToLoad) h.failedToLoad(load.error);
        }
    });
}

void AdObject::Destroy()
{
    RequireMainThread("Destroy");
    {
        std::lock_guard lock(mutex);
        if (destroyed) {
            Simulator::Violation("Destroy on a destroyed " + Kind() + " " + unitId);
            return;
        }
        // The flag is set under the lock, so of two calls only one gets past this point. The
        // clean-up follows outside the lock, since FullScreenAd::OnDestroyed takes it again.
        destroyed = true;
    }
    Simulator::ObjectDestroyed(Kind());
    OnDestroyed();
    Simulator::Record("destroy", Describe());
}

// ---- BannerView ------------------------------------------------------------------------------

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdObject(size.width == 300 && size.height == 250 ? AdFormat::MediumRectangle : AdFormat::Banner, std::move(unitId)),
      size(size), position(position)
{
}

// The constructor derives the format from the size: exactly 300 by 250 becomes MediumRectangle,
// anything else Banner.
std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position)
{
    AdOverlay::Ensure();
    auto view = std::make_shared<BannerView>(std::move(unitId), size, position);
    Simulator::Record("create", view->Describe());
    return view;
}

float BannerView::GetWidthInPixels() const
{
    // A width of zero or less means the full screen width. On a 400 dp screen at 2 pixels per dp,
    // width 0 gives 800 pixels and width 320 gives 640.
    const float dp = size.width > 0 ? size.width : Simulator::ScreenWidthDp();
    return dp * Simulator::PixelsPerDp();
}

float BannerView::GetHeightInPixels() const { return size.height * Simulator::PixelsPerDp(); }

bool BannerView::IsVisible() const
{
    std::lock_guard lock(mutex);
    return visible;
}

float BannerView::X() const
{
    std::lock_guard lock(mutex);
    // Custom coordinates are returned as set, in dp, with no clamping to the screen.
    if (position == AdPosition::Custom) return static_cast<float>(customX);
    const float width = size.width > 0 ? size.width : Simulator::ScreenWidthDp();
    // Top and bottom banners are centred: a 320 dp banner on a 400 dp screen starts at 40.
    return (Simulator::ScreenWidthDp() - width) / 2.0f;
}

float BannerView::Y() const
{
    std::lock_guard lock(mutex);
    switch (position) {
    case AdPosition::Top: return 0.0f;
    // Places the lower edge on the screen's lower edge: 50 dp high on an 800 dp screen gives 750.
    case AdPosition::Bottom: return Simulator::ScreenHeightDp() - size.height;
    case AdPosition::Custom: return static_cast<float>(customY);
    }
    return 0.0f;
}

void BannerView::Show()
{
    RequireMainThread("BannerView.Show");
    if (!CheckAlive("BannerView.Show")) return;
    {
        std::lock_guard lock(mutex);
        // Remembered even when nothing is loaded yet. Refresh then returns early, and the next
        // fill draws the banner through OnLoaded.
        visible = true;
    }
    Simulator::Record("show", Describe());
    Refresh();
}

void BannerView::Hide()
{
    RequireMainThread("BannerView.Hide");
    if (!CheckAlive("BannerView.Hide")) return;
    {
        std::lock_guard lock(mutex);
        // The fill and its impression mark stay, so showing the same advert again draws it without
        // a second impression.
        visible = false;
    }
    Simulator::HidePanel(id);
    Simulator::Record("hide", Describe());
}

void BannerView::SetPosition(AdPosition value)
{
    RequireMainThread("BannerView.SetPosition");
    if (!CheckAlive("BannerView.SetPosition")) return;
    {
        std::lock_guard lock(mutex);
        position = value;
    }
    json fields = Describe();
    fields["position"] = value == AdPosition::Top ? "top" : value == AdPosition::Bottom ? "bottom" : "custom";
    Simulator::Record("position", fields);
    Refresh();
}

void BannerView::SetPosition(int xDp, int yDp)
{
    RequireMainThread("BannerView.SetPosition");
    if (!CheckAlive("BannerView.SetPosition")) return;
    {
        std::lock_guard lock(mutex);
        position = AdPosition::Custom;
        customX = xDp;
        customY = yDp;
    }
    json fields = Describe();
    fields["x"] = xDp;
    fields["y"] = yDp;
    Simulator::Record("position", fields);
    // Redraws at the new place if the banner is visible and loaded; otherwise the position is kept
    // for the next draw.
    Refresh();
}

void BannerView::OnLoaded()
{
    {
        std::lock_guard lock(mutex);
        impressionCounted = false;   // a new advert
    }
    Refresh();
}

void BannerView::OnDestroyed()
{
    Simulator::HidePanel(id);
    // Removes the click callback along with the panel, so the simulator keeps nothing that refers
    // to this ad's panel.
    Simulator::SetPanelClicker(id, nullptr);
}

// Draws or redraws the panel, and does nothing unless the banner is visible, loaded and not
// destroyed. Show, both moves and each fill end here, so this is the one place that decides on an
// impression.
void BannerView::Refresh()
{
    Panel panel;
    bool impression = false;
    {
        std::lock_guard lock(mutex);
        if (!visible || !loaded || destroyed) return;
        panel.id = id;
        panel.format = format;
        panel.unitId = unitId;
        panel.adapter = adapter;
        panel.width = size.width > 0 ? size.width : Simulator::ScreenWidthDp();
        panel.height = size.height;
        // Test and mark happen under one lock, so two refreshes on different threads cannot both
        // count the same advert.
        impression = !impressionCounted;
        impressionCounted = true;
    }
    // X and Y take the ad's lock themselves, so they are called after the block above has released
    // it.
    panel.x = X();
    panel.y = Y();
    Simulator::ShowPanel(panel);
    // The simulator holds the clicker, and a weak pointer keeps that from prolonging the ad's
    // life. A click after the ad is gone does nothing.
    std::weak_ptr<AdObject> weak = weak_from_this();
    Simulator::SetPanelClicker(id, [weak] {
        if (auto self = weak.lock()) {
            Simulator::Record("click", self->Describe());
            self->Post(0.0, [](Handlers& h) { if (h.clicked) h.clicked(); });
        }
    });
    if (impression) Impression();
}

void BannerView::Impression()
{
    std::int64_t value = 0;
    std::string code;
    {
        std::lock_guard lock(mutex);
        // Copied now, so the paid handler reports the value of this fill even if a newer load
        // changes the fields before delivery.
        value = micros;
        code = currency;
    }
    Simulator::Record("impression", Describe());
    const UnitScript& script = Simulator::ScriptFor(unitId);
    if (script.paid) {
        Simulator::Record("paid", {{"unit", unitId}, {"micros", value}, {"currency", code}});
        Post(0.0, [value, code](Handlers& h) { if (h.paid) h.paid(value, code); });
    }
    if (script.player && script.player->click) {
        // The scripted click is recorded at once, but its handler follows 0.1 later.
        Simulator::Record("click", Describe());
        Post(0.1, [](Handlers& h) { if (h.clicked) h.clicked(); });
    }
}

// ---- FullScreenAd ----------------------------------------------------------------------------

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId) : AdObject(format, std::move(unitId)) {}

std::shared_ptr<FullScreenAd> FullScreenAd::CreateInterstitial(std::string unitId)
{
    AdOverlay::Ensure();
    auto ad = std::make_shared<FullScreenAd>(AdFormat::Interstitial, std::move(unitId));
    Simulator::Record("create", ad->Describe());
    return ad;
}

std::shared_ptr<FullScreenAd> FullScreenAd::CreateRewarded(std::string unitId)
{
    AdOverlay::Ensure();
    auto ad = std::make_shared<FullScreenAd>(AdFormat::Rewarded, std::move(unitId));
    Simulator::Record("create", ad->Describe());
    return ad;
}

bool FullScreenAd::IsOpen() const
{
    std::lock_guard lock(mutex);
    return open;
}

void FullScreenAd::Show()
{
    RequireMainThread("FullScreenAd.Show");
    if (!CheckAlive("FullScreenAd.Show")) return;
    Simulator::Record("show", Describe());
    // Taken by value, so the whole show works from one script, and the player reference further
    // down stays valid until the method returns.
    const UnitScript script = Simulator::ScriptFor(unitId);
    std::string failure;
    Panel panel;
    std::int64_t value = 0;
    std::string code;
    {
        std::lock_guard lock(mutex);
        // The first matching reason wins. Close sets closed and a later load does not clear it, so
        // one object opens at most once, even after another fill. A negative expiry means no
        // limit. With expiry 60 and a fill at 100, a show at 160 still passes and one at 161
        // fails. TryOccupyFullScreen must stay last, because it claims the shared slot and a later
        // failure would leave it claimed.
        if (open || closed) failure = "The ad has already been shown.";
        else if (!loaded) failure = "The ad is not ready.";
        else if (script.expiry >= 0 && Simulator::Now() - loadedAt > script.expiry) failure = "The ad has expired.";
        else if (!script.show.opens) failure = script.show.error;
        else if (!Simulator::TryOccupyFullScreen(id)) failure = "Another full-screen ad is already showing.";
        if (failure.empty()) {
            open = true;
            // The fill is used up by opening, so IsLoaded is false while the ad is on screen.
            loaded = false;
            value = micros;
            code = currency;
            panel.id = id;
            panel.format = format;
            panel.unitId = unitId;
            panel.adapter = adapter;
            panel.width = Simulator::ScreenWidthDp();
            panel.height = Simulator::ScreenHeightDp();
            panel.fullScreen = true;
            if (format == AdFormat::Rewarded) panel.rewardAt = Simulator::Now() + RewardSeconds;
        }
    }
    if (!failure.empty()) {
        Simulator::Record("show_failed", {{"unit", unitId}, {"error", failure}});
        // The failure reaches the app through Post and not from inside Show, as the other events
        // do.
        Post(0.0, [failure](Handlers& h) { if (h.failedToShow) h.failedToShow(failure); });
        return;
    }
    std::shared_ptr<FullScreenAd> self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
    // The closer is held by the simulator, so it gets only a weak pointer. A press posts Close,
    // which does nothing if the ad has closed in the meantime.
    std::weak_ptr<FullScreenAd> weak = self;
    Simulator::SetFullScreenCloser(id, [weak] {
        if (auto ad = weak.lock()) ad->Post(0.0, [ad](Handlers&) { ad->Close(true); });
    });
    Simulator::ShowPanel(panel);
    Post(0.0, [](Handlers& h) { if (h.opening) h.opening(); });
    Simulator::Record("impression", Describe());
    if (script.paid) {
        Simulator::Record("paid", {{"unit", unitId}, {"micros", value}, {"currency", code}});
        Post(0.0, [value, code](Handlers& h) { if (h.paid) h.paid(value, code); });
    }
    // Without a scripted player the ad stays open until the closer is used or the ad is destroyed.
    // A rewarded ad then pays out after RewardSeconds only if it is still open, so closing early
    // earns nothing.
    if (!script.player) {
        if (format == AdFormat::Rewarded)
            Post(RewardSeconds, [self](Handlers&) {
                if (self->IsOpen()) self->EarnReward();
            });
        return;
    }
    const PlayerScript& player = *script.player;
    // The click never falls later than the close: closeAfter 5 gives 0.1, and closeAfter 0.05
    // gives 0.05. Unlike a banner's scripted click, it is recorded on delivery.
    if (player.click)
        Post(std::min(0.1, player.closeAfter), [self](Handlers& h) {
            Simulator::Record("click", self->Describe());
            if (h.clicked) h.clicked();
        });
    // The reward and the close share the same delay, so the reward has to be posted first. Their
    // order rests on the simulator keeping the posting order for equal times.
    if (format == AdFormat::Rewarded && player.reward == RewardTiming::BeforeClose)
        Post(player.closeAfter, [self](Handlers&) { self->EarnReward(); });
    Post(player.closeAfter, [self](Handlers&) { self->Close(false); });
    // With closeAfter 5 and rewardLag 0.5 the reward comes at 5.5, after the close. EarnReward
    // does not ask whether the ad is open, which is what lets this late reward through.
    if (format == AdFormat::Rewarded && player.reward == RewardTiming::AfterClose)
        Post(player.closeAfter + player.rewardLag, [self](Handlers&) { self->EarnReward(); });
}

void FullScreenAd::EarnReward()
{
    Handlers h;
    {
        std::lock_guard lock(mutex);
        // At most one reward per object, however many events ask for it.
        if (rewarded) return;
        rewarded = true;
        h = handlers;
    }
    Simulator::Record("reward", Describe());
    if (h.earnedReward) h.earnedReward();
}

void FullScreenAd::Close(bool byPlayer)
{
    Handlers h;
    {
        std::lock_guard lock(mutex);
        // A player's close and the scripted close may both be waiting; the first one closes the ad
        // and the second returns here.
        if (!open) return;
        open = false;
        closed = true;
        h = handlers;
    }
    // The slot and the panel are given up before the handler runs, so another full-screen ad can
    // open as soon as the app hears of the close.
    Simulator::ReleaseFullScreen(id);
    Simulator::HidePanel(id);
    Simulator::Record("close", {{"unit", unitId}, {"by", byPlayer ? "player" : "script"}});
    if (h.closed) h.closed();
    // The fault setting repeats the closed call, to show whether the app copes with hearing it
    // twice.
    if (Simulator::CurrentFaults().doubleClose && h.closed) h.closed();
}

void FullScreenAd::OnDestroyed()
{
    bool wasOpen = false;
    {
        std::lock_guard lock(mutex);
        wasOpen = open;
        open = false;
    }
    // Destroying an open ad frees the slot and the panel, but writes no close line and calls no
    // closed handler. An ad that is not open must leave the slot alone, as another ad may hold it.
    if (wasOpen) {
        Simulator::ReleaseFullScreen(id);
        Simulator::HidePanel(id);
    }
}

} // namespace sdk::ads
