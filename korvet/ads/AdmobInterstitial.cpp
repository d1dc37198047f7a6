/*
 * Wraps an ads SDK client that serves for one load and one show, replacing it after each. Load
 * builds the client and hooks its events; an accepted Show leads through a close or a failed show
 * to EndShow, which runs the caller's action and calls Load again. Apart from the default actions,
 * the show handlers do their work by queuing it to the main thread through weak pointers, and that
 * work checks the destroyed flag before it touches the unit. The atomic flags are what the
 * delivery and main threads share to agree on the state of a show.
 */
#include "korvet/ads/AdmobInterstitial.h"

#include "korvet/ads/AdsReporting.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"

namespace korvet {

// The timer and the first load are set up here and not in the constructor, because both need a
// weak pointer to the unit, and weak_from_this yields an empty one until a shared_ptr owns the
// object.
std::shared_ptr<AdmobInterstitial> AdmobInterstitial::Create(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                                                             std::function<void()> defaultOnCloseAction)
{
    auto unit = std::make_shared<AdmobInterstitial>(std::move(clientCreator), std::move(defaultOnShowAction),
                                                    std::move(defaultOnCloseAction));
    std::weak_ptr<AdmobInterstitial> weak = unit;
    // The unit owns the timer, so a strong pointer in this callback would form a cycle and the
    // unit would never be freed.
    unit->_tryAgainTimer = std::make_unique<AdTimer>(DEFAULT_TRY_AGAIN_TIME_IN_SECONDS, [weak] {
        if (auto self = weak.lock(); self && !self->destroyed) self->Load();
    });
    unit->Load();
    return unit;
}

AdmobInterstitial::AdmobInterstitial(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                                     std::function<void()> defaultOnCloseAction)
    : _clientCreator(std::move(clientCreator)), _defaultOnShowAction(std::move(defaultOnShowAction)),
      _defaultOnCloseAction(std::move(defaultOnCloseAction))
{
}

// The timer is null when the unit was constructed without Create. The handlers need no removal
// here, since their weak pointers can no longer be locked.
AdmobInterstitial::~AdmobInterstitial()
{
    if (_tryAgainTimer) _tryAgainTimer->DestroyTimer();
    if (_client) _client->Destroy();
}

std::string AdmobInterstitial::AdUnitId() const { return _client ? _client->AdUnitId() : std::string(); }
bool AdmobInterstitial::IsLoaded() const { return _client && _client->IsLoaded(); }

std::optional<std::string> AdmobInterstitial::LatestAdResponseInfo() const
{
    if (!_client) return std::nullopt;
    return _client->GetMediationAdapterClassName();
}

bool AdmobInterstitial::Show(std::function<void()> onCloseInterstitial)
{
    if (destroyed || showing || !_client || !_client->IsLoaded()) return false;
    // The action and both flags are set before the client is told to show, so that a close
    // arriving during that call already finds an open show. endQueued is still true from the
    // previous show and must be cleared, or this show's end would be dropped.
    _onCloseInterstitialAction = std::move(onCloseInterstitial);
    showing = true;
    endQueued = false;
    _client->Show();
    return true;
}

void AdmobInterstitial::Unsubscribe()
{
    if (!_client) return;
    // Each slot number must match the event it is filled from in Load; the tokens belong to the
    // current client, so this has to run before _client is replaced.
    _client->OnAdLoaded().Remove(tokens[0]);
    _client->OnAdFailedToLoad().Remove(tokens[1]);
    _client->OnAdOpening().Remove(tokens[2]);
    _client->OnAdClosed().Remove(tokens[3]);
    _client->OnPaidEvent().Remove(tokens[4]);
    _client->OnAdFailedToShow().Remove(tokens[5]);
}

void AdmobInterstitial::Load()
{
    if (destroyed) return;
    // A retry still counting would otherwise replace the client that is about to be created.
    _tryAgainTimer->Stop();
    if (_client) {
        Unsubscribe();
        _client->Destroy();
    }
    _client = _clientCreator ? _clientCreator() : nullptr;
    // When the creator gives no client, no retry is started; IsLoaded and Show then return false.
    if (!_client) return;
    std::weak_ptr<AdmobInterstitial> weak = weak_from_this();
    // Yields the unit while it is alive and not destroyed. The returned shared pointer also keeps
    // it alive until the handler using it has finished.
    auto live = [weak]() -> std::shared_ptr<AdmobInterstitial> {
        auto self = weak.lock();
        return self && !self->destroyed ? self : nullptr;
    };
    tokens[0] = _client->OnAdLoaded().Add([live] { if (auto self = live()) self->_tryAgainTimer->Stop(); });
    tokens[1] = _client->OnAdFailedToLoad().Add([live](const std::string&) { if (auto self = live()) self->_tryAgainTimer->Start(); });
    tokens[2] = _client->OnAdOpening().Add([live] { if (auto self = live()) self->HandleOpening(); });
    tokens[3] = _client->OnAdClosed().Add([live] { if (auto self = live()) self->HandleClosed(); });
    // The handler is stored in the client's own event, so a strong pointer would make the client
    // hold itself. Capturing this client, and not reading _client later, ties a payment to the
    // advert that earned it even after a newer load.
    std::weak_ptr<IAdmobInterstitialClient> client = _client;
    tokens[4] = _client->OnPaidEvent().Add([live, client](std::int64_t v, const std::string& c) {
        auto self = live();
        auto paying = client.lock();
        if (self && paying) self->HandlePaid(v, c, paying->AdUnitId(), paying->GetMediationAdapterClassName());
    });
    tokens[5] = _client->OnAdFailedToShow().Add([live](const std::string&) { if (auto self = live()) self->HandleFailedToShow(); });
    const std::shared_ptr<IAdmobInterstitialClient> requesting = _client;
    // A request that is refused outright is treated like a failed load and starts the 10-second
    // retry.
    if (!RequestAd([&] { requesting->LoadAd(); }, requesting->AdUnitId())) _tryAgainTimer->Start();
}

// Delivery thread.
void AdmobInterstitial::HandleOpening()
{
    if (_defaultOnShowAction) _defaultOnShowAction();
    std::weak_ptr<AdmobInterstitial> weak = weak_from_this();
    ThreadManager::RunOnMainThread([weak] {
        auto self = weak.lock();
        if (!self || self->destroyed) return;
        Logger::Log("[KV2.7] HandleOnAdOpened RunOnMainThread");
        AdsReporting::SendAdAnalytics(AdvertType::Interstitial, AdvertEvent::Show);
        if (EventManager* hub = EventManager::Instance()) {
            hub->EmitImpressionInterstitial();
            hub->EmitShowInterstitial();
        }
    });
}

// Delivery thread. A second close of the same show is dropped.
void AdmobInterstitial::HandleClosed()
{
    // showing stays true until EndShow runs on the main thread, so endQueued covers the gap. The
    // first end event turns it from false to true and queues EndShow; a second close, or a failed
    // show after a close, reads true and returns.
    if (!showing || endQueued.exchange(true)) return;
    if (_defaultOnCloseAction) _defaultOnCloseAction();
    std::weak_ptr<AdmobInterstitial> weak = weak_from_this();
    ThreadManager::RunOnMainThread([weak] {
        if (auto self = weak.lock(); self && !self->destroyed) self->EndShow(true);
    });
}

// Delivery thread: the advert did not open; the show ends as a close without an impression.
void AdmobInterstitial::HandleFailedToShow()
{
    if (!showing || endQueued.exchange(true)) return;
    std::weak_ptr<AdmobInterstitial> weak = weak_from_this();
    ThreadManager::RunOnMainThread([weak] {
        if (auto self = weak.lock(); self && !self->destroyed) self->EndShow(false);
    });
}

void AdmobInterstitial::EndShow(bool opened)
{
    Logger::Log(opened ? "[KV2.7] HandleOnAdClosed RunOnMainThread" : "[KV2.7] HandleOnAdFailedToShow RunOnMainThread");
    // The action is moved out and showing cleared before the call, so the action sees the show as
    // ended and cannot be run twice.
    std::function<void()> action = std::move(_onCloseInterstitialAction);
    _onCloseInterstitialAction = nullptr;
    showing = false;
    Logger::Log("[KV2.7] _onCloseInterstitialAction?.Invoke()");
    if (action) action();
    Logger::Log("[KV2.7] Load()");
    // Comes after the action, which may have destroyed the unit; Load then returns at once, while
    // the close event below is still emitted.
    Load();
    if (opened) AdsReporting::SendAdAnalytics(AdvertType::Interstitial, AdvertEvent::Close);
    if (EventManager* hub = EventManager::Instance()) hub->EmitCloseInterstitial();
}

// Delivery thread: the unit and adapter are those of the client that was paid.
void AdmobInterstitial::HandlePaid(std::int64_t value, const std::string& currency, const std::string& unit,
                                   const std::optional<std::string>& adapter)
{
    std::weak_ptr<AdmobInterstitial> weak = weak_from_this();
    // Everything is captured by value, because the references are not valid once the delivery
    // thread returns from the handler.
    ThreadManager::RunOnMainThread([weak, value, currency, unit, adapter] {
        auto self = weak.lock();
        if (!self || self->destroyed) return;
        const EventManager* hub = EventManager::Instance();
        AdsReporting::SendLtvEvents({value, currency, "interstitial", unit, adapter, hub ? hub->ImpressionInterstitial : 0});
    });
}

void AdmobInterstitial::DestroyAdUnit()
{
    // The flag goes up first, so main-thread work already queued finds it and does nothing; a
    // repeated call stops here. Resetting the client below is what makes the id read empty.
    if (destroyed.exchange(true)) return;
    _tryAgainTimer->DestroyTimer();
    if (_client) {
        Unsubscribe();
        _client->Destroy();
    }
    _client.reset();
}

} // namespace korvet
