/*
 * Plays a header-bidding SDK against the simulator's scripts. The static calls keep starts,
 * switches and consent in one mutex-guarded AmazonState that tests read back, and report what was
 * set through Simulator::Record. A request takes its scripted bid in Load and schedules the answer
 * on the delivery thread, where the matching handler runs unless the request was destroyed first.
 * Each request guards its changing fields with its own mutex and releases it before calling a
 * handler.
 */
#include "sdk/ads/Amazon.h"

#include "sdk/ads/AdsSimulator.h"

#include <nlohmann/json.hpp>

namespace sdk::ads {

namespace {

struct AmazonState {
    std::mutex mutex;
    std::vector<std::string> starts;
    bool testing = false;
    bool logging = false;
    AmazonConsentStatus consent = AmazonConsentStatus::Unknown;
    int consentChanges = 0;
};

AmazonState& Amazon()
{
    static AmazonState state;
    return state;
}

const char* ToText(AmazonConsentStatus status)
{
    switch (status) {
    case AmazonConsentStatus::ExplicitYes: return "explicit_yes";
    case AmazonConsentStatus::ExplicitNo: return "explicit_no";
    default: return "unknown";
    }
}

} // namespace

void AmazonAds::Initialize(const std::string& appKey, bool testKey)
{
    // Runs before anything is stored, so an injected failure leaves no start behind.
    Simulator::MaybeThrow("Amazon.Initialize");
    const std::string kind = testKey ? "test" : "app";
    {
        AmazonState& s = Amazon();
        std::lock_guard lock(s.mutex);
        // Appended on each call, so a double start shows up as two entries.
        s.starts.push_back(kind);
    }
    Simulator::Record("amazon_start", {{"key", kind}, {"key_present", !appKey.empty()}});
}

void AmazonAds::EnableTesting(bool enabled)
{
    {
        AmazonState& s = Amazon();
        std::lock_guard lock(s.mutex);
        s.testing = enabled;
    }
    Simulator::Record("amazon_testing", {{"value", enabled}});
}

void AmazonAds::EnableLogging(bool enabled)
{
    {
        AmazonState& s = Amazon();
        std::lock_guard lock(s.mutex);
        s.logging = enabled;
    }
    Simulator::Record("amazon_logging", {{"value", enabled}});
}

void AmazonAds::SetConsentStatus(AmazonConsentStatus status)
{
    Simulator::MaybeThrow("Amazon.SetConsentStatus");
    {
        AmazonState& s = Amazon();
        std::lock_guard lock(s.mutex);
        s.consent = status;
        // Counts calls, not differences: setting the same status twice adds 2.
        ++s.consentChanges;
    }
    Simulator::Record("consent", {{"setter", "Amazon.SetConsentStatus"}, {"value", ToText(status)}});
}

std::vector<std::string> AmazonAds::Starts()
{
    AmazonState& s = Amazon();
    std::lock_guard lock(s.mutex);
    return s.starts;
}

bool AmazonAds::TestingEnabled()
{
    AmazonState& s = Amazon();
    std::lock_guard lock(s.mutex);
    return s.testing;
}

bool AmazonAds::LoggingEnabled()
{
    AmazonState& s = Amazon();
    std::lock_guard lock(s.mutex);
    return s.logging;
}

AmazonConsentStatus AmazonAds::ConsentStatus()
{
    AmazonState& s = Amazon();
    std::lock_guard lock(s.mutex);
    return s.consent;
}

int AmazonAds::ConsentChanges()
{
    AmazonState& s = Amazon();
    std::lock_guard lock(s.mutex);
    return s.consentChanges;
}

void AmazonAds::ResetForTests()
{
    AmazonState& s = Amazon();
    std::lock_guard lock(s.mutex);
    s.starts.clear();
    s.testing = s.logging = false;
    s.consent = AmazonConsentStatus::Unknown;
    s.consentChanges = 0;
}

// ---- Requests --------------------------------------------------------------------------------

std::shared_ptr<AmazonRequest> AmazonRequest::Banner(int width, int height, std::string slotId)
{
    return std::make_shared<AmazonRequest>(width, height, std::move(slotId), false);
}

std::shared_ptr<AmazonRequest> AmazonRequest::Interstitial(std::string slotId)
{
    // An interstitial is given no size, so its bid comes back as 0 by 0.
    return std::make_shared<AmazonRequest>(0, 0, std::move(slotId), true);
}

// Create requests through a shared_ptr, as the factories do: Load calls shared_from_this, which
// throws std::bad_weak_ptr if no shared_ptr owns the object.
AmazonRequest::AmazonRequest(int width, int height, std::string slotId, bool interstitial)
    : width(width), height(height), slotId(std::move(slotId)), interstitial(interstitial),
      refreshId("amzn-refresh-" + std::to_string(Simulator::NewObjectId()))
{
    Simulator::ObjectCreated("amazon_request");
}

AmazonRequest::~AmazonRequest()
{
    std::lock_guard lock(mutex);
    // DestroyFetchManager has already counted a destroyed request, so each is subtracted once. The
    // simulator's mutex is taken while this one is held; don't lock them in the reverse order.
    if (!destroyed) Simulator::ObjectDestroyed("amazon_request");
}

void AmazonRequest::SetOnSuccess(std::function<void(const AmazonBid&)> handler)
{
    std::lock_guard lock(mutex);
    onSuccess = std::move(handler);
}

void AmazonRequest::SetOnFailure(std::function<void(const std::string&)> handler)
{
    std::lock_guard lock(mutex);
    onFailure = std::move(handler);
}

void AmazonRequest::SetAutoRefresh(bool enabled)
{
    std::lock_guard lock(mutex);
    autoRefresh = enabled;
}

bool AmazonRequest::AutoRefresh() const
{
    std::lock_guard lock(mutex);
    return autoRefresh;
}

void AmazonRequest::PutCustomTarget(const std::string& key, const std::string& value)
{
    std::lock_guard lock(mutex);
    // A repeated key replaces the old value; Load records the targets as they stand then.
    targets[key] = value;
}

std::map<std::string, std::string> AmazonRequest::CustomTargets() const
{
    std::lock_guard lock(mutex);
    return targets;
}

void AmazonRequest::Load()
{
    {
        // The lock ends with this block because CustomTargets below takes the same mutex, which
        // isn't recursive.
        std::lock_guard lock(mutex);
        if (destroyed) {
            Simulator::Violation("Load on a destroyed Amazon request " + slotId);
            return;
        }
    }
    Simulator::Record("bid_request", {{"slot", slotId}, {"width", width}, {"height", height},
                                      {"interstitial", interstitial}, {"targets", CustomTargets()}});
    // Copied now, so a script set before the answer arrives doesn't alter it.
    const BidScript bid = Simulator::ScriptFor(slotId).bid;
    // No event is scheduled, so neither handler runs for this load.
    if (bid.result == BidScript::Result::Hang) return;
    // Keeps the request alive until the event is released, even if the caller drops its pointer.
    std::shared_ptr<AmazonRequest> self = shared_from_this();
    Simulator::Deliver(bid.latency, [self, bid] {
        std::function<void(const AmazonBid&)> success;
        std::function<void(const std::string&)> failure;
        {
            std::lock_guard lock(self->mutex);
            // Destroyed while the bid was pending: no handler runs and no result is recorded.
            if (self->destroyed) return;
            // Copied so they can run unlocked: a handler may call DestroyFetchManager, which locks
            // this mutex and clears the originals.
            success = self->onSuccess;
            failure = self->onFailure;
        }
        if (bid.result == BidScript::Result::Bid) {
            Simulator::Record("bid", {{"slot", self->slotId}, {"price", bid.price}});
            if (success) success(AmazonBid{bid.price, self->slotId, self->width, self->height});
        } else {
            Simulator::Record("no_bid", {{"slot", self->slotId}, {"error", bid.error}});
            if (failure) failure(bid.error);
        }
    });
}

void AmazonRequest::DestroyFetchManager()
{
    {
        std::lock_guard lock(mutex);
        // A second call does nothing, which keeps the live count and the log at one destruction
        // per request.
        if (destroyed) return;
        destroyed = true;
        onSuccess = nullptr;
        onFailure = nullptr;
    }
    Simulator::ObjectDestroyed("amazon_request");
    Simulator::Record("bid_destroy", {{"slot", slotId}});
}

} // namespace sdk::ads
