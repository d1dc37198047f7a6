#pragma once

// The bridge to the iOS plugin's iCloud key-value store, on a persistent object named "iCloud".
// It calls the plugin's eight functions and turns the plugin's five messages into events, raised
// on the main thread a frame after the plugin sent them. Without a plugin (every build here but the
// tests' simulated devices) each call gives the editor's answer: state Unknown, never available,
// no keys, "" for every value.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdk {
class IosCloudPlugin;
}

namespace korvet {

// The plugin's account state; the plugin may answer numbers beyond these five.
enum class IosCloudStatus : std::int32_t {
    Unknown = 0,
    LoggedIn = 1,
    LoggedOut = 2,
    LoggedInAnotherAccount = 3,
    LoggedOutFromCurrentAccount = 4,
};

class IosCloud : public engine::Component {
public:
    // The program's bridge (its object "iCloud" is created once and kept across scene loads).
    static IosCloud* CreateInstance();
    static IosCloud* Instance();
    static void ResetForTests();

    // The plugin this bridge calls; null gives the editor's answers. Not owned; while it is in use
    // it must outlive the bridge or be replaced first.
    void UsePlugin(sdk::IosCloudPlugin* plugin);

    IosCloudStatus InitializeiCloud();   // the plugin's error is thrown on
    IosCloudStatus GetState();
    bool IsiCloudAvailable();
    void Synchronize();
    std::string GetValue(const std::string& key);
    void SetValue(const std::string& key, const std::string& value);
    void RemoveValue(const std::string& key);
    std::vector<std::string> GetAllKeys();

    // A message from the plugin, as the engine hands it to the object; unknown names are logged.
    void ReceiveMessage(const std::string& message, const std::string& argument);

    engine::Event<> CloudAccountAvailabilityChanged;
    engine::Event<std::vector<std::string>> StoreDidChangeServerChange;
    engine::Event<std::vector<std::string>> StoreDidChangeInitialSyncChange;
    engine::Event<> StoreDidChangeQuotaViolationChange;
    engine::Event<> StoreDidChangeAccountChange;

protected:
    void OnDestroy() override;

private:
    sdk::IosCloudPlugin* plugin = nullptr;
};

} // namespace korvet
