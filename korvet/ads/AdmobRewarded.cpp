/*
 * Loads and shows rewarded adverts through a replaceable client and settles the outcome of each
 * show. NewClient subscribes handlers that run on the delivery thread; they stop or start timers
 * there and queue reward, stage and caller decisions through ThreadManager. A close passes through
 * DecideClose to the DecideReward routine, whose last step loads the next advert or finishes the
 * fast request. The shared alive flag turns handlers and queued work into no-ops after
 * destruction. Both units must come from Create, since Load uses the timer and weak pointer set up
 * there.
 */
#include "korvet/ads/AdmobRewarded.h"

#include "engine/core/Time.h"
#include "korvet/ads/AdsReporting.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/threads/ThreadManager.h"

namespace korvet {

namespace {

// The hub can be null, so each use tests the result.
EventManager* Hub() { return EventManager::Instance(); }

// Tells the caller first and the hub second, and reports either the reward or the cancel, not
// both.
void RewardOrCancel(bool rewarded, const RewardedAdCallbacks& callbacks)
{
    if (rewarded) {
        if (callbacks.OnRewardUser) callbacks.OnRewardUser();
        if (EventManager* hub = Hub()) hub->EmitRewardUser();
    } else {
        if (callbacks.OnAdCanceled) callbacks.OnAdCanceled();
        if (EventManager* hub = Hub()) hub->EmitRewardCancelled();
    }
}

// Waits on the main thread, at most the late-reward window, for a reward reported after the close.
engine::Routine DecideReward(std::shared_ptr<std::atomic<bool>> reward, std::shared_ptr<std::atomic<bool>> alive,
                             RewardedAdCallbacks callbacks, std::function<void()> after)
{
    // The flags and callbacks are parameters by value, so they stay valid in the suspended routine
    // even if the unit goes away. A reward already set skips the wait. With a close at 20.0 s, a
    // reward at 20.4 s ends the loop on a following frame, while none by 21.0 s means a cancel.
    const double until = engine::Time::UnscaledSeconds() + RewardedShowBase::LateRewardWindowSeconds;
    while (!reward->load() && engine::Time::UnscaledSeconds() < until) co_await engine::NextFrame{};
    // The unit may have been destroyed during the wait; then neither reward, cancel nor `after` is
    // run.
    if (!alive->load()) co_return;
    RewardOrCancel(reward->load(), callbacks);
    if (after) after();
}

} // namespace

// ---- Shared ----------------------------------------------------------------------------------

RewardedShowBase::~RewardedShowBase()
{
    // The flag falls before the client is dropped, so an event arriving in between finds it false.
    // After an earlier DestroyAdUnit both steps have no effect.
    alive->store(false);
    DropClient();
}

// An empty creator, or one that returns null, leaves _client null after the old client is gone, so
// callers must test it.
void RewardedShowBase::NewClient(const ClientCreator& creator, Handlers handlers, std::shared_ptr<std::atomic<bool>> live)
{
    DropClient();
    _client = creator ? creator() : nullptr;
    if (!_client) return;
    // The wrapper holds the shared flag and not the unit, so a late event can still read it and do
    // nothing. Handlers left empty are skipped.
    auto guard = [live](std::function<void()> handler) {
        return [live, handler] { if (live->load() && handler) handler(); };
    };
    // DropClient removes by the same index, so a token's slot must match its event in both places.
    tokens[0] = _client->OnAdLoaded().Add(guard(handlers.loaded));
    tokens[1] = _client->OnAdFailedToLoad().Add([h = guard(handlers.failedToLoad)](const std::string&) { h(); });
    tokens[2] = _client->OnAdFailedToShow().Add([h = guard(handlers.failedToShow)](const std::string&) { h(); });
    tokens[3] = _client->OnAdOpening().Add(guard(handlers.opening));
    tokens[4] = _client->OnAdClosed().Add(guard(handlers.closed));
    // The reward is written straight to the atomic flag instead of being queued, so the polling
    // routine sees it whether it comes before or after the close.
    tokens[5] = _client->OnUserEarnedReward().Add([reward = _mustRewardUser, live] { if (live->load()) reward->store(true); });
    // Held weakly, because a strong pointer inside the client's own subscription would keep the
    // client alive in a cycle.
    std::weak_ptr<IAdmobRewardedClient> client = _client;
    tokens[6] = _client->OnPaidEvent().Add([live, client](std::int64_t value, const std::string& currency) {
        auto paying = client.lock();
        // Unit id and adapter are read now, while this client exists; by the time the queued
        // report runs, Load may have replaced it.
        if (live->load() && paying) QueuePaid(live, value, currency, paying->AdUnitId(), paying->GetMediationAdapterClassName());
    });
}

// Can be called repeatedly. Handlers are removed before Destroy, so events raised by the
// destruction do not reach them.
void RewardedShowBase::DropClient()
{
    if (!_client) return;
    _client->OnAdLoaded().Remove(tokens[0]);
    _client->OnAdFailedToLoad().Remove(tokens[1]);
    _client->OnAdFailedToShow().Remove(tokens[2]);
    _client->OnAdOpening().Remove(tokens[3]);
    _client->OnAdClosed().Remove(tokens[4]);
    _client->OnUserEarnedReward().Remove(tokens[5]);
    _client->OnPaidEvent().Remove(tokens[6]);
    _client->Destroy();
    _client.reset();
}

void RewardedShowBase::DecideClose(bool isFast, std::function<void()> after)
{
    // A copy, so the routine keeps the callbacks of this show whatever happens to the member while
    // it waits.
    const RewardedAdCallbacks callbacks = _rewardedAdCallbacks;
    if (callbacks.OnAdClosed) callbacks.OnAdClosed(isFast);
    engine::Routine decision = DecideReward(_mustRewardUser, alive, callbacks, std::move(after));
    if (ThreadManager* manager = ThreadManager::Instance()) manager->StartRoutine(std::move(decision));
}

// Static and fed with copies, so the queued report needs neither the unit nor its client. The flag
// is tested again on the main thread, because the unit may be destroyed after queueing. Without a
// hub the impression count is 0.
void RewardedShowBase::QueuePaid(std::shared_ptr<std::atomic<bool>> live, std::int64_t value, const std::string& currency,
                                 const std::string& unit, const std::optional<std::string>& adapter)
{
    ThreadManager::RunOnMainThread([live, value, currency, unit, adapter] {
        if (!live->load()) return;
        const EventManager* hub = Hub();
        AdsReporting::SendLtvEvents({value, currency, "rewarded_video", unit, adapter, hub ? hub->AllRewardedVideoImpressions() : 0});
    });
}

// ---- Regular ---------------------------------------------------------------------------------

std::shared_ptr<AdmobRewarded> AdmobRewarded::Create(ClientCreator clientCreator, ClientCreator fastClientCreator,
                                                     std::function<void()> defaultOnShowAction,
                                                     std::function<void()> defaultOnCloseAction)
{
    // The order matters: weak pointers need an owning shared_ptr, and Load stops the retry timer
    // first, so the timer must exist before it. The first request goes out before Create returns.
    auto unit = std::make_shared<AdmobRewarded>(std::move(clientCreator), std::move(fastClientCreator),
                                                std::move(defaultOnShowAction), std::move(defaultOnCloseAction));
    std::weak_ptr<AdmobRewarded> weak = unit;
    // The unit owns the timer, so the callback holds the unit weakly to avoid a cycle.
    unit->_tryAgainTimer = std::make_unique<AdTimer>(DefaultTryAgainTimeInSeconds, [weak] {
        if (auto self = weak.lock(); self && self->Live()) self->Load();
    });
    unit->Load();
    return unit;
}

AdmobRewarded::AdmobRewarded(ClientCreator clientCreator, ClientCreator fastClientCreator,
                             std::function<void()> defaultOnShowAction, std::function<void()> defaultOnCloseAction)
    : _clientCreator(std::move(clientCreator)), _fastClientCreator(std::move(fastClientCreator))
{
    _defaultOnShowAction = std::move(defaultOnShowAction);
    _defaultOnCloseAction = std::move(defaultOnCloseAction);
}

AdmobRewarded::~AdmobRewarded()
{
    // The timer is missing when the unit was constructed without Create. The fast unit is shut
    // down explicitly, since others may still hold a pointer to it; the base destructor then drops
    // the client.
    if (_tryAgainTimer) _tryAgainTimer->DestroyTimer();
    if (fast) fast->DestroyAdUnit();
}

std::string AdmobRewarded::AdUnitId() const { return _client ? _client->AdUnitId() : std::string(); }
bool AdmobRewarded::IsLoaded() const { return _client && _client->IsLoaded(); }

std::optional<std::string> AdmobRewarded::MediationAdapterClassName() const
{
    if (!_client) return std::nullopt;
    return _client->GetMediationAdapterClassName();
}

// Returns false, without calling any callback, when the unit is destroyed, a show is under way, or
// nothing is loaded and no fast creator was given. True means a show or a fast request was
// started, not that an advert appeared.
bool AdmobRewarded::Show(RewardedAdCallbacks rewardedAdCallbacks)
{
    if (!Live() || showing) return false;
    if (_client && _client->IsLoaded()) {
        _rewardedAdCallbacks = std::move(rewardedAdCallbacks);
        // Cleared before the show, so a reward from an earlier one cannot pay for this one.
        // Clearing endQueued lets one close or failed show end this show.
        _mustRewardUser->store(false);
        endQueued = false;
        // Set before the client's Show, because the closed and failedToShow handlers ignore events
        // while it is false.
        showing = true;
        _client->Show();
        return true;
    }
    if (!_fastClientCreator) return false;
    _rewardedAdCallbacks = rewardedAdCallbacks;
    showing = true;
    std::weak_ptr<AdmobRewarded> weak = weak_from_this();
    // The last argument runs when the fast request failed or its advert closed: it lifts the
    // refusal of new shows and releases the fast unit. It holds this unit weakly, as this unit
    // owns the fast one.
    fast = AdmobFastRewarded::Create(_fastClientCreator, _defaultOnShowAction, _defaultOnCloseAction, [weak] {
        if (auto self = weak.lock()) {
            self->showing = false;
            self->fast.reset();
        }
    });
    return fast->Show(std::move(rewardedAdCallbacks));
}

// Each call replaces the client, wires new handlers and sends one request. It is reached from
// Create, from the retry timer and after the end of each regular show.
void AdmobRewarded::Load()
{
    if (!Live()) return;
    _tryAgainTimer->Stop();
    std::weak_ptr<AdmobRewarded> weak = weak_from_this();
    // The unit is looked up when the work runs, not when it is queued, so work for a destroyed
    // unit is dropped.
    auto onMain = [weak](auto work) {
        ThreadManager::RunOnMainThread([weak, work] {
            if (auto self = weak.lock(); self && self->Live()) work(*self);
        });
    };
    Handlers h;
    h.loaded = [weak, onMain] {
        if (auto self = weak.lock()) self->_tryAgainTimer->Stop();
        onMain([](AdmobRewarded&) { if (EventManager* hub = Hub()) hub->EmitRewardedVideoReady(); });
    };
    // No client is reused: when the timer ends, Load builds a new one.
    h.failedToLoad = [weak] { if (auto self = weak.lock()) self->_tryAgainTimer->Start(); };
    h.opening = [weak, onMain] {
        // The default action runs at once on the delivery thread, while the caller's OnAdShown
        // waits for the main thread. Its argument is false here and true in the fast unit.
        if (auto self = weak.lock(); self && self->_defaultOnShowAction) self->_defaultOnShowAction();
        onMain([](AdmobRewarded& self) {
            if (self._rewardedAdCallbacks.OnAdShown) self._rewardedAdCallbacks.OnAdShown(false);
            AdsReporting::SendAdAnalytics(AdvertType::Rewarded, AdvertEvent::Show);
            if (EventManager* hub = Hub()) hub->EmitImpressionRewardedVideo();
        });
    };
    h.closed = [weak, onMain] {
        auto self = weak.lock();
        // A close outside a show is ignored. The exchange lets only the first close or failed show
        // through, so the default close action and the reward decision cannot run twice for one
        // show.
        if (!self || !self->showing || self->endQueued.exchange(true)) return;
        if (self->_defaultOnCloseAction) self->_defaultOnCloseAction();
        onMain([weak](AdmobRewarded& unit) {
            unit.DecideClose(false, [weak] {
                auto s = weak.lock();
                if (!s || !s->Live()) return;
                // Cleared only once the reward is decided: an earlier Show would reset the reward
                // flag that the routine is still polling. Load then replaces the used client.
                s->showing = false;
                s->Load();
                AdsReporting::SendAdAnalytics(AdvertType::Rewarded, AdvertEvent::Close);
            });
        });
    };
    h.failedToShow = [weak, onMain] {
        auto self = weak.lock();
        if (!self || !self->showing || self->endQueued.exchange(true)) return;
        onMain([](AdmobRewarded& unit) {
            // Copied before the callbacks run. There is no late-reward wait on this path: the
            // cancel follows the close directly and the next load starts at once.
            const RewardedAdCallbacks callbacks = unit._rewardedAdCallbacks;
            if (callbacks.OnAdClosed) callbacks.OnAdClosed(false);
            RewardOrCancel(false, callbacks);
            unit.showing = false;
            unit.Load();
        });
    };
    NewClient(_clientCreator, std::move(h), alive);
    // The local pointer keeps this client alive through the request even if _client is replaced
    // meanwhile. When RequestAd returns false no load event can be counted on, so the retry timer
    // is started here.
    const std::shared_ptr<IAdmobRewardedClient> requesting = _client;
    if (requesting && !RequestAd([&] { requesting->LoadAd(); }, requesting->AdUnitId())) _tryAgainTimer->Start();
}

void AdmobRewarded::DestroyAdUnit()
{
    // The exchange makes a second call a no-op. With the flag false, queued work and a pending
    // reward decision for a show under way are dropped without further callbacks.
    if (!alive->exchange(false)) return;
    _tryAgainTimer->DestroyTimer();
    if (fast) fast->DestroyAdUnit();
    DropClient();
}

// ---- Fast ------------------------------------------------------------------------------------

std::shared_ptr<AdmobFastRewarded> AdmobFastRewarded::Create(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                                                             std::function<void()> defaultOnCloseAction,
                                                             std::function<void()> onFinished)
{
    // Nothing is requested until Show; Create only prepares the time-out.
    auto unit = std::make_shared<AdmobFastRewarded>(std::move(clientCreator), std::move(defaultOnShowAction),
                                                    std::move(defaultOnCloseAction), std::move(onFinished));
    std::weak_ptr<AdmobFastRewarded> weak = unit;
    unit->_timeoutTimer = std::make_unique<AdTimer>(DefaultTimeout, [weak] {
        // The time-out counts only while the request is open. Once the stage has moved on to
        // Showing or Failed, a late timer does nothing.
        if (auto self = weak.lock(); self && self->alive->load() && self->stage == Stage::Requesting) self->Fail();
    });
    return unit;
}

AdmobFastRewarded::AdmobFastRewarded(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                                     std::function<void()> defaultOnCloseAction, std::function<void()> finished)
    : _clientCreator(std::move(clientCreator)), onFinished(std::move(finished))
{
    _defaultOnShowAction = std::move(defaultOnShowAction);
    _defaultOnCloseAction = std::move(defaultOnCloseAction);
}

AdmobFastRewarded::~AdmobFastRewarded()
{
    if (_timeoutTimer) _timeoutTimer->DestroyTimer();
}

bool AdmobFastRewarded::IsLoaded() const { return _client && _client->IsLoaded(); }
std::string AdmobFastRewarded::AdUnitId() const { return _client ? _client->AdUnitId() : std::string(); }

std::optional<std::string> AdmobFastRewarded::MediationAdapterClassName() const
{
    if (!_client) return std::nullopt;
    return _client->GetMediationAdapterClassName();
}

bool AdmobFastRewarded::Show(RewardedAdCallbacks rewardedAdCallbacks)
{
    _rewardedAdCallbacks = std::move(rewardedAdCallbacks);
    // A new unit has no client, so it takes the Load path, and the loaded handler shows the advert
    // by itself. A failed show sets hasExpired, which forces a new load even if the old client
    // still reports an advert.
    if (hasExpired || !IsLoaded()) {
        Load();
    } else {
        stage = Stage::Showing;
        _client->Show();
    }
    return true;
}

void AdmobFastRewarded::Load()
{
    if (_rewardedAdCallbacks.OnFastAdRequested) _rewardedAdCallbacks.OnFastAdRequested();
    std::weak_ptr<AdmobFastRewarded> weak = weak_from_this();
    auto onMain = [weak](auto work) {
        ThreadManager::RunOnMainThread([weak, work] {
            if (auto self = weak.lock(); self && self->alive->load()) work(*self);
        });
    };
    Handlers h;
    h.loaded = [weak, onMain] {
        // Stopped on the delivery thread as soon as the advert arrives, so waiting for the main
        // thread does not use up the time-out. The stage test below settles the race with a
        // time-out already fired.
        if (auto self = weak.lock()) self->_timeoutTimer->Stop();
        onMain([](AdmobFastRewarded& self) {
            if (self.stage != Stage::Requesting) return;   // too late: the request already failed
            if (EventManager* hub = Hub()) hub->EmitRewardedVideoReady();
            self._mustRewardUser->store(false);
            // Set before the client's Show, since failedToShow acts only in stage Showing.
            self.stage = Stage::Showing;
            if (self._client) self._client->Show();
        });
    };
    h.failedToLoad = [weak, onMain] {
        if (auto self = weak.lock()) self->_timeoutTimer->Stop();
        onMain([](AdmobFastRewarded& self) { if (self.stage == Stage::Requesting) self.Fail(); });
    };
    h.failedToShow = [weak, onMain] {
        if (auto self = weak.lock()) self->hasExpired = true;
        // A failed show ends like a failed request, through OnFastAdFailed, without OnAdClosed or
        // a cancel.
        onMain([](AdmobFastRewarded& self) { if (self.stage == Stage::Showing) self.Fail(); });
    };
    h.opening = [weak, onMain] {
        if (auto self = weak.lock(); self && self->_defaultOnShowAction) self->_defaultOnShowAction();
        onMain([](AdmobFastRewarded& self) {
            self.stage = Stage::Opened;
            if (self._rewardedAdCallbacks.OnAdShown) self._rewardedAdCallbacks.OnAdShown(true);
            AdsReporting::SendAdAnalytics(AdvertType::FastRewarded, AdvertEvent::Show);
            if (EventManager* hub = Hub()) hub->EmitImpressionFastRewardedVideo();
        });
    };
    h.closed = [weak, onMain] {
        auto self = weak.lock();
        if (!self || self->endQueued.exchange(true)) return;
        if (self->_defaultOnCloseAction) self->_defaultOnCloseAction();
        onMain([weak](AdmobFastRewarded& unit) {
            // Showing is accepted as well, for a close whose opening was not reported first. In
            // other stages there is no show left to close.
            if (unit.stage != Stage::Opened && unit.stage != Stage::Showing) return;
            unit.DecideClose(true, [weak] {
                auto s = weak.lock();
                if (!s || !s->alive->load()) return;
                AdsReporting::SendAdAnalytics(AdvertType::FastRewarded, AdvertEvent::Close);
                s->stage = Stage::Done;
                s->Finish();
            });
        });
    };
    NewClient(_clientCreator, std::move(h), alive);
    // Both are set before the request goes out, so a result that arrives at once finds the stage
    // Requesting and is not discarded.
    endQueued = false;
    stage = Stage::Requesting;
    _timeoutTimer->Start();   // a request that cannot be sent ends with the time-out
    const std::shared_ptr<IAdmobRewardedClient> requesting = _client;
    if (requesting) RequestAd([&] { requesting->LoadAd(); }, requesting->AdUnitId());
}

void AdmobFastRewarded::Fail()
{
    // The stage changes before the callback, so a time-out or load result that comes later fails
    // its Requesting test and cannot report a second outcome.
    stage = Stage::Failed;
    if (_rewardedAdCallbacks.OnFastAdFailed) _rewardedAdCallbacks.OnFastAdFailed();
    Finish();
}

// Timer and client are torn down before onFinished, because that callback may release the last
// outside owner and may allow a new show straight away.
void AdmobFastRewarded::Finish()
{
    std::shared_ptr<AdmobFastRewarded> keep = shared_from_this();   // the owner lets go inside
    _timeoutTimer->DestroyTimer();
    DropClient();
    if (onFinished) onFinished();
}

void AdmobFastRewarded::DestroyAdUnit()
{
    // Unlike Finish, this does not call onFinished: it serves an owner that is itself shutting
    // down.
    if (!alive->exchange(false)) return;
    _timeoutTimer->DestroyTimer();
    DropClient();
}

} // namespace korvet
