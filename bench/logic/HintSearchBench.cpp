// The hint search over positions reached by random legal play from seeded deals.
#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/rules/MoveUtility.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace solitaire;

// One random legal action on the game: a move of a picked-up card to a pile that takes it,
// else a draw, else a recycle. False when nothing is possible.
bool PlayRandomAction(GameController& game, std::mt19937& random)
{
    GameModel& model = *game.GameData();
    // A candidate of the scan below. The card pointer leads into the model's own cards, so the
    // list is gathered afresh for each action.
    struct Move {
        CardModel* card;
        StackType target;
    };
    std::vector<Move> moves;
    for (CardModel& card : model.Cards()) {
        // The null test must come first: the loop below reads the card's stack.
        if (!card.stack || !CardUtility::IsCardDraggable(card)) continue;
        for (StackType type : StackUtility::StackTypes) {
            if (type == card.stack->stackType) continue;
            // Only the foundation of the card's own suit is considered, so a card adds at most one
            // foundation move to the list.
            if (StackUtility::IsFondation(type) && type != SuitUtility::ToFondation(card.Suit)) continue;
            if (StackUtility::StackAcceptMove(model, model.GetStack(type), card, false)) moves.push_back({&card, type});
        }
    }
    const bool canDraw = !model.GetStack(StackType::Buy).Empty();
    const bool canRecycle = !canDraw && !model.GetStack(StackType::Discard).Empty() && game.CanRebuildBuyStack();
    // With moves at hand, one is played about two times in three; when random() % 3 is 0 the
    // action falls through to a draw or recycle, unless neither is possible.
    if (!moves.empty() && (random() % 3 != 0 || (!canDraw && !canRecycle))) {
        const Move move = moves[random() % moves.size()];
        StackModel& source = *move.card->stack;
        return game.Commands().DoCommand(std::make_unique<MoveAllCardFromCommand>(
            source.GetRange(source.IndexOf(*move.card), source.Count()), model.GetStack(move.target)));
    }
    if (canDraw) return game.Commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    if (canRecycle) return game.Commands().DoCommand(std::make_unique<MoveDiscardToBuyCommand>());
    return false;
}

// 10,000 positions: every few actions of random games in all four rule sets.
const std::vector<std::unique_ptr<GameModel>>& Positions()
{
    // Built on the first call and kept for the process, so both benchmarks search the same
    // positions and the building stays outside their timed loops.
    static const std::vector<std::unique_ptr<GameModel>> positions = [] {
        std::vector<std::unique_ptr<GameModel>> list;
        // The deals and the actions draw from this one fixed-seed generator, so one more or one
        // fewer draw anywhere changes every later position.
        std::mt19937 random(20240601);
        for (int deal = 0; list.size() < 10000; ++deal) {
            GameController game;
            // The callback's upper bound is exclusive but the distribution's is inclusive, hence
            // max - 1: range(0, 52) gives 0 to 51.
            const auto range = [&random](int min, int max) { return std::uniform_int_distribution<int>(min, max - 1)(random); };
            // The two flags run through their four combinations: deal 0 has neither, 1 the first,
            // 2 the second, 3 both, then it starts over.
            game.InitializeGameData(std::nullopt, CardDistribution::Random(range), GameSettingsModel(deal % 2 == 1, deal % 4 >= 2));
            // The cap ends games that could go on drawing and recycling; one game gives at most 50
            // positions, from steps 0, 4, up to 196.
            for (int step = 0; step < 200 && list.size() < 10000; ++step) {
                // A separate model built from the saved record, so later actions leave it alone.
                // Step 0 is recorded for every deal, so the outer loop always advances.
                if (step % 4 == 0) list.push_back(std::make_unique<GameModel>(std::nullopt, game.BuildSavedGame()));
                if (!PlayRandomAction(game, random)) break;
            }
        }
        return list;
    }();
    return positions;
}

// Takes one position per iteration in turn, so the reported time is an average over them.
void BM_AvailableMoveUtility_CheckAvailableMove(benchmark::State& state)
{
    const auto& positions = Positions();
    std::size_t next = 0;
    for (auto _ : state) {
        CardModel* card = nullptr;
        std::optional<StackType> target;
        const bool found = AvailableMoveUtility::CheckAvailableMove(*positions[next], card, target);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(card);
        next = next + 1 == positions.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AvailableMoveUtility_CheckAvailableMove);

// Each call timed on its own over all positions; reports the median and the slowest call.
void BM_AvailableMoveUtility_CheckAvailableMoveSpread(benchmark::State& state)
{
    const auto& positions = Positions();
    // Sized before the loop so that a pass never allocates. Another iteration overwrites the
    // values, so the counters describe the last pass.
    std::vector<double> nanoseconds(positions.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            CardModel* card = nullptr;
            std::optional<StackType> target;
            const auto start = std::chrono::steady_clock::now();
            const bool found = AvailableMoveUtility::CheckAvailableMove(*positions[i], card, target);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(found);
            nanoseconds[i] = std::chrono::duration<double, std::nano>(end - start).count();
        }
    }
    std::vector<double> sorted = nanoseconds;
    std::sort(sorted.begin(), sorted.end());
    // With 10,000 positions the median is sorted[5000] and the 99th percentile sorted[9900].
    state.counters["median_ns"] = sorted[sorted.size() / 2];
    state.counters["p99_ns"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_ns"] = sorted.back();
    state.counters["positions"] = static_cast<double>(positions.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(BM_AvailableMoveUtility_CheckAvailableMoveSpread)->Unit(benchmark::kMillisecond);

} // namespace
