/*
 * Plain value records nested as list, subscription and daily bonus, with JSON converters declared
 * beside them in the same namespace so that nlohmann::json finds them by argument-dependent
 * lookup.
 */
#pragma once

// The remote-configuration record "VipConfig": the VIP subscriptions and what each grants. Missing
// members keep their defaults.

#include "korvet/playerdata/inventory/InventoryRecords.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace korvet {

struct DailyBonusConfig {
    std::vector<ItemConfig> Items;
};

struct SubscriptionConfig {
    std::string SubscriptionId;
    bool NoAds = false;
    bool DoubleExp = false;
    // 1 is neutral, because VipStatus multiplies the values of the active subscriptions; a default
    // of 0 would wipe out the others.
    float CoinsMultiplier = 1.0f;
    DailyBonusConfig DailyBonus;
};

struct VipConfig {
    std::vector<SubscriptionConfig> Subscriptions;
};

void from_json(const nlohmann::json& json, DailyBonusConfig& config);
void to_json(nlohmann::json& json, const DailyBonusConfig& config);
void from_json(const nlohmann::json& json, SubscriptionConfig& config);
void to_json(nlohmann::json& json, const SubscriptionConfig& config);
void from_json(const nlohmann::json& json, VipConfig& config);
void to_json(nlohmann::json& json, const VipConfig& config);

} // namespace korvet
