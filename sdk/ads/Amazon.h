#pragma once

// The simulated Amazon header-bidding SDK: its start with an application key, its switches and
// consent status, and bid requests for banner and interstitial slots. Bids are scripted per slot
// id (AdsScript.h, "bid"): a bid, no bid, or no answer at all. Results arrive on the simulator's
// delivery thread. The application key is never written out: the outbox says only whether it was
// the test key or an app key.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk::ads {

enum class AmazonConsentStatus { Unknown, ExplicitYes, ExplicitNo };

class AmazonAds {
public:
    // `testKey` tells the recording which of the two keys this is.
    static void Initialize(const std::string& appKey, bool testKey);
    static void EnableTesting(bool enabled);
    static void EnableLogging(bool enabled);
    static void SetConsentStatus(AmazonConsentStatus status);

    // ---- Read back ----
    static std::vector<std::string> Starts();   // "test" or "app", in order
    static bool TestingEnabled();
    static bool LoggingEnabled();
    static AmazonConsentStatus ConsentStatus();
    static int ConsentChanges();
    static void ResetForTests();
};

struct AmazonBid {
    std::string price;
    std::string slotId;
    int width = 0, height = 0;
};

// One bid request. Results go to the handlers set before Load; DestroyFetchManager ends it.
class AmazonRequest : public std::enable_shared_from_this<AmazonRequest> {
public:
    static std::shared_ptr<AmazonRequest> Banner(int width, int height, std::string slotId);
    static std::shared_ptr<AmazonRequest> Interstitial(std::string slotId);
    AmazonRequest(int width, int height, std::string slotId, bool interstitial);
    ~AmazonRequest();

    void SetOnSuccess(std::function<void(const AmazonBid&)> handler);
    void SetOnFailure(std::function<void(const std::string&)> handler);
    void SetAutoRefresh(bool enabled);
    void PutCustomTarget(const std::string& key, const std::string& value);
    void Load();
    void DestroyFetchManager();

    std::map<std::string, std::string> CustomTargets() const;
    const std::string& SlotId() const { return slotId; }
    int Width() const { return width; }
    int Height() const { return height; }
    bool AutoRefresh() const;
    const std::string& AutoRefreshId() const { return refreshId; }

private:
    mutable std::mutex mutex;
    const int width, height;
    const std::string slotId;
    const bool interstitial;
    std::string refreshId;
    std::function<void(const AmazonBid&)> onSuccess;
    std::function<void(const std::string&)> onFailure;
    std::map<std::string, std::string> targets;
    bool autoRefresh = true;
    bool destroyed = false;
};

} // namespace sdk::ads
