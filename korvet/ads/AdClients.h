#pragma once

// The platform layer under the ad units: one client per SDK ad object, its requests, and the SDK's
// events passed on as plain multicast callbacks. The events fire on the SDK's delivery thread and
// may be subscribed and unsubscribed from any thread. A destroyed client is inert: its operations
// do nothing and no event of its ad reaches a subscriber any more.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korvet {

// A multicast callback safe across threads: Invoke runs a snapshot outside the lock; a handler
// removed meanwhile may still run once if the snapshot was already taken.
template <class... Args>
class ClientEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler)
    {
        std::lock_guard lock(mutex);
        handlers[++next] = std::move(handler);
        return next;
    }
    void Remove(Token token)
    {
        std::lock_guard lock(mutex);
        handlers.erase(token);
    }
    void Clear()
    {
        std::lock_guard lock(mutex);
        handlers.clear();
    }
    bool HasSubscribers() const
    {
        std::lock_guard lock(mutex);
        return !handlers.empty();
    }
    void Invoke(Args... args) const
    {
        std::map<Token, Handler> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = handlers;
        }
        for (auto& [token, handler] : snapshot) handler(args...);
    }

private:
    mutable std::mutex mutex;
    std::map<Token, Handler> handlers;
    Token next = 0;
};

// The events of every client kind; each interface exposes its own subset. Shared between the
// client and the SDK's handlers, so late SDK deliveries find live events and a destroyed flag.
struct ClientEvents {
    ClientEvent<> OnAdLoaded;
    ClientEvent<std::string> OnAdFailedToLoad;
    ClientEvent<std::string> OnAdFailedToShow;
    ClientEvent<> OnAdOpening;
    ClientEvent<> OnAdClosed;
    ClientEvent<> OnUserEarnedReward;
    ClientEvent<std::int64_t, std::string> OnPaidEvent;
    std::atomic<bool> destroyed{false};

    void ClearAll();
};

// What the banner and the medium-rectangle clients have in common.
class IAdmobViewClient {
public:
    virtual ~IAdmobViewClient() = default;
    virtual std::string AdUnitId() const = 0;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;
    virtual std::optional<std::string> GetMediationAdapterClassName() const = 0;
    virtual ClientEvent<>& OnAdLoaded() = 0;
    virtual ClientEvent<std::string>& OnAdFailedToLoad() = 0;
    virtual ClientEvent<std::int64_t, std::string>& OnPaidEvent() = 0;
    virtual ClientEvent<>& OnAdOpening() = 0;
};

class IAdmobBannerClient : public IAdmobViewClient {
public:
    virtual void PutBannerOnTop() = 0;
    virtual void PutBannerOnBottom() = 0;
};

class IAdmobMrecClient : public IAdmobViewClient {
public:
    virtual void Show(int x, int y) = 0;
    virtual void SetPosition(int x, int y) = 0;   // screen pixels from the top-left corner
    using IAdmobViewClient::Show;
};

class IAdmobFullScreenClient {
public:
    virtual ~IAdmobFullScreenClient() = default;
    virtual std::string AdUnitId() const = 0;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual std::optional<std::string> GetMediationAdapterClassName() const = 0;
    virtual ClientEvent<>& OnAdLoaded() = 0;
    virtual ClientEvent<std::string>& OnAdFailedToLoad() = 0;
    virtual ClientEvent<std::string>& OnAdFailedToShow() = 0;
    virtual ClientEvent<>& OnAdOpening() = 0;
    virtual ClientEvent<>& OnAdClosed() = 0;
    virtual ClientEvent<std::int64_t, std::string>& OnPaidEvent() = 0;
};

class IAdmobInterstitialClient : public IAdmobFullScreenClient {};

class IAdmobRewardedClient : public IAdmobFullScreenClient {
public:
    virtual ClientEvent<>& OnUserEarnedReward() = 0;
};

// Runs a client's load; a failure of the SDK call is logged and reported as false, so the unit
// can retry later instead of waiting for an answer that never comes.
bool RequestAd(const std::function<void()>& load, const std::string& unitId);

// Shared plumbing of the concrete clients: the events and their accessors.
class ClientEventsOwner {
public:
    ClientEventsOwner() : events(std::make_shared<ClientEvents>()) {}
    bool IsDestroyed() const { return events->destroyed.load(); }

protected:
    std::shared_ptr<ClientEvents> events;
};

// The event accessors of a banner or medium-rectangle client.
template <class Interface>
class ViewClientEvents : public Interface, public ClientEventsOwner {
public:
    ClientEvent<>& OnAdLoaded() override { return events->OnAdLoaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return events->OnAdFailedToLoad; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return events->OnPaidEvent; }
    ClientEvent<>& OnAdOpening() override { return events->OnAdOpening; }
};

// The event accessors of an interstitial or rewarded client (the reward event serves the latter).
template <class Interface>
class FullScreenClientEvents : public Interface, public ClientEventsOwner {
public:
    ClientEvent<>& OnAdLoaded() override { return events->OnAdLoaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return events->OnAdFailedToLoad; }
    ClientEvent<std::string>& OnAdFailedToShow() override { return events->OnAdFailedToShow; }
    ClientEvent<>& OnAdOpening() override { return events->OnAdOpening; }
    ClientEvent<>& OnAdClosed() override { return events->OnAdClosed; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return events->OnPaidEvent; }
    ClientEvent<>& OnUserEarnedReward() { return events->OnUserEarnedReward; }
};

} // namespace korvet
