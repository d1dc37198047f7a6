#pragma once

// The simulated mobile ads SDK: its start with adapter statuses, the mediation test suite, the
// mediation adapters' consent setters, and the three ad objects (banner view, interstitial ad,
// rewarded ad). Events arrive on the simulator's delivery thread (AdsSimulator.h). Every call is
// recorded in the "ads" outbox.

#include "sdk/ads/AdsSimulator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk::ads {

// ---- Start and test suite -----------------------------------------------------------------------

enum class AdapterState { NotReady, Ready };
using AdapterStatusMap = std::map<std::string, AdapterState>;   // adapter class name -> state

// The SDK's published sample ad units of one platform: they always fill with test adverts.
struct SampleAdUnits {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

class MobileAds {
public:
    static SampleAdUnits AndroidSamples();
    static SampleAdUnits IosSamples();

    // Starts the SDK; the completion arrives on the delivery thread with every adapter's state.
    static void Initialize(std::function<void(const AdapterStatusMap&)> onComplete);
    static int InitializeCount();
    static void OpenTestSuite();
    static bool IsTestSuiteOpen();
    static void CloseTestSuite();
    static const AdapterStatusMap& Adapters();
};

// ---- Adapters' consent setters ------------------------------------------------------------------

// What the adapters were last told; read back by tests and written into every load's record.
struct AdapterConsent {
    std::optional<bool> appLovinHasUserConsent;
    std::optional<bool> tapjoySubjectToGdpr;
    std::optional<std::string> tapjoyUserConsent;
    std::vector<std::pair<std::string, std::string>> inMobiGdpr;
    std::optional<bool> unityGdprConsent;
    std::optional<bool> fyberGdprConsent;
    std::optional<std::string> fyberConsentString;
    int fyberCleared = 0;
    std::optional<std::vector<std::string>> audienceNetworkOptions;
    int audienceNetworkCountry = -1, audienceNetworkState = -1;
};

class Adapters {
public:
    static void AppLovinSetHasUserConsent(bool consent);
    static void TapjoySetSubjectToGdpr(bool subject);
    static void TapjoySetUserConsent(const std::string& consent);
    static void InMobiUpdateGdprConsent(const std::vector<std::pair<std::string, std::string>>& consent);
    static void UnityAdsSetGdprConsentMetaData(bool consent);
    static void FyberSetGdprConsent(bool consent);
    static void FyberSetGdprConsentString(const std::string& consent);
    static void FyberClearGdprConsentData();
    static void AudienceNetworkSetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);

    static AdapterConsent Current();
    static int Changes();   // setter calls so far
};

// ---- Requests and sizes ---------------------------------------------------------------------------

struct AdRequest {
    std::map<std::string, std::string> extras;   // network extras, e.g. an Amazon bid
};

struct AdSize {
    float width = 0, height = 0;   // dp; a width of 0 fills the screen's width
    static AdSize AnchoredAdaptive(bool phone) { return {0, phone ? 50.0f : 90.0f}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, Custom };

// ---- Ad objects ---------------------------------------------------------------------------------

// Shared machinery of the three ad objects: identity, the destroyed flag, the callbacks and their
// delivery. Handlers are set once, before loading; ClearHandlers drops them all.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    AdObject(AdFormat format, std::string unitId);
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const std::string&)> failedToLoad;
        std::function<void()> opening;                         // a full-screen advert opened
        std::function<void()> clicked;
        std::function<void()> closed;
        std::function<void(const std::string&)> failedToShow;
        std::function<void()> earnedReward;
        std::function<void(std::int64_t, const std::string&)> paid;
    };
    void SetHandlers(Handlers handlers);
    void ClearHandlers();

    const std::string& UnitId() const { return unitId; }
    std::uint64_t Id() const { return id; }
    bool IsLoaded() const;
    bool IsDestroyed() const;
    // The adapter class of the latest filled response; "" before one.
    std::string ResponseAdapter() const;
    void LoadAd(const AdRequest& request);
    void Destroy();

    // Delivers one event to the handlers after `delay`, unless the object is destroyed by then.
    void Post(double delay, std::function<void(Handlers&)> event);
    nlohmann::json Describe() const;

protected:
    bool CheckAlive(const std::string& call) const;   // records a violation on a destroyed object
    virtual void OnLoaded() {}
    virtual void OnDestroyed() {}
    std::string Kind() const;

    mutable std::mutex mutex;
    const AdFormat format;
    const std::string unitId;
    const std::uint64_t id;
    Handlers handlers;
    bool loaded = false;
    bool destroyed = false;
    std::string adapter;
    std::int64_t micros = 0;
    std::string currency;
    double loadedAt = 0.0;
    std::uint64_t loadGeneration = 0;
};

class BannerView : public AdObject {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);

    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void SetPosition(int xDp, int yDp);
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    bool IsVisible() const;
    float X() const;   // dp from the left
    float Y() const;   // dp from the top

private:
    void OnLoaded() override;
    void OnDestroyed() override;
    void Refresh();                 // the panel and the impression, main thread
    void Impression();
    AdSize size;
    AdPosition position;
    int customX = 0, customY = 0;
    bool visible = false;
    bool impressionCounted = false;  // for the ad now loaded
};

// An interstitial or rewarded advert; it shows once.
class FullScreenAd : public AdObject {
public:
    FullScreenAd(AdFormat format, std::string unitId);
    static std::shared_ptr<FullScreenAd> CreateInterstitial(std::string unitId);
    static std::shared_ptr<FullScreenAd> CreateRewarded(std::string unitId);
    void Show();
    bool IsOpen() const;
    static constexpr double RewardSeconds = 5.0;

private:
    void OnDestroyed() override;
    void Close(bool byPlayer);
    void EarnReward();
    bool open = false;
    bool closed = false;
    bool rewarded = false;
};

// The whole simulated SDK back to its start (simulator, adapters, Amazon, Android classes, iOS
// plugin), with manual delivery.
void ResetAdsSdkForTests();

} // namespace sdk::ads
