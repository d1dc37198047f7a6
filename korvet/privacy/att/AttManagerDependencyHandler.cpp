/*
 * Turns the answers of three services, which become ready at different times, into one stored
 * record. The constructor reads what is ready and subscribes for the rest; answers go through
 * Resolve, which marks the input as known, keeps its value and tries to save. _resolutionMap says
 * which inputs are known and _resultMap holds their values; nothing is written until all three are
 * known.
 */
#include "korvet/privacy/att/AttManagerDependencyHandler.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/JsonMembers.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/playerdata/vip/IVipStatus.h"

namespace korvet {

namespace {

using JsonMembers::Read;

const char* BoolText(bool value) { return value ? "True" : "False"; }

} // namespace

// Starts from the defaults, so no value left in the target from before the call survives. nlohmann
// finds these conversion functions by argument-dependent lookup, so they must stay in namespace
// korvet.
void from_json(const nlohmann::json& json, AttManagerDependencyHandler::Config& config)
{
    config = AttManagerDependencyHandler::Config{};
    Read(json, "ShowForOldUsers", config.ShowForOldUsers);
    Read(json, "ShowForNewUsers", config.ShowForNewUsers);
}

void to_json(nlohmann::json& json, const AttManagerDependencyHandler::Config& config)
{
    json = nlohmann::json{{"ShowForOldUsers", config.ShowForOldUsers}, {"ShowForNewUsers", config.ShowForNewUsers}};
}

void from_json(const nlohmann::json& json, AttManagerDependencyHandler::Data& data)
{
    data = AttManagerDependencyHandler::Data{};
    Read(json, "RemoteConfigValue", data.RemoteConfigValue);
    Read(json, "VipValue", data.VipValue);
    Read(json, "InventoryValue", data.InventoryValue);
}

void to_json(nlohmann::json& json, const AttManagerDependencyHandler::Data& data)
{
    json = nlohmann::json{{"RemoteConfigValue", data.RemoteConfigValue},
                          {"VipValue", data.VipValue},
                          {"InventoryValue", data.InventoryValue}};
}

std::string AttManagerDependencyHandler::Data::ToString() const
{
    return std::string("\nRemoteConfigValue: ") + BoolText(RemoteConfigValue) + "\nVipValue: " + BoolText(VipValue) +
           "\nInventoryValue: " + BoolText(InventoryValue) + "\n";
}

// ---- Construction -------------------------------------------------------------------------------

AttManagerDependencyHandler::AttManagerDependencyHandler(engine::Component& owner, IRemoteConfigSystem* remote,
                                                         const AppDeclination& appDeclination, IVipStatus* vip,
                                                         Inventory* items)
    : owner(owner), remoteConfigSystem(remote), vipStatus(vip), inventory(items)
{
    // Each input needs its false entry from the start: EvaluateAndSave walks the entries of this
    // map, so an input without one would not hold back the save.
    for (Input input : {Input::RemoteConfig, Input::Vip, Input::Inventory}) {
        _resolutionMap[input] = false;
        _resultMap[input] = false;
    }

    if (remoteConfigSystem) {
        if (remoteConfigSystem->InitialFetchDone()) ResolveRemoteConfig();
        else configToken = remoteConfigSystem->OnConfigReady().Add([this] { ResolveRemoteConfig(); });
    }

    // With VIP switched off the answer is known to be false, and it is written to the maps
    // directly, without an attempt to save. None is needed here, because the inventory is still
    // unknown and its own Resolve will try.
    if (!appDeclination.VipEnabled) {
        _resolutionMap[Input::Vip] = true;
        _resultMap[Input::Vip] = false;
    } else if (vipStatus) {
        if (vipStatus->Status() == ModuleStatus::Ready) ResolveVip();
        else vipReadyToken = vipStatus->OnVipStatusReady().Add([this] { ResolveVip(); });
        // Kept beside the ready subscription, so that VIP granted later in the run is read again
        // and the record rewritten.
        vipGrantedToken = vipStatus->OnVipGranted().Add([this](const std::string&) { ResolveVip(); });
    }

    if (inventory) inventoryRoutine = owner.StartRoutine(BindInventory());
}

// The callbacks and the inventory routine hold this object's address, so all of them must end
// here. A token of 0 means that no subscription was made.
AttManagerDependencyHandler::~AttManagerDependencyHandler()
{
    owner.StopRoutine(inventoryRoutine);
    if (remoteConfigSystem && configToken) remoteConfigSystem->OnConfigReady().Remove(configToken);
    if (vipStatus && vipReadyToken) vipStatus->OnVipStatusReady().Remove(vipReadyToken);
    if (vipStatus && vipGrantedToken) vipStatus->OnVipGranted().Remove(vipGrantedToken);
    if (inventory && inventoryToken) inventory->InventoryChanged().Remove(inventoryToken);
}

std::unique_ptr<AttManagerDependencyHandler> AttManagerDependencyHandler::HandleDependencies(
    engine::Component& owner, IRemoteConfigSystem* remote, const AppDeclination& appDeclination, IVipStatus* vip,
    Inventory* items)
{
    return std::make_unique<AttManagerDependencyHandler>(owner, remote, appDeclination, vip, items);
}

std::optional<AttManagerDependencyHandler::Data> AttManagerDependencyHandler::CachedData()
{
    return DataCache::LoadData<Data>(DataPrefKey);
}

// ---- Inputs -------------------------------------------------------------------------------------

engine::Routine AttManagerDependencyHandler::BindInventory()
{
    // The wait also ends when the inventory reference turns empty, which is why it is tested again
    // before use.
    if (inventory->Status() != ModuleStatus::Ready)
        co_await engine::WaitUntil{[this] { return !inventory || inventory->Status() == ModuleStatus::Ready; }};
    if (!inventory) co_return;
    // The present contents are read first; the subscription then covers later changes, each of
    // which runs the item check again.
    ResolveInventory();
    inventoryToken = inventory->InventoryChanged().Add([this] { ResolveInventory(); });
}

// A value that is absent or cannot be read still counts as known, with ShowForOldUsers false.
// Otherwise a bad remote entry would keep the VIP and inventory answers from ever being stored.
void AttManagerDependencyHandler::ResolveRemoteConfig()
{
    Config config;
    try {
        config = remoteConfigSystem->GetValue<Config>(RemoteConfigKey).value_or(Config{});
    } catch (const std::exception& e) {
        Logger::LogErrorFormat("[ATT] \"{0}\" cannot be read ({1}); using its defaults", RemoteConfigKey, e.what());
    }
    Resolve(Input::RemoteConfig, config.ShowForOldUsers);
}

void AttManagerDependencyHandler::ResolveVip() { Resolve(Input::Vip, vipStatus->IsNoAds()); }

void AttManagerDependencyHandler::ResolveInventory() { Resolve(Input::Inventory, InventoryAdsExtension::HasNoAdsItem(*inventory.Get())); }

// May be called many times for the same input: the newest value replaces the old one, and the
// record is saved again if the others are known.
void AttManagerDependencyHandler::Resolve(Input input, bool value)
{
    _resolutionMap[input] = true;
    _resultMap[input] = value;
    EvaluateAndSave();
}

void AttManagerDependencyHandler::EvaluateAndSave()
{
    // With remote config and VIP known but the inventory not, this returns and the record of an
    // earlier run stays in the cache. Once the inventory answers true, say after true and false,
    // the record becomes RemoteConfigValue true, VipValue false, InventoryValue true.
    for (const auto& [input, resolved] : _resolutionMap)
        if (!resolved) return;
    Data data;
    data.RemoteConfigValue = _resultMap[Input::RemoteConfig];
    data.VipValue = _resultMap[Input::Vip];
    data.InventoryValue = _resultMap[Input::Inventory];
    DataCache::SaveData(DataPrefKey, data, true);
}

} // namespace korvet
