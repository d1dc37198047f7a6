/*
 * Stands in for the VIP module with values that a test sets directly, through public fields or
 * setters. Nothing is derived: status, subscriptions, bonus items and bonus status are
 * independent, so a test must set a consistent combination itself.
 */
#pragma once

// A settable VIP status for tests: Ready from creation, every benefit a stored value.
// OnVipGranted handlers are kept and never called.

#include "korvet/playerdata/vip/IVipStatus.h"

namespace korvet {

class VipStatusFake : public IVipStatus {
public:
    VipStatusFake() { vipStatusReady.Invoke(); }

    bool NoAds = false;
    bool DoubleExp = false;
    // Starts at 0, not the neutral 1. As the status starts Ready, VipStatusBonusHelper turns coin
    // counts into 0 until a test sets this.
    float Multiplier = 0.0f;
    // Changing this raises no event.
    ModuleStatus StatusValue = ModuleStatus::Ready;

    void SetSubscriptions(std::vector<std::string> subs) { subscriptions = std::move(subs); }
    void SetDailyBonusItems(std::vector<ItemConfig> items) { bonusItems = std::move(items); }
    void SetDailyBonusStatus(VipDailyBonusStatus value) { bonusStatus = value; }

    ModuleStatus Status() const override { return StatusValue; }
    engine::Event<std::string>& OnVipGranted() override { return vipGranted; }
    engine::Event<>& OnVipStatusReady() override { return vipStatusReady; }
    bool IsNoAds() const override { return NoAds; }
    bool IsDoubleExp() const override { return DoubleExp; }
    float CoinsMultiplier() const override { return Multiplier; }
    std::vector<std::string> GetSubscriptions() const override { return subscriptions; }
    // The same list as GetSubscriptions, so a configured but inactive subscription cannot be
    // represented.
    std::vector<std::string> GetActiveSubscriptions() const override { return subscriptions; }
    std::vector<ItemConfig> GetDailyBonusItems() const override { return bonusItems; }
    float GetDailyBonusTimeout() const override { return 0.0f; }
    VipDailyBonusStatus GetVipDailyBonusStatus() const override { return bonusStatus; }
    // Leaves the bonus status as it was; a test that expects CollectedToday afterwards sets it
    // with SetDailyBonusStatus.
    void CollectDailyBonus() override {}

private:
    std::vector<std::string> subscriptions;
    std::vector<ItemConfig> bonusItems;
    VipDailyBonusStatus bonusStatus = VipDailyBonusStatus::Available;
    engine::Event<std::string> vipGranted;
    engine::Event<> vipStatusReady;
};

} // namespace korvet
