#pragma once

// The simulated iOS native ads plugin: start, CCPA updates, Amazon set-up and ad objects known by
// handle. Its answers carry the handle of the ad they belong to and arrive on the simulator's
// delivery thread at the one receiver the app installs.

#include <cstdint>
#include <functional>
#include <string>

namespace sdk::ads {

class IosAdsPlugin {
public:
    using Handle = std::uint64_t;   // 0 is never issued
    enum class Message { Loaded, FailedToLoad, FailedToShow, Opening, Closed, EarnedReward, Paid, Clicked };
    struct Answer {
        Handle handle = 0;
        Message message = Message::Loaded;
        std::string text;           // error text, or the currency of a paid answer
        std::int64_t value = 0;     // micros of a paid answer
    };
    static void SetReceiver(std::function<void(const Answer&)> receiver);

    // ---- Start ----
    static void Initialize(bool isEuropeanUser, bool isCcpaOptOut, const std::string& smaatoPublisher);
    static bool IsInitialized();
    static void FinishMediationInitialization();
    static void UpdateCCPA(bool isOptOut);
    static void InitializeAmazon(const std::string& appId, const std::string& bannerSlot, const std::string& interstitialSlot,
                                 bool isPhone, const std::string& contentUrl, bool isTest);
    static std::string AdmobSdkVersion();
    static std::string ImplementationVersion();

    // ---- Ads by handle ----
    static Handle CreateBanner(const std::string& unitId, bool isPhone);
    static Handle CreateMrec(const std::string& unitId);
    static Handle CreateInterstitial(const std::string& unitId);
    static Handle CreateRewarded(const std::string& unitId);
    static void Load(Handle handle);
    static void Show(Handle handle);
    static void Hide(Handle handle);
    static void SetPosition(Handle handle, int xDp, int yDp);
    static void SetTop(Handle handle, bool top);
    static bool IsLoaded(Handle handle);
    static float WidthInPixels(Handle handle);
    static float HeightInPixels(Handle handle);
    static std::string AdapterClassName(Handle handle);
    static void Destroy(Handle handle);

    static void ResetForTests();
};

} // namespace sdk::ads
