/*
 * A command looks up its piles and cards in the controller's current GameModel, moves and turns
 * cards, scores, and lays out the piles it touched; its undo takes the cards back the way they
 * came. What the undo needs beyond that, such as the number drawn, whether a card was turned or
 * the slot a card left, is put in fields by the constructor or by _Do. So _Undo belongs after _Do,
 * on the table that _Do left behind. Both dereference GameData(), which must not be null;
 * CommandController tests that before it calls them.
 */
#include "game/logic/rules/MoveCommands.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/MoveUtility.h"
#include "game/logic/rules/ScoreController.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"
#include "game/logic/rules/TimeController.h"

#include "korvet/core/data/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace solitaire {

namespace {
// Saved commands name a pile by its text, not by the enum's number, so the fields do not depend on
// the order of the enumerators.
std::string StackName(StackType type)
{
    return std::string(StackTypeName(type));
}
} // namespace

// ---- MoveAllCardFromCommand ---------------------------------------------------------------------

MoveAllCardFromCommand::MoveAllCardFromCommand(const std::vector<CardModel*>& run, const StackModel& target)
{
    if (run.empty() || !run.front()) throw std::invalid_argument("MoveAllCardFromCommand needs at least one card");
    cards.reserve(run.size());
    for (const CardModel* card : run) cards.push_back(card->Id);
    // Read now, while the run still lies on its source; a first card that is on no stack gives
    // None.
    sourceStackType = run.front()->stack ? run.front()->stack->stackType : StackType::None;
    // Dropping on a foundation of another suit still records the card's own one, so _Do can use
    // the type without looking at suits again.
    targetStackType = StackUtility::IsFondation(target.stackType) ? SuitUtility::ToFondation(run.front()->Suit)
                                                                  : target.stackType;
}

void MoveAllCardFromCommand::_Do(GameController& game)
{
    GameModel& model = *game.GameData();
    StackModel& source = model.GetStack(sourceStackType);
    StackModel& target = model.GetStack(targetStackType);
    // Bottom card first keeps the run in order: 9, 8, 7 arrive in turn and the 7 ends on top. An
    // id the model does not know is passed over.
    for (int id : cards) {
        if (CardModel* card = model.CardById(id)) CardUtility::MoveCard(*card, target);
    }
    // Taking cards off a tableau pile can bare a face-down card. The result of the flip is kept
    // because the score just below depends on it and the undo must know whether to turn that card
    // back.
    if (StackUtility::IsPile(sourceStackType) && !source.Empty()) {
        sourceStackTopCardFlipped = game.FlipCardTo(*source.Top(), false);
    }
    game.Score().ApplyMoveScore(MoveUtility::MoveTypeForStacks(sourceStackType, targetStackType, false), false,
                                sourceStackTopCardFlipped);
    game.RearrangeStackCards(source);
    game.RearrangeStackCards(target);
    game.PlaySound(StackUtility::IsFondation(targetStackType) ? SoundType::CARD_TO_FONDATION : SoundType::CARD_MOVE);
}

void MoveAllCardFromCommand::_Undo(GameController& game)
{
    GameModel& model = *game.GameData();
    StackModel& source = model.GetStack(sourceStackType);
    StackModel& target = model.GetStack(targetStackType);
    // This has to come before the cards return: the source's top is still the card that was
    // turned. With the run back in place, Top() would be the run's last card.
    if (sourceStackTopCardFlipped && !source.Empty()) game.FlipCardTo(*source.Top(), true);
    for (int id : cards) {
        if (CardModel* card = model.CardById(id)) CardUtility::MoveCard(*card, source);
    }
    // The move type is the forward one, with isUndo set to reverse its value. A pile to pile move
    // that turned a card earns 5 in standard scoring, and its undo gives -5 - 2 = -7.
    game.Score().ApplyMoveScore(MoveUtility::MoveTypeForStacks(sourceStackType, targetStackType, false), true,
                                sourceStackTopCardFlipped);
    game.RearrangeStackCards(source);
    game.RearrangeStackCards(target);
}

void MoveAllCardFromCommand::WriteFields(nlohmann::json& json) const
{
    json["cards"] = cards;
    json["sourceStackType"] = StackName(sourceStackType);
    json["targetStackType"] = StackName(targetStackType);
    // Saved with the move, since the table alone does not tell a restored command whether its undo
    // has a card to turn back.
    json["sourceStackTopCardFlipped"] = sourceStackTopCardFlipped;
}

// ---- MoveBuyToDiscardCommand --------------------------------------------------------------------

void MoveBuyToDiscardCommand::_Do(GameController& game)
{
    GameModel& model = *game.GameData();
    StackModel& stock = model.GetStack(StackType::Buy);
    StackModel& waste = model.GetStack(StackType::Discard);
    // An empty stock draws nothing and scores nothing.
    if (stock.Empty()) return;
    const int n = MoveUtility::DrawCount(model);
    // Kept for the undo: a stock of two gives two cards even in draw three, so the settings alone
    // would not tell how many to take back.
    cardToMove = n;
    // Turned over as one packet: the stock's top card arrives first, the n-th from the top ends on top.
    if (n > 1) std::reverse(stock.Cards.end() - n, stock.Cards.end());
    game.RearrangeStackCards(stock);
    // With stock A B C D, D on top, and n = 3, the reversal gave A D C B, so the packet is D, C, B
    // and the waste ends up showing B. The packet is a vector of its own, so taking cards off the
    // stock does not disturb the loop.
    const std::vector<CardModel*> packet = stock.GetRange(stock.Count() - n, stock.Count());
    for (CardModel* card : packet) {
        CardUtility::MoveCard(*card, waste);
        game.FlipCardTo(*card, false);
    }
    game.Score().ApplyMoveScore(MoveType::GAME_MOVE_DRAW, false, false);
    game.RearrangeStackCards(stock);
    game.RearrangeStackCards(waste);
    game.PlaySound(SoundType::CARD_MOVE);
}

void MoveBuyToDiscardCommand::_Undo(GameController& game)
{
    GameModel& model = *game.GameData();
    StackModel& stock = model.GetStack(StackType::Buy);
    StackModel& waste = model.GetStack(StackType::Discard);
    // Taking the waste's top each time returns B, then C, then D, which restores the stock's order
    // without a second reversal. The loop ends early if the waste runs out.
    for (int i = 0; i < cardToMove && !waste.Empty(); ++i) {
        CardModel& card = *waste.Top();
        game.FlipCardTo(card, true);
        CardUtility::MoveCard(card, stock);
    }
    game.Score().ApplyMoveScore(MoveType::GAME_MOVE_DRAW, true, false);
    game.RearrangeStackCards(stock);
    game.RearrangeStackCards(waste);
}

void MoveBuyToDiscardCommand::WriteFields(nlohmann::json& json) const
{
    json["cardToMove"] = cardToMove;
}

// ---- MoveDiscardToBuyCommand --------------------------------------------------------------------

bool MoveDiscardToBuyCommand::CanDo(const GameController& game) const
{
    // Turning the waste over a stock that still holds cards would mix the two and could not be undone.
    return game.GameData() && game.GameData()->GetStack(StackType::Buy).Empty();
}

void MoveDiscardToBuyCommand::_Do(GameController& game)
{
    GameModel& model = *game.GameData();
    StackModel& stock = model.GetStack(StackType::Buy);
    StackModel& waste = model.GetStack(StackType::Discard);
    // The same test as in CanDo, so a direct call on a stock that holds cards changes nothing
    // either.
    if (!stock.Empty()) return;
    // Bottom card first: waste a b c, with c on top, becomes stock a b c, and the reversal further
    // down makes it c b a. That puts a on top, so the cards come out in the same order as before.
    while (!waste.Empty()) {
        CardModel& card = *waste.Bottom();
        CardUtility::MoveCard(card, stock);
        game.FlipCardTo(card, true);
    }
    // Raised before scoring, because the penalty goes by a count that includes this recycle.
    model.SetBuyRebuildCount(korvet::SaturatingAdd(model.BuyRebuildCount(), 1));
    game.Score().ApplyPenaltyForRebuildBuyStack(model.BuyRebuildCount());
    game.RearrangeStackCards(waste);
    game.RearrangeStackCards(stock);
    std::reverse(stock.Cards.begin(), stock.Cards.end());
    game.PlaySound(SoundType::CARD_MOVE);
}

void MoveDiscardToBuyCommand::_Undo(GameController& game)
{
    GameModel& model = *game.GameData();
    StackModel& stock = model.GetStack(StackType::Buy);
    StackModel& waste = model.GetStack(StackType::Discard);
    // The reversal is taken back first, so c b a is a b c again and moving from the bottom
    // rebuilds the waste with c on top.
    std::reverse(stock.Cards.begin(), stock.Cards.end());
    game.RearrangeStackCards(stock);
    while (!stock.Empty()) {
        CardModel& card = *stock.Bottom();
        CardUtility::MoveCard(card, waste);
        game.FlipCardTo(card, false);
    }
    // The recycle count keeps its increase and the recycle penalty stays.
    game.Score().ApplyMoveScore(MoveUtility::MoveTypeForStacks(StackType::Discard, StackType::Buy, false), true, false);
    game.RearrangeStackCards(stock);
    game.RearrangeStackCards(waste);
}

// ---- MoveWizardCommand --------------------------------------------------------------------------

MoveWizardCommand::MoveWizardCommand(const CardModel& moved, const StackModel& target)
    : card(moved.Id),
      cardPositionInSourceStack(moved.stack ? moved.stack->IndexOf(moved) : 0),
      sourceStackType(moved.stack ? moved.stack->stackType : StackType::None),
      targetStackType(target.stackType)
{
}

void MoveWizardCommand::_Do(GameController& game)
{
    GameModel& model = *game.GameData();
    CardModel* moved = model.CardById(card);
    // An unknown id leaves the table, the score and the clock as they were.
    if (!moved) return;
    StackModel& source = model.GetStack(sourceStackType);
    StackModel& target = model.GetStack(targetStackType);
    CardUtility::MoveCard(*moved, target);
    game.FlipCardTo(*moved, false);
    game.Score().ApplyMoveScore(MoveUtility::MoveTypeForStacks(sourceStackType, targetStackType, true), false, false);
    game.Time().ApplyWizardPenalty();
    game.RearrangeStackCards(source);
    // A card can go to the top of the pile it already lies in; that pile is then laid out just
    // once.
    if (&target != &source) game.RearrangeStackCards(target);
    game.PlaySound(SoundType::MAGIC);
}

void MoveWizardCommand::_Undo(GameController& game)
{
    GameModel& model = *game.GameData();
    CardModel* moved = model.CardById(card);
    if (!moved) return;
    StackModel& source = model.GetStack(sourceStackType);
    StackModel& target = model.GetStack(targetStackType);
    game.FlipCardTo(*moved, true);
    // Back into its old slot, not on top: a card taken from index 2 goes under the cards that lay
    // above it. This holds within a single pile too, since InsertCard removes the card before it
    // applies the position.
    CardUtility::InsertCard(*moved, cardPositionInSourceStack, source);
    // The 120 seconds stay, and so does the game's UsedJoker.
    game.Score().ApplyMoveScore(MoveUtility::MoveTypeForStacks(sourceStackType, targetStackType, true), true, false);
    game.RearrangeStackCards(source);
    if (&target != &source) game.RearrangeStackCards(target);
}

void MoveWizardCommand::WriteFields(nlohmann::json& json) const
{
    json["card"] = card;
    json["cardPositionInSourceStack"] = cardPositionInSourceStack;
    json["sourceStackType"] = StackName(sourceStackType);
    json["targetStackType"] = StackName(targetStackType);
}

} // namespace solitaire
