#pragma once

// Gathers the three facts the tracking-permission gate decides on: the remote switch
// "att_config".ShowForOldUsers, whether VIP removes adverts, and whether the inventory holds the
// no-ads item. Each comes from a service that may become ready at its own time; once all three are
// known they are stored together under "AttCachedValue" in the data cache, and again on every later
// change. Owned by the gate, which it outlives never: it unsubscribes everything on destruction.
// Main thread only.

#include "engine/core/Component.h"
#include "korvet/core/modules/ServiceRef.h"
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace korvet {

class AppDeclination;
class Inventory;
class IRemoteConfigSystem;
class IVipStatus;

class AttManagerDependencyHandler {
public:
    struct Config {
        bool ShowForOldUsers = false;
        bool ShowForNewUsers = true;   // read by nothing
    };

    struct Data {
        bool RemoteConfigValue = false;
        bool VipValue = false;
        bool InventoryValue = false;
        std::string ToString() const;   // "\nRemoteConfigValue: False\nVipValue: ...\nInventoryValue: ...\n"
    };

    // The services are not owned and outlive the handler; any of them may be null (that input then
    // stays unknown, except VIP when VIP is switched off). `owner` runs the inventory's waiting routine.
    AttManagerDependencyHandler(engine::Component& owner, IRemoteConfigSystem* remoteConfigSystem,
                                const AppDeclination& appDeclination, IVipStatus* vipStatus, Inventory* inventory);
    ~AttManagerDependencyHandler();
    AttManagerDependencyHandler(const AttManagerDependencyHandler&) = delete;
    AttManagerDependencyHandler& operator=(const AttManagerDependencyHandler&) = delete;

    static std::unique_ptr<AttManagerDependencyHandler> HandleDependencies(engine::Component& owner,
                                                                            IRemoteConfigSystem* remoteConfigSystem,
                                                                            const AppDeclination& appDeclination,
                                                                            IVipStatus* vipStatus, Inventory* inventory);
    // The stored record; none when nothing is stored (an unreadable record is kept aside).
    static std::optional<Data> CachedData();

private:
    friend class AttDebugMenu;
    static constexpr const char* RemoteConfigKey = "att_config";
    static constexpr const char* DataPrefKey = "AttCachedValue";

    enum class Input { RemoteConfig, Vip, Inventory };
    void Resolve(Input input, bool value);
    void ResolveRemoteConfig();
    void ResolveVip();
    void ResolveInventory();
    void EvaluateAndSave();
    engine::Routine BindInventory();

    engine::Component& owner;
    ServiceRef<IRemoteConfigSystem> remoteConfigSystem;
    ServiceRef<IVipStatus> vipStatus;
    ServiceRef<Inventory> inventory;
    std::map<Input, bool> _resolutionMap;
    std::map<Input, bool> _resultMap;
    engine::RoutineHandle inventoryRoutine;
    engine::EventToken configToken = 0;
    engine::EventToken vipReadyToken = 0;
    engine::EventToken vipGrantedToken = 0;
    engine::EventToken inventoryToken = 0;
};

void from_json(const nlohmann::json& json, AttManagerDependencyHandler::Config& config);
void to_json(nlohmann::json& json, const AttManagerDependencyHandler::Config& config);
void from_json(const nlohmann::json& json, AttManagerDependencyHandler::Data& data);
void to_json(nlohmann::json& json, const AttManagerDependencyHandler::Data& data);

} // namespace korvet
