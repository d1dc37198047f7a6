/*
 * Keeps a banner or medium rectangle loaded, refreshed and reported. Client events arrive on the
 * delivery thread, where they drive the refresh and retry timers; impressions, clicks and paid
 * events are queued to the main thread and sent by the derived class or AdsReporting.
 * SetVisibility shows or hides the view and pauses or resumes the timers with it. SetUp creates
 * the timers the other methods use and needs a shared owner, so units must come from Create.
 * DestroyUnit ends everything once.
 */
#include "korvet/ads/AdmobViewUnits.h"

#include "engine/render/Screen.h"
#include "korvet/ads/AdsReporting.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/Native.h"

#include <cmath>

namespace korvet {

// ---- Shared --------------------------------------------------------------------------------------

template <class Interface>
AdmobViewUnit<Interface>::AdmobViewUnit(std::shared_ptr<IAdmobViewClient> client, float refreshTimeInSeconds, float tryAgainTimeInSeconds)
    : _client(std::move(client)), _refreshTimeInSeconds(refreshTimeInSeconds), _tryAgainTimeInSeconds(tryAgainTimeInSeconds)
{
}

// Only the timers need ending here: the subscriptions hold the unit weakly and do nothing once it
// is gone.
template <class Interface>
AdmobViewUnit<Interface>::~AdmobViewUnit()
{
    if (_refreshTimer) _refreshTimer->DestroyTimer();
    if (_tryAgainTimer) _tryAgainTimer->DestroyTimer();
}

template <class Interface>
void AdmobViewUnit<Interface>::SetUp()
{
    std::weak_ptr<AdmobViewUnit> weak = this->weak_from_this();
    // Wraps a member function so that an event reaches it only while the unit exists and is not
    // destroyed, passing the event's arguments on.
    auto handler = [weak](auto method) {
        return [weak, method](auto&&... args) {
            if (auto self = weak.lock(); self && !self->destroyed) ((*self).*method)(args...);
        };
    };
    if (_client) {
        loadedToken = _client->OnAdLoaded().Add(handler(&AdmobViewUnit<Interface>::HandleLoaded));
        // Written out because the event carries a message, which HandleFailed does not take.
        failedToken = _client->OnAdFailedToLoad().Add(
            [weak](const std::string&) { if (auto self = weak.lock(); self && !self->destroyed) self->HandleFailed(); });
        paidToken = _client->OnPaidEvent().Add(handler(&AdmobViewUnit<Interface>::HandlePaid));
        openingToken = _client->OnAdOpening().Add(handler(&AdmobViewUnit<Interface>::HandleOpening));
    }
    if (_refreshTimer) _refreshTimer->DestroyTimer();
    if (_tryAgainTimer) _tryAgainTimer->DestroyTimer();
    auto reload = [weak] { if (auto self = weak.lock(); self && !self->destroyed) self->LoadAd(); };
    _refreshTimer = std::make_unique<AdTimer>(_refreshTimeInSeconds, reload);
    _tryAgainTimer = std::make_unique<AdTimer>(_tryAgainTimeInSeconds, reload);
    // The advert is requested straight away but the view is hidden, so it stays out of sight until
    // SetVisibility(true).
    LoadAd();
    if (_client) _client->Hide();
    // Must follow LoadAd, which stops this timer.
    _refreshTimer->Start();
}

// The answer is the client's mediation adapter class name, or nothing without a client.
template <class Interface>
std::optional<std::string> AdmobViewUnit<Interface>::LatestAdResponseInfo() const
{
    if (!_client) return std::nullopt;
    return _client->GetMediationAdapterClassName();
}

template <class Interface>
engine::Vector2 AdmobViewUnit<Interface>::AdSizeInPixels() const
{
    if (!_client) return {0.0f, 0.0f};
    return {_client->GetWidthInPixels(), _client->GetHeightInPixels()};
}

template <class Interface>
engine::Vector2 AdmobViewUnit<Interface>::AdSizeInDp() const
{
    const engine::Vector2 pixels = AdSizeInPixels();
    return {Native::ConvertPixelsToDP(pixels.x), Native::ConvertPixelsToDP(pixels.y)};
}

template <class Interface>
void AdmobViewUnit<Interface>::LoadAd()
{
    if (!_client) return;
    const bool sent = RequestAd([this] { _client->LoadAd(); }, _client->AdUnitId());
    // Both timers stop for the new request; its result starts the next one, refresh from
    // HandleLoaded or retry from HandleFailed. A request that was not sent brings no result to
    // rely on, so the retry starts here.
    _refreshTimer->Stop();
    _tryAgainTimer->Stop();
    if (!sent) _tryAgainTimer->Start();
}

// Delivery thread.
template <class Interface>
void AdmobViewUnit<Interface>::HandleLoaded()
{
    _tryAgainTimer->Stop();
    // A hidden advert is not refreshed: its timer starts when SetVisibility shows it.
    if (currentlyVisible) _refreshTimer->Start();
    {
        std::lock_guard lock(impressionMutex);
        // The running number identifies the advert for QueueImpressionIfDue, which compares it
        // under the same mutex.
        ++loadedAdverts;
    }
    isLoaded = true;
    QueueImpressionIfDue();
}

// Delivery thread.
template <class Interface>
void AdmobViewUnit<Interface>::HandleFailed()
{
    // After a failed refresh, showing the view neither counts an impression nor starts the refresh
    // timer until a load succeeds.
    isLoaded = false;
    _tryAgainTimer->Start();
}

// One impression per advert that was both loaded and shown, whichever came second.
template <class Interface>
void AdmobViewUnit<Interface>::QueueImpressionIfDue()
{
    {
        std::lock_guard lock(impressionMutex);
        // Test and update share one lock, because a load and a show can get here from different
        // threads. With both numbers at 1, hiding and showing again counts nothing; a refresh
        // raises loadedAdverts to 2, and the next pass while visible counts once.
        if (!currentlyVisible || !isLoaded || countedAdvert == loadedAdverts) return;
        countedAdvert = loadedAdverts;
    }
    std::weak_ptr<AdmobViewUnit> weak = this->weak_from_this();
    ThreadManager::RunOnMainThread([weak] {
        if (auto self = weak.lock(); self && !self->destroyed) self->SendImpression();
    });
}

// An opening of the advert is what gets reported as a click.
template <class Interface>
void AdmobViewUnit<Interface>::HandleOpening()
{
    std::weak_ptr<AdmobViewUnit> weak = this->weak_from_this();
    ThreadManager::RunOnMainThread([weak] {
        if (auto self = weak.lock(); self && !self->destroyed) self->SendClick();
    });
}

template <class Interface>
void AdmobViewUnit<Interface>::HandlePaid(std::int64_t value, const std::string& currency)
{
    std::weak_ptr<AdmobViewUnit> weak = this->weak_from_this();
    ThreadManager::RunOnMainThread([weak, value, currency] {
        auto self = weak.lock();
        // Tested at the time of sending, since DestroyUnit may have run after the event was queued
        // and cleared the client. The impression count is also read now, not when the event
        // arrived.
        if (!self || self->destroyed || !self->_client) return;
        AdsReporting::SendLtvEvents({value, currency, self->PaidType(), self->_client->AdUnitId(), self->LatestAdResponseInfo(),
                                     self->PaidCount()});
    });
}

// Returns true only when the visibility changed; without a client, or after destruction, nothing
// happens.
template <class Interface>
bool AdmobViewUnit<Interface>::SetVisibility(bool setToVisible)
{
    if (destroyed || !_client) return false;
    if (setToVisible == currentlyVisible) {
        // A repeated hide still pauses, because SetUp and HandleFailed can start a timer while the
        // view is hidden.
        if (!currentlyVisible) PauseTimers();
        return false;
    }
    currentlyVisible = setToVisible;
    if (setToVisible) {
        _client->Show();
        // Counts an advert that was loaded while the view was hidden; one still loading is counted
        // by HandleLoaded.
        QueueImpressionIfDue();
        // Refresh counts from the show of a loaded advert; a load still under way starts it when
        // it arrives. The retry timer only runs after a failure, so it is only resumed here.
        if (!_refreshTimer->ResumeIfPaused() && isLoaded) _refreshTimer->Start();
        _tryAgainTimer->ResumeIfPaused();
    } else {
        _client->Hide();
        PauseTimers();
    }
    return true;
}

template <class Interface>
void AdmobViewUnit<Interface>::PauseTimers()
{
    if (destroyed) return;
    _refreshTimer->Pause();
    _tryAgainTimer->Pause();
}

// Continues only timers that were paused; it does not start stopped ones.
template <class Interface>
void AdmobViewUnit<Interface>::ResumeTimers()
{
    if (destroyed) return;
    _refreshTimer->ResumeIfPaused();
    _tryAgainTimer->ResumeIfPaused();
}

template <class Interface>
void AdmobViewUnit<Interface>::Unsubscribe()
{
    if (!_client) return;
    _client->OnAdLoaded().Remove(loadedToken);
    _client->OnAdFailedToLoad().Remove(failedToken);
    _client->OnPaidEvent().Remove(paidToken);
    _client->OnAdOpening().Remove(openingToken);
}

template <class Interface>
void AdmobViewUnit<Interface>::DestroyUnit(bool unsubscribeFirst)
{
    // Setting the flag first makes later events, timer callbacks and queued reports drop out, and
    // a second call return at once.
    if (destroyed.exchange(true)) return;
    // The parameter decides only whether handlers are removed before or after the timers end.
    // Either way it happens before Destroy and before _client is cleared, which Unsubscribe needs.
    if (unsubscribeFirst) Unsubscribe();
    _refreshTimer->DestroyTimer();
    _tryAgainTimer->DestroyTimer();
    if (!unsubscribeFirst) Unsubscribe();
    if (_client) {
        _client->Hide();
        _client->Destroy();
    }
    _client.reset();
}

// The template's members are defined in this source file, so each interface used elsewhere must be
// instantiated here.
template class AdmobViewUnit<IBannerUnit>;
template class AdmobViewUnit<IMrecUnit>;

// ---- Banner ----------------------------------------------------------------------------------

AdmobBanner::AdmobBanner(std::shared_ptr<IAdmobBannerClient> client, float refreshTimeInSeconds, float tryAgainTimeInSeconds)
    : AdmobViewUnit<IBannerUnit>(client, refreshTimeInSeconds > 0 ? refreshTimeInSeconds : DEFAULT_REFRESH_TIME_IN_SECONDS,
                    tryAgainTimeInSeconds > 0 ? tryAgainTimeInSeconds : DEFAULT_TRY_AGAIN_TIME_IN_SECONDS),
      bannerClient(std::move(client))
{
}

std::shared_ptr<AdmobBanner> AdmobBanner::Create(std::shared_ptr<IAdmobBannerClient> client, float refreshTimeInSeconds,
                                                 float tryAgainTimeInSeconds)
{
    // The constructor replaces a time of zero or less with the banner's default, so passing 0
    // selects it. SetUp follows because it needs the shared_ptr to exist.
    auto unit = std::make_shared<AdmobBanner>(std::move(client), refreshTimeInSeconds, tryAgainTimeInSeconds);
    unit->SetUp();
    return unit;
}

void AdmobBanner::SetPositionToTop()
{
    // bannerClient still points to the client after DestroyUnit; _client is the one that is
    // cleared, so it tells whether the unit may still be used.
    if (_client) bannerClient->PutBannerOnTop();
}

void AdmobBanner::SetPositionToBottom()
{
    if (_client) bannerClient->PutBannerOnBottom();
}

// The hub's impression is the one report: the analytics layer sends the banner's ad event from it.
void AdmobBanner::SendImpression()
{
    if (EventManager* hub = EventManager::Instance()) hub->EmitImpressionBanner();
}

void AdmobBanner::SendClick()
{
    if (EventManager* hub = EventManager::Instance()) hub->EmitClickBanner();
}

// Supplies the impression count for paid reports, 0 without a hub.
int AdmobBanner::PaidCount() const
{
    const EventManager* hub = EventManager::Instance();
    return hub ? hub->ImpressionBanner : 0;
}

// ---- Medium rectangle ------------------------------------------------------------------------

AdmobMrec::AdmobMrec(std::shared_ptr<IAdmobMrecClient> client, float refreshTimeInSeconds, float tryAgainTimeInSeconds)
    : AdmobViewUnit<IMrecUnit>(client, refreshTimeInSeconds > 0 ? refreshTimeInSeconds : MINIMUM_REFRESH_TIME_IN_SECONDS,
                    tryAgainTimeInSeconds > 0 ? tryAgainTimeInSeconds : DEFAULT_TRY_AGAIN_TIME_IN_SECONDS),
      mrecClient(std::move(client))
{
}

std::shared_ptr<AdmobMrec> AdmobMrec::Create(std::shared_ptr<IAdmobMrecClient> client, float refreshTimeInSeconds,
                                             float tryAgainTimeInSeconds)
{
    // A refresh time of zero or less becomes MINIMUM_REFRESH_TIME_IN_SECONDS here, where the
    // banner uses its default constant.
    auto unit = std::make_shared<AdmobMrec>(std::move(client), refreshTimeInSeconds, tryAgainTimeInSeconds);
    unit->SetUp();
    return unit;
}

void AdmobMrec::SetPosition(int x, int y, bool shouldTransposePivotOnTopLeft)
{
    if (!_client) return;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    // When set, x and y name the centre of the advert and are moved to its top left corner;
    // otherwise the offsets stay zero and the point is passed on unchanged.
    if (shouldTransposePivotOnTopLeft) {
        const engine::Vector2 size = AdSizeInPixels();
        halfWidth = size.x * 0.5f;
        halfHeight = size.y * 0.5f;
    }
    // The fraction is cut before subtracting here, but after it for the top. Outside the editor, a
    // 301 by 251 pixel advert centred on (500, 400) gets left 500 - 150 = 350 and top 274.5, cut
    // to 274.
    const int left = x - static_cast<int>(std::trunc(halfWidth));
    const int top = Native::IsEditor() ? static_cast<int>(std::trunc(static_cast<float>(y) + halfWidth))
                                       : static_cast<int>(std::trunc(static_cast<float>(y) - halfHeight));
    mrecClient->SetPosition(left, top);
}

void AdmobMrec::SetPositionBasedOnPercentage(float horizontalPercentageFromLeft, float verticalPercentageFromTop)
{
    if (!_client) return;
    const float scale = Native::ConvertDPToPixels(1.0f);
    // The fractions apply to the room left beside a 300 by 250 dp rectangle, so 0 is the left or
    // top edge and 1 puts it against the right or bottom. On 1080 by 1920 pixels at 3 pixels per
    // dp, 60 by 390 dp remain, and 0.5 for both gives (30, 195).
    const float height = static_cast<float>(engine::Screen::Height()) / scale - 250.0f;
    const float width = static_cast<float>(engine::Screen::Width()) / scale - 300.0f;
    mrecClient->SetPosition(static_cast<int>(std::nearbyint(width * horizontalPercentageFromLeft)),
                            static_cast<int>(std::nearbyint(height * verticalPercentageFromTop)));
}

// The result is true whatever SetVisibility answered, so a view that was already visible is simply
// moved.
bool AdmobMrec::ShowMediumRectWithPercentageOfScreen(float horizontalPercentage, float verticalPercentage)
{
    SetVisibility(true);
    SetPositionBasedOnPercentage(horizontalPercentage, verticalPercentage);
    return true;
}

// Unlike the banner, the medium rectangle sends its own show event to analytics in addition to
// raising the hub's impression.
void AdmobMrec::SendImpression()
{
    AdsReporting::SendAdAnalytics(AdvertType::MediumRect, AdvertEvent::Show);
    if (EventManager* hub = EventManager::Instance()) hub->EmitImpressionMrec();
}

void AdmobMrec::SendClick()
{
    if (EventManager* hub = EventManager::Instance()) hub->EmitClickMrec();
}

int AdmobMrec::PaidCount() const
{
    const EventManager* hub = EventManager::Instance();
    return hub ? hub->ImpressionMrec : 0;
}

} // namespace korvet
