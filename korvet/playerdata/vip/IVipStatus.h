#pragma once

// The VIP benefits as their readers see them: no adverts, double experience, a coin multiplier and
// a daily bonus collected once per local calendar day. Main thread only.

#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/playerdata/inventory/InventoryRecords.h"

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace korvet {

enum class VipDailyBonusStatus : std::int32_t { Available = 0, Unavailable = 1, CollectedToday = 2 };

const char* ToString(VipDailyBonusStatus status);   // "Available", "Unavailable", "CollectedToday"

class IVipStatus : public IModuleStatus {
public:
    // Raised with a configured subscription's id when that subscription becomes active.
    virtual engine::Event<std::string>& OnVipGranted() = 0;
    // Raised once, when the module becomes Ready; a later reader tests Status() first.
    virtual engine::Event<>& OnVipStatusReady() = 0;

    virtual bool IsNoAds() const = 0;          // false while no configuration is loaded
    virtual bool IsDoubleExp() const = 0;
    virtual float CoinsMultiplier() const = 0; // product over the active subscriptions; 1 with none
    virtual std::vector<std::string> GetSubscriptions() const = 0;        // every configured id, in order
    virtual std::vector<std::string> GetActiveSubscriptions() const = 0;
    virtual std::vector<ItemConfig> GetDailyBonusItems() const = 0;       // merged over the active ones
    virtual float GetDailyBonusTimeout() const = 0;                       // seconds until it is Available again
    virtual VipDailyBonusStatus GetVipDailyBonusStatus() const = 0;
    virtual void CollectDailyBonus() = 0;                                 // nothing unless Available
};

} // namespace korvet
