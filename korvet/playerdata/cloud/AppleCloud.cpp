/*
 * Adapts the iOS bridge to the cloud provider interface. Initialize obtains the bridge, subscribes
 * to its events, starts iCloud and asks for a first synchronization; from then on bridge events
 * are turned into dataUpdated and accountChanged. Reads, writes and removals go straight to the
 * bridge and do nothing when it is gone, since the handle is checked on each call.
 */
#include "korvet/playerdata/cloud/AppleCloud.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/playerdata/cloud/IosCloud.h"

#include <stdexcept>

namespace korvet {

// The two enums must keep the same numbers: 1 becomes LoggedIn only because both sides agree on
// it. A number unknown to AccountStatus passes through unchanged.
AccountStatus AccountStatusFromiCloudStatus(IosCloudStatus status)
{
    return static_cast<AccountStatus>(static_cast<std::int32_t>(status));
}

AppleCloud::AppleCloud(IosCloud* given) : bridge(given) {}

// The bridge can outlive this object, and its events would otherwise keep calling handlers on a
// destroyed one.
AppleCloud::~AppleCloud()
{
    Unsubscribe();
}

void AppleCloud::Subscribe()
{
    IosCloud* cloud = bridge.Get();
    cloud->CloudAccountAvailabilityChanged.Add(this, &AppleCloud::OnCloudAccountAvailabilityChanged);
    cloud->StoreDidChangeServerChange.Add(this, &AppleCloud::OnStoreChange);
    cloud->StoreDidChangeInitialSyncChange.Add(this, &AppleCloud::OnStoreChange);
    cloud->StoreDidChangeQuotaViolationChange.Add(this, &AppleCloud::OnStoreDidChangeQuotaViolationChange);
    cloud->StoreDidChangeAccountChange.Add(this, &AppleCloud::OnStoreDidChangeAccountChange);
}

void AppleCloud::Unsubscribe()
{
    IosCloud* cloud = bridge.Get();
    if (!cloud) return;
    cloud->CloudAccountAvailabilityChanged.RemoveAll(this);
    cloud->StoreDidChangeServerChange.RemoveAll(this);
    cloud->StoreDidChangeInitialSyncChange.RemoveAll(this);
    cloud->StoreDidChangeQuotaViolationChange.RemoveAll(this);
    cloud->StoreDidChangeAccountChange.RemoveAll(this);
}

void AppleCloud::Initialize()
{
    // Calls made while Initializing or Ready return without effect.
    if (moduleStatus != ModuleStatus::WaitingInitialization && moduleStatus != ModuleStatus::Error) return;
    moduleStatus = ModuleStatus::Initializing;
    if (!bridge.Get()) bridge = engine::Handle<IosCloud>(IosCloud::CreateInstance());
    Unsubscribe();   // a repeated start-up never doubles a handler
    Subscribe();
    IosCloudStatus status;
    try {
        status = bridge.Get()->InitializeiCloud();
    } catch (...) {
        // Without this the status would stay Initializing, and the guard at the top would turn
        // away each later attempt.
        moduleStatus = ModuleStatus::Error;
        throw;
    }
    moduleStatus = ModuleStatus::Ready;
    // Stored without raising accountChanged; after start-up the state is read through
    // GetAccountStatus. It is set before Synchronize, so a handler run by that call already sees
    // it.
    accountStatus = AccountStatusFromiCloudStatus(status);
    Synchronize();
}

bool AppleCloud::IsAvailable() const
{
    IosCloud* cloud = bridge.Get();
    return cloud && cloud->IsiCloudAvailable();
}

void AppleCloud::Synchronize()
{
    if (IosCloud* cloud = bridge.Get()) cloud->Synchronize();
}

void AppleCloud::SetData(const std::string& key, const std::string& data, SetDataResult result)
{
    IosCloud* cloud = bridge.Get();
    if (cloud) cloud->SetValue(key, data);
    // Reports only whether there was a bridge to take the value, not whether the value reached
    // iCloud.
    if (result) result(cloud != nullptr);
}

std::optional<std::string> AppleCloud::GetData(const std::string& key)
{
    IosCloud* cloud = bridge.Get();
    if (!cloud) return std::nullopt;
    return cloud->GetValue(key);
}

void AppleCloud::RemoveData(const std::string& key)
{
    if (IosCloud* cloud = bridge.Get()) cloud->RemoveValue(key);
}

std::vector<std::string> AppleCloud::GetAllIds() const
{
    IosCloud* cloud = bridge.Get();
    return cloud ? cloud->GetAllKeys() : std::vector<std::string>{};
}

void AppleCloud::OnCloudAccountAvailabilityChanged()
{
    IosCloud* cloud = bridge.Get();
    if (!cloud) return;
    // The event carries no state, so it is asked from the bridge. It is stored before the event is
    // raised, so a listener calling GetAccountStatus gets the new value.
    accountStatus = AccountStatusFromiCloudStatus(cloud->GetState());
    accountChanged.Invoke(accountStatus);
}

// Serves both server changes and the initial sync, so listeners cannot tell the two apart.
void AppleCloud::OnStoreChange(std::vector<std::string> keys)
{
    dataUpdated.Invoke(keys);
}

// A full store is only logged; neither of the two events is raised.
void AppleCloud::OnStoreDidChangeQuotaViolationChange()
{
    Logger::LogException(std::runtime_error("OnStoreDidChangeQuotaViolationChange"));
}

void AppleCloud::OnStoreDidChangeAccountChange()
{
    Logger::LogWarning("OnStoreDidChangeAccountChange");
    OnCloudAccountAvailabilityChanged();
}

} // namespace korvet
