/*
 * Supplies the real inventory, store, VIP and ATT modules by registering lambdas under their
 * module names. The lambdas find the other modules when they run, not when Install runs, so the
 * start-up order matters: the inventory needs the data cloud, and the store needs the inventory. A
 * missing prerequisite of these two ends their initialization with an exception.
 */
#include "korvet/playerdata/bindings/PlayerDataModuleBindings.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/time/OnlineTime.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/store/StoreModule.h"
#include "korvet/playerdata/vip/VipStatus.h"
#include "korvet/privacy/att/AttManager.h"
#include "korvet/privacy/att/EditorAttPopupView.h"

#include <stdexcept>

namespace korvet {

namespace {

// Turns a missing remote config into an exception, so the initializers that cannot do without it
// receive a plain reference.
IRemoteConfigSystem& RemoteConfig()
{
    IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (!remote) throw std::runtime_error("RemoteConfigSystem is not installed");
    return *remote;
}

} // namespace

void PlayerDataModuleBindings::Install()
{
    ModuleBinding inventory;
    inventory.createInstance = [] { return static_cast<engine::Component*>(Inventory::CreateInstance()); };
    inventory.initialize = [](KorvetInitializer&) {
        DataCloud* cloud = DataCloud::Instance();
        if (!cloud) throw std::runtime_error("DataCloud Instance is Null");
        // The time provider is created for this inventory alone and handed over with its
        // ownership.
        Inventory::CreateInstance()->Initialize(*cloud, std::make_unique<TimeProvider>(OnlineTime::UnsafeInstance()),
                                                RemoteConfig());
    };
    KorvetModuleBindings::Set("Inventory", std::move(inventory));

    ModuleBinding store;
    store.createInstance = [] { return static_cast<engine::Component*>(StoreModule::CreateInstance()); };
    store.initialize = [](KorvetInitializer&) {
        Inventory* items = Inventory::Instance();
        if (!items) throw std::runtime_error("Inventory Instance is Null");
        StoreModule* module = StoreModule::CreateInstance();
        module->Initialize(*items, RemoteConfig());
        // Published only after Initialize has returned, so a store whose initialization threw is
        // not offered as IStore.
        ServiceLocator<IStore>::SetInstance(module);
    };
    KorvetModuleBindings::Set("Store", std::move(store));

    ModuleBinding vip;
    vip.initialize = [](KorvetInitializer& initializer) {
        // Leaving before RemoteConfig() is called means that a disabled VIP module does not fail
        // over a missing remote config.
        if (!initializer.Configuration().VipEnabled) return;
        VipStatus::Instance()->Initialize(&RemoteConfig(), Inventory::Instance(), OnlineTime::UnsafeInstance());
    };
    // This binding sets no createInstance; the module's status is reached through this provider
    // instead.
    vip.statusProvider = [] { return static_cast<IModuleStatus*>(VipStatus::Instance()); };
    KorvetModuleBindings::Set("VIP Status", std::move(vip));

    ModuleBinding att;
    att.createInstance = [] { return static_cast<engine::Component*>(AttManager::CreateInstance()); };
    att.initialize = [](KorvetInitializer& initializer) {
        // The remote config is taken straight from the locator, so unlike the modules above its
        // absence does not throw here: a null pointer is passed on.
        AttManager::CreateInstance()->Initialize(ServiceLocator<IRemoteConfigSystem>::Instance(), EventManager::Instance(),
                                                 initializer.Configuration(), VipStatus::Instance(), Inventory::Instance());
    };
    KorvetModuleBindings::Set("ATT", std::move(att));

    EditorAttPopupView::RegisterTemplate();
}

} // namespace korvet
