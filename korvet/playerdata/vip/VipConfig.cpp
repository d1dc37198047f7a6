/*
 * Converts the VIP configuration to and from JSON, one overload pair per nesting level: the
 * subscription list, a subscription, its daily bonus. Writers emit the same member names that the
 * readers look up.
 */
#include "korvet/playerdata/vip/VipConfig.h"

#include "korvet/core/data/JsonMembers.h"

namespace korvet {

using JsonMembers::Read;

void from_json(const nlohmann::json& json, DailyBonusConfig& config)
{
    // Resets the target first, so a member missing from the JSON ends at its default and not at
    // what a reused object held before.
    config = DailyBonusConfig{};
    Read(json, "Items", config.Items);
}

// The inner braces make a key and value pair; a single pair of braces would build a two-element
// array.
void to_json(nlohmann::json& json, const DailyBonusConfig& config) { json = nlohmann::json{{"Items", config.Items}}; }

void from_json(const nlohmann::json& json, SubscriptionConfig& config)
{
    config = SubscriptionConfig{};
    Read(json, "SubscriptionId", config.SubscriptionId);
    Read(json, "NoAds", config.NoAds);
    Read(json, "DoubleExp", config.DoubleExp);
    Read(json, "CoinsMultiplier", config.CoinsMultiplier);
    Read(json, "DailyBonus", config.DailyBonus);
}

void to_json(nlohmann::json& json, const SubscriptionConfig& config)
{
    json = nlohmann::json{{"SubscriptionId", config.SubscriptionId},
                          {"NoAds", config.NoAds},
                          {"DoubleExp", config.DoubleExp},
                          {"CoinsMultiplier", config.CoinsMultiplier},
                          {"DailyBonus", config.DailyBonus}};
}

void from_json(const nlohmann::json& json, VipConfig& config)
{
    config = VipConfig{};
    Read(json, "Subscriptions", config.Subscriptions);
}

void to_json(nlohmann::json& json, const VipConfig& config) { json = nlohmann::json{{"Subscriptions", config.Subscriptions}}; }

} // namespace korvet
