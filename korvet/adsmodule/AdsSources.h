#pragma once

// What the ads module reads of the VIP module and of the tracking-permission gate: their status,
// and for VIP whether its benefit switches adverts off and a notification when a benefit is
// granted. Kept narrow so the module runs over the real modules or over test doubles.

#include "engine/core/Event.h"
#include "korvet/core/modules/ModuleStatus.h"

namespace korvet {

class IAdsVipSource : public IModuleStatus {
public:
    virtual bool IsNoAds() const = 0;
    virtual engine::Event<>& VipChanged() = 0;   // a benefit was granted or ended
};

} // namespace korvet
