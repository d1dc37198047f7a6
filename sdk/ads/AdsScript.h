#pragma once

// How the simulated ads SDK answers, per ad-unit id (and per Amazon slot id for bids). Tests build
// a Script in code; the program reads the same form as JSON from the file named by KV_ADS_SCRIPT,
// else every unit fills after 0.5 to 1.5 s (seeded) and pays 1200 micros "USD" per impression.
//
// JSON form:
//   {"seed": 7, "default": {<unit>}, "units": {"<ad unit or slot id>": {<unit>}}}
//   <unit> = {"loads": [<load>...], "show": {"opens": true} | {"fails": {"error": "..."}},
//             "player": {"closeAfter": 3, "click": true, "reward": "before" | "after" | "never"},
//             "expiry": 3600, "paid": true, "bid": <bid>}
//   <load> = {"fill": {"adapter": "...", "micros": 1200, "currency": "USD"}, "latency": 0.5}
//          | {"noFill": {"error": "..."}, "latency": 1} | {"hang": true}
//   <bid>  = {"bid": "price label", "latency": 0.2} | {"noBid": {"error": "..."}} | {"hang": true}

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk::ads {

constexpr const char* DefaultAdapter = "com.google.ads.mediation.admob.AdMobAdapter";

struct LoadScript {
    enum class Result { Fill, NoFill, Hang };
    Result result = Result::Fill;
    std::string adapter = DefaultAdapter;
    std::int64_t micros = 1200;
    std::string currency = "USD";
    std::string error = "No fill.";
    double latency = 0.0;                 // seconds of the engine's unscaled clock
    bool randomLatency = false;           // 0.5 to 1.5 s from the script's seed instead
};

struct ShowScript {
    bool opens = true;
    std::string error = "Ad failed to show.";
};

enum class RewardTiming { BeforeClose, AfterClose, Never };

// What the simulated player does with an open full-screen advert (or a shown banner's click).
struct PlayerScript {
    double closeAfter = 1.0;              // seconds after opening
    bool click = false;                   // clicks the advert once it is open
    RewardTiming reward = RewardTiming::BeforeClose;
    double rewardLag = 0.3;               // how long after the close a late reward arrives
};

struct BidScript {
    enum class Result { Bid, NoBid, Hang };
    Result result = Result::Bid;
    std::string price = "amzn_bid";
    std::string error = "No bid.";
    double latency = 0.1;
};

struct UnitScript {
    std::vector<LoadScript> loads;        // the n-th load of the id takes loads[n]; the last repeats
    ShowScript show;
    std::optional<PlayerScript> player;   // none: the person closes it (rewards after 5 s open)
    double expiry = -1.0;                 // seconds after the fill that the ad expires; < 0 never
    bool paid = true;                     // a paid event with each impression
    BidScript bid;

    const LoadScript& LoadAt(std::size_t index) const;   // loads non-empty
};

struct Script {
    std::uint32_t seed = 1;
    std::optional<UnitScript> defaults;   // ids without their own entry; none: the program's default
    std::map<std::string, UnitScript> units;

    const UnitScript& For(const std::string& id) const;
    static const UnitScript& ProgramDefault();

    // Reads the JSON form; a malformed or mistyped text gives none and the reason.
    static std::optional<Script> FromJson(const std::string& text, std::string* error = nullptr);
    static std::optional<Script> FromFile(const std::string& path, std::string* error = nullptr);
};

} // namespace sdk::ads
