#include "korvet/playerdata/vip/VipConfig.h"

namespace korvet {

namespace {

// A present, non-null member read into `field`; otherwise the field keeps its default.
template <class T> void ReadMember(const nlohmann::json& json, const char* name, T& field)
{
    if (json.is_object() && json.contains(name) && !json[name].is_null()) field = json[name].get<T>();
}

} // namespace

void from_json(const nlohmann::json& json, DailyBonusConfig& config)
{
    config = DailyBonusConfig{};
    ReadMember(json, "Items", config.Items);
}

void to_json(nlohmann::json& json, const DailyBonusConfig& config) { json = nlohmann::json{{"Items", config.Items}}; }

void from_json(const nlohmann::json& json, SubscriptionConfig& config)
{
    config = SubscriptionConfig{};
    ReadMember(json, "SubscriptionId", config.SubscriptionId);
    ReadMember(json, "NoAds", config.NoAds);
    ReadMember(json, "DoubleExp", config.DoubleExp);
    ReadMember(json, "CoinsMultiplier", config.CoinsMultiplier);
    ReadMember(json, "DailyBonus", config.DailyBonus);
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
    ReadMember(json, "Subscriptions", config.Subscriptions);
}

void to_json(nlohmann::json& json, const VipConfig& config) { json = nlohmann::json{{"Subscriptions", config.Subscriptions}}; }

} // namespace korvet
