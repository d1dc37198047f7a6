// Whole games played headless from seeded deals, by random legal actions and by following the
// hint search, with the table's invariants, undo, scoring and save/restore checked throughout.
#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/rules/MoveUtility.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"
#include "tests/game/logic/TableNotation.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <random>

namespace solitaire {
namespace {

using testing::Describe;
using testing::TableFault;

// One player action, described by ids and pile types so it can be rebuilt as a fresh command.
struct Action {
    enum class Kind { Move, Draw, Recycle, Wizard } kind = Kind::Draw;
    // Stays -1, and the target stays None, for a draw or a recycle, which need neither.
    int card = -1;
    StackType target = StackType::None;
};

// The values compared around an action and its undo, copied out so that later play cannot change
// them. The table is kept as text, so a failed comparison prints both tables.
struct Snapshot {
    std::string table;
    int score = 0;
    int rebuilds = 0;
    bool usedJoker = false;
    float time = 0.0f;
};

struct Rules {
    bool draw3;
    bool vegas;
};

// Forms the suffix of the test name, so it may hold only letters and digits: draw3 without vegas
// gives StandardDraw3.
std::string Name(const Rules& rules)
{
    return std::string(rules.vegas ? "Vegas" : "Standard") + (rules.draw3 ? "Draw3" : "Draw1");
}

// Plays one game and checks it after each step. A caller picks from LegalActions, takes a
// Snapshot, calls Do and may then call UndoAndCheck for that same action, because Do leaves behind
// the source pile and the turned flag that the undo check needs. Fatal assertions only leave the
// method they stand in, so callers test HasFatalFailure after each call.
class Player {
public:
    Player(std::uint32_t seed, Rules rules) : random(seed), rules(rules)
    {
        game.InitializeGameData(std::nullopt, CardDistribution::Random([this](int min, int max) {
                                    // The deal asks for a number below max, while this
                                    // distribution includes its upper bound, hence max - 1: a
                                    // request for 0 to 52 yields 0 to 51. The same generator later
                                    // picks the actions, so the seed fixes the deal and the play
                                    // together.
                                    return std::uniform_int_distribution<int>(min, max - 1)(random);
                                }),
                                GameSettingsModel(rules.draw3, rules.vegas));
    }

    GameModel& Model() { return *game.GameData(); }
    Snapshot Take()
    {
        return {Describe(Model()), game.Score().ScoreData().Value(), Model().BuyRebuildCount(), Model().UsedJoker,
                game.Time().TimeData().GameTime()};
    }

    std::vector<Action> LegalActions()
    {
        std::vector<Action> actions;
        GameModel& model = Model();
        // Drawing and recycling exclude each other: a recycle is offered only with an empty stock
        // and a waste that has cards.
        if (!model.GetStack(StackType::Buy).Empty()) actions.push_back({Action::Kind::Draw});
        // A tap on the empty stock, also once the Vegas limit is reached: the game must refuse it then.
        else if (!model.GetStack(StackType::Discard).Empty()) actions.push_back({Action::Kind::Recycle});
        for (CardModel& card : model.Cards()) {
            if (!card.stack || !CardUtility::IsCardDraggable(card)) continue;
            for (StackType type : StackUtility::StackTypes) {
                if (type == card.stack->stackType) continue;
                // Of the four foundations only the one of the card's own suit is considered.
                if (StackUtility::IsFondation(type) && type != SuitUtility::ToFondation(card.Suit)) continue;
                if (StackUtility::StackAcceptMove(model, model.GetStack(type), card, false)) {
                    actions.push_back({Action::Kind::Move, card.Id, type});
                }
            }
        }
        // Offered about one time in eight, so the magic move stays rare. The short circuit draws a
        // random number only when such a move exists, so changing this condition shifts all later
        // choices for a seed.
        if (const auto wizard = MoveUtility::FindWizardMove(model); wizard && random() % 8 == 0) {
            actions.push_back({Action::Kind::Wizard, wizard->card->Id, wizard->target});
        }
        return actions;
    }

    // The score change the scoring table gives the action on the table as it is now.
    int ExpectedDelta(const Action& action, bool undo, bool turned)
    {
        const ScoreController& score = game.Score();
        MoveType type = MoveType::GAME_MOVE_DRAW;
        switch (action.kind) {
        case Action::Kind::Move:
            // The source pile comes from sourceOf, not from the card: when an undo is scored, the
            // card already lies on its target. Do must have filled the entry before.
            type = MoveUtility::MoveTypeForStacks(sourceOf[action.card], action.target, false);
            break;
        case Action::Kind::Wizard:
            type = MoveUtility::MoveTypeForStacks(sourceOf[action.card], action.target, true);
            break;
        case Action::Kind::Recycle:
            // Asked before the recycle runs, so the count is still one short; the first recycle is
            // scored as number 1. Vegas gives no points either way.
            if (!undo) return rules.vegas ? 0 : score.ScoreForRebuildBuyStack(Model().BuyRebuildCount() + 1);
            // An undone recycle leaves the switch with the draw type and is scored like an undone
            // draw.
            break;
        case Action::Kind::Draw:
            break;
        }
        return rules.vegas ? ScoreController::VegasScoreForMove(type, undo) : ScoreController::ScoreOfMove(type, undo, turned);
    }

    // Standard scores stop at zero, so 5 with a change of -15 gives 0, whereas a Vegas score may
    // go negative.
    int Clamped(int before, int delta) const { return rules.vegas ? before + delta : std::max(0, before + delta); }

    // Runs the action as a fresh command and checks the table and the score it leaves.
    void Do(const Action& action)
    {
        GameModel& model = Model();
        bool turned = false;
        std::unique_ptr<BaseCommand> command;
        if (action.kind == Action::Kind::Move) {
            CardModel& card = *model.CardById(action.card);
            StackModel& source = *card.stack;
            // Noted before the command runs, because card.stack names the target afterwards.
            sourceOf[action.card] = source.stackType;
            const int index = source.IndexOf(card);
            // True when the run leaves a face-down card on top of its tableau pile. With one
            // hidden card under two open ones, moving from index 1 uncovers index 0; at index 0
            // nothing lies beneath.
            turned = StackUtility::IsPile(source.stackType) && index > 0 && source.Cards[index - 1]->IsFacedDown;
            // Takes the card and everything on top of it, so a run moves as one command.
            command = std::make_unique<MoveAllCardFromCommand>(source.GetRange(index, source.Count()), model.GetStack(action.target));
        } else if (action.kind == Action::Kind::Wizard) {
            sourceOf[action.card] = model.CardById(action.card)->stack->stackType;
        } else if (action.kind == Action::Kind::Draw) {
            command = std::make_unique<MoveBuyToDiscardCommand>();
        }
        const int before = game.Score().ScoreData().Value();
        // Worked out before the action, since the score, the recycle count and the piles it reads
        // are about to change.
        const int expected = Clamped(before, ExpectedDelta(action, false, turned));
        const std::size_t commands = game.Commands().MoveData().CommandStack.size();
        refused = false;
        if (action.kind == Action::Kind::Wizard) {
            // The magic button's own path, which also marks the game as helped.
            game.TryMoveWizard();
            // The action's card and target are not handed over: the game searches for the magic
            // move itself. The expected score therefore holds only if the action was found on this
            // same table.
            ASSERT_EQ(game.Commands().MoveData().CommandStack.size(), commands + 1);
            ASSERT_TRUE(model.UsedJoker);
        } else if (action.kind == Action::Kind::Recycle) {
            // The player's tap on the empty stock.
            refused = !game.CanRebuildBuyStack();
            // Kept to show that a refused tap leaves the cards as they were; the score and the
            // length of the history must stay the same too.
            const std::string table = Describe(model);
            game.OnStackClicked(StackType::Buy);
            ASSERT_EQ(game.Commands().MoveData().CommandStack.size(), commands + (refused ? 0 : 1));
            if (refused) {
                ASSERT_EQ(Describe(model), table);
                ASSERT_EQ(game.Score().ScoreData().Value(), before);
                // Leaves before lastTurned is updated, as there is nothing to undo. Callers read
                // refused for that reason.
                return;
            }
        } else {
            ASSERT_TRUE(game.Commands().DoCommand(std::move(command)));
        }
        lastTurned = turned;
        ASSERT_EQ(TableFault(model), "");
        ASSERT_EQ(game.Score().ScoreData().Value(), expected);
        if (!rules.vegas) {
            ASSERT_GE(game.Score().ScoreData().Value(), 0);
        } else {
            // In Vegas, draw three allows two recycles and draw one none.
            ASSERT_LE(Model().BuyRebuildCount(), rules.draw3 ? 2 : 0);
        }
    }

    // Undoes the latest action and checks that the table is as before it, apart from what an
    // undo keeps: the recycle count, the magic move's time and flag.
    void UndoAndCheck(const Action& action, const Snapshot& before)
    {
        const int score = game.Score().ScoreData().Value();
        // Starts from the present score and not from the one before the action. If a standard
        // score was cut off at zero, undoing does not lead back to the old value: from 5, a change
        // of -15 leaves 0, and adding 15 again gives 15.
        const int expected = Clamped(score, ExpectedDelta(action, true, lastTurned));
        const Snapshot afterDo = Take();
        ASSERT_TRUE(game.Commands().UndoLastCommand());
        const Snapshot undone = Take();
        ASSERT_EQ(TableFault(Model()), "");
        EXPECT_EQ(undone.table, before.table);
        EXPECT_EQ(undone.score, expected);
        // An undone recycle still counts, so in Vegas undoing cannot win back a used one.
        EXPECT_EQ(undone.rebuilds, afterDo.rebuilds);
        EXPECT_EQ(undone.usedJoker, afterDo.usedJoker);
        EXPECT_FLOAT_EQ(undone.time, afterDo.time);
        if (action.kind == Action::Kind::Wizard) {
            // The magic move costs 120 seconds, which the undo does not give back. The sum holds
            // because the clock is not advanced between the snapshot and the undo.
            EXPECT_FLOAT_EQ(undone.time, before.time + 120.0f);
        }
        if (action.kind == Action::Kind::Recycle) {
            EXPECT_EQ(undone.rebuilds, before.rebuilds + 1);
        }
    }

    std::mt19937 random;
    Rules rules;
    bool refused = false; // the last action was a tap on the stock that the rules refused
    GameController game;
    // Maps a card id to the pile the card left in its latest move.
    std::map<int, StackType> sourceOf;
    // Whether the latest carried-out action uncovered a face-down card; after the move the table
    // no longer shows it.
    bool lastTurned = false;
};

// Both games hold the same table, score, clock, flags and history.
void ExpectSameGame(GameController& a, GameController& b)
{
    EXPECT_EQ(Describe(*a.GameData()), Describe(*b.GameData()));
    EXPECT_EQ(a.Score().ScoreData().Value(), b.Score().ScoreData().Value());
    EXPECT_FLOAT_EQ(a.Time().TimeData().GameTime(), b.Time().TimeData().GameTime());
    // Compared with a tolerance of a thousandth, where the other values must match as they are.
    EXPECT_NEAR(a.Time().TimeData().TenSecondCounter(), b.Time().TimeData().TenSecondCounter(), 1e-3);
    EXPECT_EQ(a.Commands().MoveData().MoveCount(), b.Commands().MoveData().MoveCount());
    EXPECT_EQ(a.Commands().MoveData().UsedUndo, b.Commands().MoveData().UsedUndo);
    // Only the length is compared here. That the commands themselves match shows when both games
    // are undone side by side and compared again.
    EXPECT_EQ(a.Commands().MoveData().CommandStack.size(), b.Commands().MoveData().CommandStack.size());
    EXPECT_EQ(a.GameData()->BuyRebuildCount(), b.GameData()->BuyRebuildCount());
    EXPECT_EQ(a.GameData()->UsedJoker, b.GameData()->UsedJoker);
    EXPECT_EQ(a.GameData()->IsWon, b.GameData()->IsWon);
    EXPECT_EQ(a.GameData()->Distribution, b.GameData()->Distribution);
    EXPECT_EQ(a.GameData()->gameSettings, b.GameData()->gameSettings);
}

class RandomPlay : public ::testing::TestWithParam<Rules> {};

// Plays up to 160 random actions in each of twelve games. About a third of them are undone at once
// and, where still allowed, done again, so the history also holds commands that follow an undo. At
// the end everything is undone and the table must equal the deal.
TEST_P(RandomPlay, KeepsTheTableWholeAndEveryUndoExact)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Player player(seed, GetParam());
        const std::string dealt = Describe(player.Model());
        player.game.Time().Start();
        for (int step = 0; step < 160; ++step) {
            const std::vector<Action> actions = player.LegalActions();
            if (actions.empty()) break;
            const Action action = actions[player.random() % actions.size()];
            const Snapshot before = player.Take();
            player.Do(action);
            if (HasFatalFailure()) return;
            // A refused tap added no command, so an undo here would take back an earlier action
            // and be checked against the wrong snapshot.
            if (!player.refused && player.random() % 3 == 0) {
                player.UndoAndCheck(action, before);
                // Done again as a fresh command, unless the rules no longer allow it (an undone
                // recycle still counts against the Vegas limit).
                if (action.kind != Action::Kind::Recycle || player.game.CanRebuildBuyStack()) player.Do(action);
                if (HasFatalFailure()) return;
            }
            // Adds between 0 and 3.999 seconds. The clock moves only here, so passing time does
            // not mix into the checks inside Do and UndoAndCheck.
            player.game.Time().OnTimeChanged(static_cast<float>(player.random() % 4000) / 1000.0f);
        }
        // Undoing every move gives back the deal.
        while (player.game.Commands().UndoLastCommand()) ASSERT_EQ(TableFault(player.Model()), "");
        EXPECT_EQ(Describe(player.Model()), dealt);
    }
}

TEST_P(RandomPlay, ASavedGameRestoresEqualAndUndoesInStep)
{
    for (std::uint32_t seed = 100; seed <= 105; ++seed) {
        SCOPED_TRACE(seed);
        Player player(seed, GetParam());
        player.game.Time().Start();
        for (int step = 0; step < 120; ++step) {
            const std::vector<Action> actions = player.LegalActions();
            if (actions.empty()) break;
            player.Do(actions[player.random() % actions.size()]);
            if (HasFatalFailure()) return;
            player.game.Time().OnTimeChanged(static_cast<float>(player.random() % 7000) / 1000.0f);
            // Saves at steps 5, 22, 39 and so on up to 107, so at most seven times in a game and
            // at different stages of play.
            if (step % 17 != 5) continue;

            // Through the stored text, as the data cache keeps it.
            const std::string text = nlohmann::json(player.game.BuildSavedGame()).dump();
            // Parsing the dumped text again means that anything lost in writing or reading numbers
            // would show up in the comparison.
            const GameDataSaved record = nlohmann::json::parse(text).get<GameDataSaved>();
            GameController restored;
            ASSERT_TRUE(restored.RestoreGame(record));
            ExpectSameGame(player.game, restored);
            for (int undo = 0; undo < 3; ++undo) {
                // Undoes in the played game as well, so play continues from up to three commands
                // back. On an empty history both games must report false.
                const bool undid = player.game.Commands().UndoLastCommand();
                EXPECT_EQ(restored.Commands().UndoLastCommand(), undid);
                ExpectSameGame(player.game, restored);
            }
        }
    }
}

// Follows the hint search until it finds nothing more or the game can finish by itself, and checks
// each hint against the rules before playing it. The finish is then played out and must clear all
// seven tableau piles.
TEST_P(RandomPlay, FollowingTheHintsAlwaysMakesLegalMovesAndEnds)
{
    int won = 0;
    int stalled = 0; // games that ended with every card still face down that was dealt so
    for (std::uint32_t seed = 1000; seed < 1030; ++seed) {
        SCOPED_TRACE(seed);
        Player player(seed, GetParam());
        GameModel& model = player.Model();
        int moves = 0;
        // The limit is there to catch hints that go round in circles: reaching 1500 moves fails
        // the check after the loop.
        for (; moves < 1500; ++moves) {
            if (player.game.CanAutoCompleteGame()) break;
            CardModel* card = nullptr;
            std::optional<StackType> target;
            // Fills card and target by reference. Both are reset for each search, so nothing is
            // carried over from the hint before.
            if (!AvailableMoveUtility::CheckAvailableMove(model, card, target)) break;
            ASSERT_TRUE(target.has_value());
            Action action;
            // A target without a card stands for a tap on the stock: Discard means draw and Buy
            // means recycle, and each is accepted only when the stock and the waste allow it.
            if (*target == StackType::Discard && !card) {
                ASSERT_FALSE(model.GetStack(StackType::Buy).Empty());
                action = {Action::Kind::Draw};
            } else if (*target == StackType::Buy && !card) {
                ASSERT_TRUE(model.GetStack(StackType::Buy).Empty());
                ASSERT_FALSE(model.GetStack(StackType::Discard).Empty());
                ASSERT_TRUE(player.game.CanRebuildBuyStack());
                action = {Action::Kind::Recycle};
            } else {
                ASSERT_NE(card, nullptr);
                // A foundation hint may name any foundation; the card's own suit decides where it
                // is really played.
                const StackType pile = StackUtility::IsFondation(*target) ? SuitUtility::ToFondation(card->Suit) : *target;
                ASSERT_TRUE(CardUtility::IsCardDraggable(*card)) << card->Name();
                ASSERT_NE(pile, card->stack->stackType);
                ASSERT_TRUE(StackUtility::StackAcceptMove(model, model.GetStack(pile), *card, false)) << card->Name();
                action = {Action::Kind::Move, card->Id, pile};
            }
            player.Do(action);
            if (HasFatalFailure()) return;
        }
        ASSERT_LT(moves, 1500) << "hint-driven play did not end";
        int faceDown = 0;
        for (StackType type : StackUtility::Piles) {
            for (const CardModel* card : model.GetStack(type).Cards) faceDown += card->IsFacedDown ? 1 : 0;
        }
        // The deal hides 0+1+...+6 = 21 tableau cards, so a count of 21 means that not one was
        // turned over.
        stalled += faceDown == 21 ? 1 : 0;
        if (!player.game.CanAutoCompleteGame()) continue;
        // The automatic finish: passes over S1..S7, each top card home when it fits.
        for (int pass = 0; pass < 52 && model.GetStack(StackType::Hearts).Count() + model.GetStack(StackType::Spades).Count() +
                                                model.GetStack(StackType::Clubs).Count() +
                                                model.GetStack(StackType::Diamonds).Count() < 52;
             ++pass) {
            // Each pass tries the top card of each pile once. With 52 cards, 52 passes are enough
            // as long as each pass brings at least one card home.
            for (StackType type : StackUtility::Piles) {
                CardModel* top = model.GetStack(type).Top();
                if (!top) continue;
                const StackType home = SuitUtility::ToFondation(top->Suit);
                if (StackUtility::StackAcceptMove(model, model.GetStack(home), *top, false)) {
                    player.Do({Action::Kind::Move, top->Id, home});
                    if (HasFatalFailure()) return;
                }
            }
        }
        for (StackType type : StackUtility::Piles) EXPECT_TRUE(model.GetStack(type).Empty());
        ++won;
    }
    // Written to the test report, so the real numbers can be seen even when the limits below hold.
    RecordProperty("won", won);
    RecordProperty("stalled", stalled);
    // The hints make progress: nearly every game turns cards over, and under standard scoring
    // some are won (11 and 3 of these 30 at draw one and three).
    EXPECT_LE(stalled, 2);
    // The floors lie below the wins noted above, 5 against 11 for draw one and 1 against 3 for
    // draw three, which leaves room for changes in the hint search. Vegas games need not be won at
    // all.
    EXPECT_GE(won, GetParam().vegas ? 0 : (GetParam().draw3 ? 1 : 5));
}

// Covers the four combinations of the two flags, so each play test runs once under each set of
// rules.
INSTANTIATE_TEST_SUITE_P(GamePlay, RandomPlay,
                         ::testing::Values(Rules{false, false}, Rules{true, false}, Rules{false, true}, Rules{true, true}),
                         [](const auto& info) { return Name(info.param); });

} // namespace
} // namespace solitaire
