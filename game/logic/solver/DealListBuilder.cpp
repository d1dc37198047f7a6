#include "game/logic/solver/DealListBuilder.h"

#include "game/logic/solver/CasualPlayer.h"
#include "game/logic/solver/KlondikeSolver.h"
#include "game/logic/solver/SeededDeal.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace solitaire {

namespace {

constexpr int Batch = 256;
constexpr int ScreenMargin = 25; // how far below the floor the screening players' rate may lie // deals looked at together; fixed so the result is the same on any thread count

// What the list still lacks.
struct Tally {
    int count = 0;
    int n91 = 0;
    int n70 = 0;
    int n50 = 0;

    void Add(int completion)
    {
        ++count;
        n91 += completion >= 91 ? 1 : 0;
        n70 += completion >= 70 ? 1 : 0;
        n50 += completion >= 50 ? 1 : 0;
    }
    // Whether a deal of this rate is worth proving for the list: taking it must leave room for
    // every rate the list is still short of.
    bool Wants(const DealListSpec& spec, int completion) const
    {
        const int room = spec.size - count - 1;
        if (room < 0 || completion < spec.minimum) {
            return false;
        }
        const int need91 = std::max(0, spec.atLeast91 - n91 - (completion >= 91 ? 1 : 0));
        const int need70 = std::max(0, spec.atLeast70 - n70 - (completion >= 70 ? 1 : 0));
        const int need50 = std::max(0, spec.atLeast50 - n50 - (completion >= 50 ? 1 : 0));
        return std::max({need91, need70, need50}) <= room;
    }
    // The lowest rate the list still takes; above 100 when it takes none.
    int Floor(const DealListSpec& spec) const
    {
        int rate = std::max(0, spec.minimum);
        while (rate <= 100 && !Wants(spec, rate)) {
            ++rate;
        }
        return rate;
    }
    bool Full(const DealListSpec& spec) const
    {
        return count >= spec.size && n91 >= spec.atLeast91 && n70 >= spec.atLeast70 && n50 >= spec.atLeast50;
    }
};

// Runs job(index, worker) for every index below count on `threads` workers.
template <class Job>
void ForEach(int count, int threads, const Job& job)
{
    if (threads <= 1 || count <= 1) {
        for (int i = 0; i < count; ++i) {
            job(i, 0);
        }
        return;
    }
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const int n = std::min(threads, count);
    for (int w = 0; w < n; ++w) {
        workers.emplace_back([&, w] {
            for (int i = next++; i < count; i = next++) {
                job(i, w);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

std::uint64_t NameSeed(std::uint64_t seed, const std::string& name)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return SeededRandom(seed ^ hash).Next();
}

} // namespace

std::optional<std::vector<RatedDeal>> DealListBuilder::Build(const DealListSpec& spec) const
{
    const int threads = std::max(1, options.threads);
    std::vector<std::unique_ptr<KlondikeSolver>> solvers;
    for (int w = 0; w < threads; ++w) {
        solvers.push_back(std::make_unique<KlondikeSolver>(KlondikeSolver::Options{options.solverBudget}));
    }
    const CasualPlayer player(CasualPlayer::Options{spec.attention});
    // A deal's rate when it can reach `floor`, otherwise -1. The first `screenPlayers` players
    // screen it: a deal they win clearly less often than the floor asks is not rated further (the
    // screen may turn away a deal that would just have made it, never takes one that does not);
    // then the rest play until the rate is known or out of reach.
    const int players = std::max(1, options.players);
    const int screen = std::clamp(options.screenPlayers, 0, players);
    auto rate = [&](const std::string& deal, int floor) {
        const SolverLayout layout = *SolverLayout::FromDeal(deal);
        int wins = 0;
        for (int k = 0; k < players; ++k) {
            wins += player.Play(layout, spec.rules, CasualPlayer::SeedFor(deal, k)) ? 1 : 0;
            if (k + 1 == screen && wins * 100 < screen * (floor - ScreenMargin)) {
                return -1;
            }
            if ((wins + players - 1 - k) * 100 / players < floor) {
                return -1;
            }
        }
        return wins * 100 / players;
    };
    auto proves = [&](const std::string& deal, int worker) {
        const SolverLayout layout = *SolverLayout::FromDeal(deal);
        const SolverResult result = solvers[worker]->Solve(layout, spec.rules);
        if (result.status != SolverStatus::Winnable) {
            return false;
        }
        SolverLayout played = layout;
        for (const SolverAction& action : result.line) {
            if (!played.Apply(action, spec.rules)) {
                return false;
            }
        }
        return played.IsWon();
    };

    std::vector<RatedDeal> list;
    Tally tally;
    std::uint64_t drawn = 0;
    while (!tally.Full(spec)) {
        if (drawn >= options.maxDeals) {
            return std::nullopt;
        }
        // Rate a batch, prove the deals the list would take if every earlier one were proved,
        // then take them in order; a deal a failed proof makes wanted is proved on the spot.
        std::vector<std::string> deals(Batch);
        std::vector<int> rates(Batch);
        for (int i = 0; i < Batch; ++i) {
            deals[i] = SeededDealText(spec.seed + drawn + static_cast<std::uint64_t>(i));
        }
        const int floor = tally.Floor(spec); // only rises as the list fills, so later deals are not wanted below it either
        ForEach(Batch, threads, [&](int i, int) { rates[i] = rate(deals[i], floor); });
        std::vector<int> hopeful;
        Tally optimistic = tally;
        for (int i = 0; i < Batch; ++i) {
            if (optimistic.Wants(spec, rates[i])) {
                hopeful.push_back(i);
                optimistic.Add(rates[i]);
            }
        }
        std::vector<int> proved(Batch, -1); // -1 not tried, 0 no, 1 yes
        ForEach(static_cast<int>(hopeful.size()), threads,
                [&](int h, int worker) { proved[hopeful[h]] = proves(deals[hopeful[h]], worker) ? 1 : 0; });
        for (int i = 0; i < Batch && !tally.Full(spec); ++i) {
            if (!tally.Wants(spec, rates[i])) {
                continue;
            }
            if (proved[i] < 0) {
                proved[i] = proves(deals[i], 0) ? 1 : 0;
            }
            if (proved[i] == 1) {
                list.push_back(RatedDeal{deals[i], rates[i]});
                tally.Add(rates[i]);
            }
        }
        drawn += Batch;
        if (options.progress && (drawn % (Batch * 16) == 0 || tally.Full(spec))) {
            options.progress(spec.name + ": " + std::to_string(drawn) + " deals drawn, " + std::to_string(tally.count) + "/"
                             + std::to_string(spec.size) + " taken (91+: " + std::to_string(tally.n91) + ", 70+: "
                             + std::to_string(tally.n70) + ", 50+: " + std::to_string(tally.n50) + ")");
        }
    }
    return list;
}

std::vector<DealListSpec> DealListBuilder::GameLists(std::uint64_t seed)
{
    std::vector<DealListSpec> lists;
    for (int index = 0; index < 10; ++index) {
        lists.push_back(DealListSpec{"Normal1/" + std::to_string(index), SolverRules::ForMode(false, false), 0, 240, 50, 24, 24, 24,
                                        Attention::Normal1});
    }
    lists.push_back(DealListSpec{"Normal3/0", SolverRules::ForMode(true, false), 0, 240, 50, 0, 24, 24, Attention::Normal3});
    lists.push_back(DealListSpec{"Vegas1/0", SolverRules::ForMode(false, true), 0, 240, 50, 0, 24, 24, Attention::Vegas1});
    lists.push_back(DealListSpec{"Vegas3/0", SolverRules::ForMode(true, true), 0, 240, 50, 0, 24, 24, Attention::Vegas3});
    for (DealListSpec& spec : lists) {
        spec.seed = NameSeed(seed, spec.name);
    }
    return lists;
}

std::string DealListBuilder::ToJson(const std::vector<RatedDeal>& deals)
{
    std::string text = "[\n";
    for (std::size_t k = 0; k < deals.size(); ++k) {
        text += "{\"deal\":\"" + deals[k].deal + "\",\"completion\":" + std::to_string(deals[k].completion) + "}";
        text += k + 1 < deals.size() ? ",\n" : "\n";
    }
    return text + "]\n";
}

} // namespace solitaire
