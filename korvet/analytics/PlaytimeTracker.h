#pragma once

// Counts the install's launches and focused play time and sends the launch, session-count and
// playtime milestones. A launch is counted once per run when the remote configuration has finished
// its first fetch (at once when it already has). Play time counts only while the app has focus,
// each frame at most one second, in steps of five seconds. Carried by "Analytics Auto Tracker".

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {
class IRemoteConfigSystem;
}

namespace korvet::analytics {

class Manager;

// A milestone sender: the template filled with the value when the value is one of the listed ones.
struct StepIdLong {
    std::string category;
    std::string idTemplate;   // with {0}
    std::vector<std::int64_t> possibleValues;

    std::optional<std::string> Get(std::int64_t value) const;
    bool TrySend(Manager* manager, std::int64_t value) const;
};

class PlaytimeTracker : public engine::Component {
public:
    enum class Connection { Offline, Wifi, Mobile };

    static constexpr int playtimeSendIntervalInSeconds = 5;
    static constexpr float limitDeltaTime = 1.0f;
    static const StepIdLong EventAppSession;
    static const StepIdLong EventPlayedMinutes;
    static const StepIdLong EventPlayedHours;

    // Keeps both, runs the first launch when the record says so and arranges the launch count.
    void InjectDependencies(Manager* manager, IRemoteConfigSystem* remoteConfigSystem);
    void Detach() { manager = nullptr; }   // the manager is going away

    // "wifi" while the network is reachable, else "offline"; tests may report a carrier network.
    static Connection CurrentConnection();
    static void SetConnectionForTests(std::optional<Connection> connection);

protected:
    void Update() override;
    void OnApplicationQuit() override;

private:
    void FirstLaunch();
    void Launch();
    void AddPlay();
    void SetPlayedTime(std::int64_t seconds);

    Manager* manager = nullptr;
    IRemoteConfigSystem* remoteConfigSystem = nullptr;
    float playtimeInSeconds = 0.0f;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace korvet::analytics
