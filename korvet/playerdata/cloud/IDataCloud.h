#pragma once

// The cloud-save store as its clients see it: text records by id, saved locally with a revision
// and mirrored with one back-end by Sync. Main thread only.

#include "korvet/playerdata/cloud/AccountStatus.h"

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace korvet {

class ICloudProvider;

class IDataCloud {
public:
    virtual ~IDataCloud() = default;

    virtual ICloudProvider* Cloud() const = 0;                          // null before Initialize
    virtual bool IsCloudAvailable() const = 0;
    // Raised after a pull changed the mirrored record of these ids.
    virtual engine::Event<std::vector<std::string>>& DataUpdated() = 0;
    // Raised for every account change the back-end reports, after the store has reacted.
    virtual engine::Event<AccountStatus>& AccountStatusChanged() = 0;

    virtual void SaveString(const std::string& id, const std::string& data) = 0;   // queues; no upload
    virtual std::optional<std::string> LoadString(const std::string& id) = 0;       // nullopt when none
    virtual void DeleteData(const std::string& id) = 0;
    virtual void Sync() = 0;
    virtual std::vector<std::string> GetAllIds() = 0;                                // the back-end's ids, a copy
};

} // namespace korvet
