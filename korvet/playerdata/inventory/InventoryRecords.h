#pragma once

// The inventory's plain records: counted entries, time-limited entries, configured grants and the
// hook records of the remote configuration, with their JSON forms.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

struct Item {
    std::string ItemId;
    std::int32_t Count = 0;
    Item Clone() const { return *this; }
};

// A time-limited entry. ExpirationDate is the time provider's 64-bit date form. InstanceId is the
// in-memory identity the inventory gives an entry it holds (0 for a record it never held); it is
// kept by copies and is not part of the JSON form.
struct TempItem {
    std::string ItemId;
    std::int64_t ExpirationDate = 0;
    std::uint64_t InstanceId = 0;
    TempItem Clone() const { return *this; }
};

// A grant as configured: counted when Seconds <= 0, else time-limited.
struct ItemConfig {
    std::string ItemId;
    std::int32_t Count = 1;
    std::int32_t Seconds = 0;
    bool ExpandTime = true;
    ItemConfig Clone() const { return *this; }
};

// A hooked item id, the hook's name, and its parameters as compact JSON text (nullopt: none).
struct HookConfig {
    std::string ItemId;
    std::string Hook;
    std::optional<std::string> Data;
};

void to_json(nlohmann::json& json, const Item& item);
void from_json(const nlohmann::json& json, Item& item);
void to_json(nlohmann::json& json, const TempItem& item);
void from_json(const nlohmann::json& json, TempItem& item);
void to_json(nlohmann::json& json, const ItemConfig& item);
void from_json(const nlohmann::json& json, ItemConfig& item);   // missing members keep their defaults
// "ItemId" and "Hook" must be strings and "Data" present (any value, kept as its compact text);
// written back with "Data" embedded as JSON ({} when there is none).
void to_json(nlohmann::json& json, const HookConfig& config);
void from_json(const nlohmann::json& json, HookConfig& config);

} // namespace korvet
