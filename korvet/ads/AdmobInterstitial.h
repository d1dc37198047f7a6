#pragma once

// Keeps one interstitial ready: a fresh client for every load, a 10-second retry after a failed
// load, a show on request with the caller's close action, and the next load right after each
// close. A show is refused while one is open; an accepted show ends exactly once, with its close
// action, when the advert closes or fails to show (a failed show counts no impression).

#include "korvet/ads/AdClients.h"
#include "korvet/ads/AdTimer.h"
#include "korvet/ads/AdUnits.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace korvet {

class AdmobInterstitial : public IInterstitialUnit, public std::enable_shared_from_this<AdmobInterstitial> {
public:
    static constexpr float DEFAULT_TRY_AGAIN_TIME_IN_SECONDS = 10.0f;
    using ClientCreator = std::function<std::shared_ptr<IAdmobInterstitialClient>()>;

    // Loads at once. The default actions, when given, run on the delivery thread first.
    static std::shared_ptr<AdmobInterstitial> Create(ClientCreator clientCreator, std::function<void()> defaultOnShowAction = {},
                                                     std::function<void()> defaultOnCloseAction = {});
    AdmobInterstitial(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                      std::function<void()> defaultOnCloseAction);
    ~AdmobInterstitial() override;

    std::string AdUnitId() const override;
    bool IsLoaded() const override;
    void DestroyAdUnit() override;
    std::optional<std::string> LatestAdResponseInfo() const override;
    bool Show(std::function<void()> onCloseInterstitial) override;
    bool IsShowing() const { return showing; }

private:
    void Load();
    void Unsubscribe();
    void HandleOpening();
    void HandleClosed();
    void HandleFailedToShow();
    void HandlePaid(std::int64_t value, const std::string& currency, const std::string& unit,
                    const std::optional<std::string>& adapter);
    void EndShow(bool opened);   // main thread

    std::shared_ptr<IAdmobInterstitialClient> _client;
    ClientCreator _clientCreator;
    std::unique_ptr<AdTimer> _tryAgainTimer;
    std::function<void()> _defaultOnShowAction, _defaultOnCloseAction;
    std::function<void()> _onCloseInterstitialAction;
    std::atomic<bool> showing{false};       // a show was accepted and has not ended
    std::atomic<bool> endQueued{false};     // its end (close or failed show) is on its way
    std::atomic<bool> destroyed{false};
    std::uint64_t tokens[6] = {};
};

} // namespace korvet
