#pragma once

// Receives the attribution SDK's callbacks by name on the main thread (the SDK calls back from its
// own thread; the callbacks travel through the main-thread queue) and logs each of them.

#include "korvet/core/modules/SceneSingleton.h"

#include <functional>
#include <string>

namespace korvet {

class AppsFlyerTrackerCallbacks : public SceneSingleton<AppsFlyerTrackerCallbacks> {
public:
    AppsFlyerTrackerCallbacks() : SceneSingleton(true) {}

    // Where the conversion data goes (the analytics campaign event); empty until analytics sets it.
    static void SetCampaignEventHandler(std::function<void(const std::string&)> handler);

    // Any thread: hands one SDK callback to the main thread.
    static void Deliver(const std::string& callback, const std::string& payload);
    // Main thread: the callback by name.
    void Receive(const std::string& callback, const std::string& payload);

protected:
    void Start() override;
};

} // namespace korvet
