/*
 * Converts the inventory records to and from JSON through the to_json and from_json overloads that
 * nlohmann::json finds by argument type. Item, TempItem and ItemConfig are read leniently, with
 * absent members keeping their defaults, while HookConfig demands all three of its members. A
 * member of the wrong type makes the read throw.
 */
#include "korvet/playerdata/inventory/InventoryRecords.h"

#include "korvet/core/data/JsonNumbers.h"

#include <stdexcept>

namespace korvet {

namespace {

// A missing key throws from at(), and a value of another type throws an error that names the key.
std::string StringAt(const nlohmann::json& json, const char* key)
{
    const auto& value = json.at(key);
    if (!value.is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a string");
    return value.get<std::string>();
}

} // namespace

void to_json(nlohmann::json& json, const Item& item)
{
    json = nlohmann::json{{"ItemId", item.ItemId}, {"Count", item.Count}};
}

void from_json(const nlohmann::json& json, Item& item)
{
    // Resets a reused record so no old values remain. JSON that is not an object leaves these
    // defaults, because contains() is then false.
    item = Item{};
    // The contains() test must come first: operator[] on a const object requires the key to exist.
    // A null id is read as an empty one.
    if (json.contains("ItemId") && !json["ItemId"].is_null()) item.ItemId = StringAt(json, "ItemId");
    if (json.contains("Count")) item.Count = JsonNumbers::Int32At(json, "Count");
}

void to_json(nlohmann::json& json, const TempItem& item)
{
    json = nlohmann::json{{"ItemId", item.ItemId}, {"ExpirationDate", item.ExpirationDate}};
}

void from_json(const nlohmann::json& json, TempItem& item)
{
    item = TempItem{};
    if (json.contains("ItemId") && !json["ItemId"].is_null()) item.ItemId = StringAt(json, "ItemId");
    if (json.contains("ExpirationDate"))
        item.ExpirationDate = JsonNumbers::ToInt64(json["ExpirationDate"], "ExpirationDate");
}

void to_json(nlohmann::json& json, const ItemConfig& item)
{
    json = nlohmann::json{
        {"ItemId", item.ItemId}, {"Count", item.Count}, {"Seconds", item.Seconds}, {"ExpandTime", item.ExpandTime}};
}

void from_json(const nlohmann::json& json, ItemConfig& item)
{
    item = ItemConfig{};
    if (json.contains("ItemId") && !json["ItemId"].is_null()) item.ItemId = StringAt(json, "ItemId");
    // Without this member the count stays 1, not 0 as in Item.
    if (json.contains("Count")) item.Count = JsonNumbers::Int32At(json, "Count");
    if (json.contains("Seconds")) item.Seconds = JsonNumbers::Int32At(json, "Seconds");
    if (json.contains("ExpandTime")) item.ExpandTime = json.at("ExpandTime").get<bool>();
}

void to_json(nlohmann::json& json, const HookConfig& config)
{
    // The stored text is parsed so it nests as JSON rather than as a quoted string; invalid text
    // throws here. Absent Data is written as {} and so reads back as the text "{}", not as
    // nullopt.
    json = nlohmann::json{{"ItemId", config.ItemId},
                          {"Hook", config.Hook},
                          {"Data", nlohmann::json::parse(config.Data.value_or("{}"))}};
}

void from_json(const nlohmann::json& json, HookConfig& config)
{
    if (!json.is_object()) throw std::invalid_argument("a hook must be a JSON object");
    config.ItemId = StringAt(json, "ItemId");
    config.Hook = StringAt(json, "Hook");
    // A JSON null is kept as the text "null", so Data has a value after every successful read.
    config.Data = json.at("Data").dump();
}

} // namespace korvet
