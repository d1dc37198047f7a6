#pragma once

// The contract of a cloud back-end behind the cloud-save core (DataCloud). Every back-end delivers
// its events and results on the main thread.

#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/playerdata/cloud/AccountStatus.h"

#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class ICloudProvider {
public:
    // Called once with the outcome of a write: at once by back-ends that write synchronously, on a
    // later frame by those that wait for a server. Never called twice.
    using SetDataResult = std::function<void(bool success)>;

    virtual ~ICloudProvider() = default;

    // Raised when the remote text of these keys may have changed; the core pulls exactly these keys.
    virtual engine::Event<std::vector<std::string>>& DataUpdated() = 0;
    virtual engine::Event<AccountStatus>& AccountChanged() = 0;

    virtual void Initialize() = 0;                        // may throw; the core may call it again then
    virtual void TryToSignIn(bool availableUi) = 0;
    virtual ModuleStatus GetModuleStatus() const = 0;
    virtual AccountStatus GetAccountStatus() const = 0;
    virtual bool IsAvailable() const = 0;                 // reads and writes are served
    virtual void Synchronize() = 0;                       // refresh from the server (debug pages)
    virtual void SetData(const std::string& key, const std::string& data, SetDataResult result) = 0;
    virtual std::optional<std::string> GetData(const std::string& key) = 0;   // nullopt or "" when absent
    virtual void RemoveData(const std::string& key) = 0;
    virtual std::vector<std::string> GetAllIds() const = 0;                 // a copy
};

} // namespace korvet
