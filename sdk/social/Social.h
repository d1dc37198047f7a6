#pragma once

// Stand-in of the social SDK. Init takes the SDK's settings and completes on a later frame (main
// thread), as the real SDK does; until then it refuses app events (LogAppEvent throws). Calls are
// recorded in order and written to the "social" outbox; the client token never is. Main thread only.

#include "sdk/common/Scripted.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct SocialSettings {
    std::string appId;
    std::string clientToken;   // a secret of the build: never logged or written
    bool cookie = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
    bool logging = false;
    std::string locale = "en_US";
};

class Social {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        nlohmann::json parameters;   // an object, or null without parameters
    };

    // The completion runs at the next frame's update (never, when scripted to hang); a second Init
    // while one is pending or done is ignored.
    static void Init(const SocialSettings& settings, std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    // Throws std::logic_error before the initialization has completed.
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const nlohmann::json& parameters);
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static void SetAdvertiserTrackingEnabled(bool enabled);

    // ---- Tests ---------------------------------------------------------------------------------
    static void SetScript(Script script);                 // Fail: completes not initialized
    static void SetFailingEventForTests(std::string name); // that event's LogAppEvent throws
    static void SetInitializedForTests(bool initialized);  // as when another part started the SDK
    static std::vector<AppEvent> Events();
    static std::optional<bool> AutoLogAppEvents();         // none until set
    static std::optional<bool> AdvertiserTracking();
    static int InitCount();
    static void ResetForTests();
};

} // namespace sdk
