#pragma once

// Stand-in of the attribution SDK. It is initialised with a developer key, an app id and a receiver
// of its callbacks, then started; while stopped it tracks and sends nothing. Once started and not
// stopped it delivers the conversion data (or its failure) to the receiver by callback name, on the
// stand-ins' callback thread, as the real SDK calls back from its own thread. Every call is
// recorded in order and written to the "attribution" outbox.

#include "sdk/common/Scripted.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sdk {

class Attribution {
public:
    // Called on the callback thread with a callback name ("onConversionDataSuccess",
    // "onConversionDataFail", "onAppOpenAttribution", "onAppOpenAttributionFailure") and its text.
    using Receiver = std::function<void(const std::string& callback, const std::string& payload)>;

    static void InitSdk(const std::string& devKey, const std::string& appId, Receiver receiver);
    static void StartSdk();
    static void StopSdk(bool isStopped);
    static bool IsSdkStopped();
    // Sends an in-app event with its values; nothing is sent while the SDK is stopped or not started.
    static void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // Records an impression of a promoted app under a campaign; nothing while stopped.
    static void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                             const std::map<std::string, std::string>& parameters);
    // Records a click on a promoted app and generates its https store link, which comes back to
    // `linkReceiver` as "onOpenStoreLinkGenerated" on the callback thread; nothing while stopped.
    static void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                      const std::map<std::string, std::string>& parameters, Receiver linkReceiver);
    // The store page generated links point to: an app-details address taking the query keys id
    // (the promoted app) and referrer (this app). Until set: "https://example.com/store/details"
    // with the app id given to InitSdk as referrer.
    static void SetStorePage(std::string address, std::string referrer);

    // ---- Tests ---------------------------------------------------------------------------------
    static void SetScript(Script script);             // the conversion-data answer
    // The conversion JSON delivered instead of the stand-in's own ({"af_status":"Organic",
    // "is_first_launch": true only in the first run of a data directory}).
    static void SetConversionDataForTests(std::string json);
    static void SetFailingEventForTests(std::string eventName);   // that event's SendEvent throws
    static std::vector<std::string> Calls();          // "init", "start", "stop:true", "stop:false", "event:<name>", "impression:<app>:<campaign>", "click:<app>:<campaign>"
    static bool ConversionSent();                     // the conversion callback was queued
    static void ResetForTests();
};

} // namespace sdk
