#pragma once

// The rewarded units. AdmobRewarded keeps one rewarded video ready (a fresh client per load, a
// 10-second retry after a failed load, the next load after each close). Asked to show while
// nothing is loaded, it hands the request to a one-shot AdmobFastRewarded when a fast-rewarded
// unit id is configured: that loads on demand, gives up after 10 seconds, and shows the advert the
// moment it arrives.
//
// Every decision that reaches the caller is taken on the main thread: whether a fast request timed
// out or its advert is shown, and whether a closed advert earned its reward, which counts when the
// SDK reports it up to one second after the close. A show is refused while one is under way; a
// failed show ends as a close without reward or impression.

#include "korvet/ads/AdClients.h"
#include "korvet/ads/AdTimer.h"
#include "korvet/ads/AdUnits.h"

#include <atomic>
#include <functional>
#include <memory>

namespace korvet {

// What the two units share: the client and its subscriptions, the callbacks of the show under way,
// the reward flag, and the close decided on the main thread.
class RewardedShowBase {
public:
    static constexpr double LateRewardWindowSeconds = 1.0;
    using ClientCreator = std::function<std::shared_ptr<IAdmobRewardedClient>()>;
    virtual ~RewardedShowBase();

protected:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void()> failedToLoad;
        std::function<void()> failedToShow;
        std::function<void()> opening;
        std::function<void()> closed;
    };
    // Replaces the client with a new one and subscribes; `handlers` run on the delivery thread.
    void NewClient(const ClientCreator& creator, Handlers handlers, std::shared_ptr<std::atomic<bool>> alive);
    void DropClient();
    // Main thread: OnAdClosed, then the reward or cancel pair once decided, then `after`.
    void DecideClose(bool isFast, std::function<void()> after);
    static void QueuePaid(std::shared_ptr<std::atomic<bool>> live, std::int64_t value, const std::string& currency, const std::string& unit,
                   const std::optional<std::string>& adapter);

    std::shared_ptr<IAdmobRewardedClient> _client;
    RewardedAdCallbacks _rewardedAdCallbacks;
    std::function<void()> _defaultOnShowAction, _defaultOnCloseAction;
    std::shared_ptr<std::atomic<bool>> _mustRewardUser = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> endQueued{false};   // the close or failed show of this show is on its way

private:
    std::uint64_t tokens[7] = {};
};

class AdmobFastRewarded;

class AdmobRewarded : public IRewardedUnit, public RewardedShowBase, public std::enable_shared_from_this<AdmobRewarded> {
public:
    static constexpr float DefaultTryAgainTimeInSeconds = 10.0f;
    using RewardedAdCallbacks = korvet::RewardedAdCallbacks;

    static std::shared_ptr<AdmobRewarded> Create(ClientCreator clientCreator, ClientCreator fastClientCreator = {},
                                                 std::function<void()> defaultOnShowAction = {},
                                                 std::function<void()> defaultOnCloseAction = {});
    AdmobRewarded(ClientCreator clientCreator, ClientCreator fastClientCreator, std::function<void()> defaultOnShowAction,
                  std::function<void()> defaultOnCloseAction);
    ~AdmobRewarded() override;

    std::string AdUnitId() const override;
    bool IsLoaded() const override;
    void DestroyAdUnit() override;
    std::optional<std::string> MediationAdapterClassName() const override;
    bool Show(RewardedAdCallbacks rewardedAdCallbacks) override;
    bool IsShowing() const { return showing; }

private:
    void Load();
    bool Live() const { return alive->load(); }

    ClientCreator _clientCreator;
    ClientCreator _fastClientCreator;
    std::unique_ptr<AdTimer> _tryAgainTimer;
    std::shared_ptr<AdmobFastRewarded> fast;   // the fast request under way
    std::atomic<bool> showing{false};
};

class AdmobFastRewarded : public RewardedShowBase, public std::enable_shared_from_this<AdmobFastRewarded> {
public:
    static constexpr float DefaultTimeout = 10.0f;
    enum class Stage { Created, Requesting, Showing, Opened, Failed, Done };

    // `onFinished` runs on the main thread once the request failed or its advert closed.
    static std::shared_ptr<AdmobFastRewarded> Create(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                                                     std::function<void()> defaultOnCloseAction,
                                                     std::function<void()> onFinished = {});
    AdmobFastRewarded(ClientCreator clientCreator, std::function<void()> defaultOnShowAction,
                      std::function<void()> defaultOnCloseAction, std::function<void()> onFinished);
    ~AdmobFastRewarded() override;

    bool Show(RewardedAdCallbacks rewardedAdCallbacks);   // always true
    bool IsLoaded() const;
    std::string AdUnitId() const;
    std::optional<std::string> MediationAdapterClassName() const;
    void DestroyAdUnit();
    bool HasExpired() const { return hasExpired; }
    Stage CurrentStage() const { return stage; }

private:
    void Load();
    void Fail();     // main thread
    void Finish();   // main thread

    ClientCreator _clientCreator;
    std::unique_ptr<AdTimer> _timeoutTimer;
    std::function<void()> onFinished;
    std::atomic<Stage> stage{Stage::Created};
    std::atomic<bool> hasExpired{false};
};

} // namespace korvet
