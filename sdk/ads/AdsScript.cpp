/*
 * Turns JSON text into the per-id answers the simulated SDK follows, and finds the answer for an
 * id. FromFile hands its text to FromJson, which reads each unit through ReadUnit and ReadLoad;
 * their exceptions are caught there, so a caller gets a complete script or none. Absent fields
 * take defaults and unknown ones are ignored. Each unit that is read ends up with at least one
 * load, which LoadAt relies on.
 */
#include "sdk/ads/AdsScript.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sdk::ads {

namespace {

using nlohmann::json;

template <class T> T Field(const json& object, const char* name, T fallback)
{
    // The fallback is for an absent name only; a name present with null throws like any other
    // wrong type. `contains` is also false when `object` is not a JSON object, so {"fill": true}
    // reads as a fill with its defaults.
    if (!object.contains(name)) return fallback;
    return object.at(name).get<T>();   // a wrong type throws and fails the whole script
}

LoadScript ReadLoad(const json& item)
{
    LoadScript load;
    if (!item.is_object()) throw std::invalid_argument("a load must be an object");
    load.latency = Field<double>(item, "latency", 0.0);
    // The first match wins, in the order fill, noFill, hang. A load with none of them, or with
    // only "hang": false, is refused.
    if (item.contains("fill")) {
        const json& fill = item.at("fill");
        load.result = LoadScript::Result::Fill;
        load.adapter = Field<std::string>(fill, "adapter", DefaultAdapter);
        load.micros = Field<std::int64_t>(fill, "micros", 1200);
        load.currency = Field<std::string>(fill, "currency", "USD");
    } else if (item.contains("noFill")) {
        load.result = LoadScript::Result::NoFill;
        load.error = Field<std::string>(item.at("noFill"), "error", "No fill.");
    } else if (Field<bool>(item, "hang", false)) {
        load.result = LoadScript::Result::Hang;
    } else {
        throw std::invalid_argument("a load needs fill, noFill or hang");
    }
    return load;
}

UnitScript ReadUnit(const json& item)
{
    if (!item.is_object()) throw std::invalid_argument("a unit must be an object");
    UnitScript unit;
    if (item.contains("loads"))
        for (const json& load : item.at("loads")) unit.loads.push_back(ReadLoad(load));
    if (item.contains("show")) {
        const json& show = item.at("show");
        // "fails" takes precedence over "opens". Passing the current value as the fallback keeps
        // the default text in the struct alone.
        if (show.contains("fails")) {
            unit.show.opens = false;
            unit.show.error = Field<std::string>(show.at("fails"), "error", unit.show.error);
        } else {
            unit.show.opens = Field<bool>(show, "opens", true);
        }
    }
    if (item.contains("player")) {
        const json& player = item.at("player");
        // An empty "player" object still makes a simulated player, one that closes the advert
        // after 1 second; leaving the key out leaves the closing to the person.
        PlayerScript script;
        script.closeAfter = Field<double>(player, "closeAfter", script.closeAfter);
        script.click = Field<bool>(player, "click", false);
        script.rewardLag = Field<double>(player, "rewardLag", script.rewardLag);
        const std::string reward = Field<std::string>(player, "reward", "before");
        if (reward == "before") script.reward = RewardTiming::BeforeClose;
        else if (reward == "after") script.reward = RewardTiming::AfterClose;
        else if (reward == "never") script.reward = RewardTiming::Never;
        else throw std::invalid_argument("reward must be before, after or never");
        unit.player = script;
    }
    unit.expiry = Field<double>(item, "expiry", -1.0);
    unit.paid = Field<bool>(item, "paid", true);
    // Unlike a load, a bid naming no result is accepted: {"latency": 0.2} changes the delay and
    // keeps the struct's default bid.
    if (item.contains("bid")) {
        const json& bid = item.at("bid");
        unit.bid.latency = Field<double>(bid, "latency", unit.bid.latency);
        if (bid.contains("bid")) {
            unit.bid.result = BidScript::Result::Bid;
            unit.bid.price = bid.at("bid").get<std::string>();
        } else if (bid.contains("noBid")) {
            unit.bid.result = BidScript::Result::NoBid;
            unit.bid.error = Field<std::string>(bid.at("noBid"), "error", unit.bid.error);
        } else if (Field<bool>(bid, "hang", false)) {
            unit.bid.result = BidScript::Result::Hang;
        }
    }
    // Covers both a missing and an empty "loads", and keeps the list non-empty for LoadAt.
    if (unit.loads.empty()) unit.loads = Script::ProgramDefault().loads;
    return unit;
}

} // namespace

const LoadScript& UnitScript::LoadAt(std::size_t index) const
{
    // With two loads, indexes 0 and 1 take their own entry and index 5 takes loads[1].
    return loads[index < loads.size() ? index : loads.size() - 1];
}

// Built once, on the first call, so the returned reference stays valid. This is where
// `randomLatency` is switched on; ReadLoad never sets it.
const UnitScript& Script::ProgramDefault()
{
    static const UnitScript unit = [] {
        UnitScript u;
        LoadScript load;
        load.randomLatency = true;
        u.loads.push_back(load);
        return u;
    }();
    return unit;
}

// An id's own entry replaces the default unit whole: fields it leaves out do not come from
// `defaults`. The reference may point into this script, so it must not outlive it.
const UnitScript& Script::For(const std::string& id) const
{
    const auto found = units.find(id);
    if (found != units.end()) return found->second;
    return defaults ? *defaults : ProgramDefault();
}

std::optional<Script> Script::FromJson(const std::string& text, std::string* error)
{
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw std::invalid_argument("the script must be an object");
        Script script;
        script.seed = Field<std::uint32_t>(root, "seed", 1);
        if (root.contains("default")) script.defaults = ReadUnit(root.at("default"));
        if (root.contains("units")) {
            const json& units = root.at("units");
            if (!units.is_object()) throw std::invalid_argument("units must be an object");
            for (auto it = units.begin(); it != units.end(); ++it) script.units[it.key()] = ReadUnit(it.value());
        }
        return script;
    } catch (const std::exception& e) {
        // One bad unit discards the whole script. `error` is written only on failure and may be
        // null.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<Script> Script::FromFile(const std::string& path, std::string* error)
{
    std::ifstream in(path);
    // Only a file that cannot be opened is reported here; an empty one goes on to the parser and
    // fails there.
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), error);
}

} // namespace sdk::ads
