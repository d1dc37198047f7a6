#pragma once

#include "game/logic/solver/SolverRules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solitaire {

// The casual players' attention under each rule set, calibrated so that their win rate over random
// deals matches the figure the README states for it.
namespace Attention {
constexpr double Normal1 = 0.7;
constexpr double Normal3 = 0.9;
constexpr double Vegas1 = 0.92;
constexpr double Vegas3 = 0.95;
} // namespace Attention

// What one pre-solved deal list must hold.
struct DealListSpec {
    std::string name;       // resource name below the deal-list folder, "Normal1/7"
    SolverRules rules;
    std::uint64_t seed = 0; // the list's deal stream: deal k is SeededDealText(seed + k)
    int size = 240;         // deals in the list
    int minimum = 50;       // the lowest completion rate a deal of the list may have
    int atLeast91 = 0;      // deals with a completion rate of 91 or more
    int atLeast70 = 20;
    int atLeast50 = 20;
    double attention = 0.9; // the casual players' attention under these rules
};

struct RatedDeal {
    std::string deal;
    int completion = 0; // 0..100
    bool operator==(const RatedDeal&) const = default;
};

// Builds a deal list: walks the list's deal stream in order, rates each deal with 100 simulated
// casual players of the spec's attention, and takes a deal when its rate reaches the list's
// minimum, the list still has room for it (room is kept for the rates the list is short of) and
// the solver proves it winnable under the list's rules within its node budget. Rating stops early
// for a deal that cannot reach the lowest rate the list still takes (or that the first
// `screenPlayers` players win clearly less often than that), so a taken deal's rate is always
// its full rate. The game only ever picks deals of 50 or more,
// so a list holds nothing below that. The result depends only on the spec and the options' budget and player
// count, never on the thread count or the time things take.
class DealListBuilder {
public:
    struct Options {
        int threads = 1;
        std::uint64_t solverBudget = 2'000'000; // positions per deal
        int players = 100;
        int screenPlayers = 10;                 // players who first screen a deal (see Build)
        std::uint64_t maxDeals = 5'000'000;     // deals drawn before giving up
        std::function<void(const std::string&)> progress; // optional, called now and then
    };

    // The seed the shipped lists were built from.
    static constexpr std::uint64_t ShippedSeed = 20240917;

    explicit DealListBuilder(Options options) : options(std::move(options)) {}

    // The deals in stream order; none when maxDeals were drawn without filling the list.
    std::optional<std::vector<RatedDeal>> Build(const DealListSpec& spec) const;

    // The thirteen lists the game reads: "Normal1/0".."Normal1/9", "Normal3/0", "Vegas1/0",
    // "Vegas3/0", each of 240 deals rated 50 or more with at least 24 of 70 or more; the Normal1
    // lists also hold 24 of 91 or more for the first game.
    static std::vector<DealListSpec> GameLists(std::uint64_t seed);
    // The list as the game reads it once deciphered: a JSON array of {"deal", "completion"}.
    static std::string ToJson(const std::vector<RatedDeal>& deals);

private:
    Options options;
};

} // namespace solitaire
