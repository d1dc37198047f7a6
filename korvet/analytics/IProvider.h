#pragma once

// What the analytics manager hands events and user properties to. Status is the provider's own
// readiness and may be read from the manager's wait worker, so it must be safe on any thread.

#include "korvet/analytics/AnalyticsTypes.h"
#include "korvet/core/modules/ModuleStatus.h"

#include <string>
#include <vector>

namespace korvet::analytics {

class IProvider : public IModuleStatus {
public:
    virtual void Initialize(const std::string& userId, const AnalyticsConfig& config) = 0;
    virtual void SetUserProperty(const std::string& id, const std::string& value) = 0;
    // `parameters` may be empty; the group is the manager's business only.
    virtual void SendEvent(const std::string& group, const std::string& eventName, const std::vector<Parameter>& parameters) = 0;
    virtual int EventsSentCount() const = 0;
    virtual std::string ClassName() const = 0;   // shown on the debug page
};

} // namespace korvet::analytics
