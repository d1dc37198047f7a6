/*
 * Plays solver actions on a real GameController and turns its model back into the solver's form,
 * so that both can be compared after every action. The controller made in the constructor holds
 * all the state: Play checks an action against the model and passes a command to the controller,
 * while Layout and AllHome only read. Both sides share their numbering, so a solver pile number is
 * cast straight to StackType, and suits 1 to 4 double as the numbers of the foundation stacks.
 */
#include "tests/game/solver/GameReplay.h"

#include "game/logic/rules/MoveCommands.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/rules/StackUtility.h"

namespace solitaire::testing {

GameReplay::GameReplay(const std::string& deal, const SolverRules& rules) : controller(std::make_unique<GameController>())
{
    // SolverRules holds numbers, not mode flags: a draw count of 3 sets the first flag, and a
    // recycle limit of zero or more the second.
    controller->InitializeGameData(std::nullopt, CardDistribution(deal),
                                   GameSettingsModel(rules.drawCount == 3, rules.recycleLimit >= 0));
}

SolverLayout GameReplay::Layout() const
{
    const GameModel& model = *controller->GameData();
    auto code = [](const CardModel* card) { return MakeSolverCard(static_cast<int>(card->Suit), card->Value); };
    SolverLayout layout;
    for (int pile = 0; pile < 7; ++pile) {
        const StackModel& stack = model.GetStack(static_cast<StackType>(SolverPile::Tableau(pile)));
        int down = 0;
        for (const CardModel* card : stack.Cards) {
            layout.tableau[pile].push_back(code(card));
            down += card->IsFacedDown ? 1 : 0;
        }
        // Only the number is kept, so it describes the pile rightly only while the face-down cards
        // lie below the face-up ones.
        layout.faceDown[pile] = down;
    }
    for (const CardModel* card : model.GetStack(StackType::Buy).Cards) {
        layout.stock.push_back(code(card));
    }
    for (const CardModel* card : model.GetStack(StackType::Discard).Cards) {
        layout.waste.push_back(code(card));
    }
    for (int suit = 1; suit <= 4; ++suit) {
        // A foundation is kept as a count, since it fills in rank order: 5 means ace to five. Suit
        // 1 goes to slot 0.
        layout.foundation[suit - 1] = model.GetStack(static_cast<StackType>(suit)).Count();
    }
    layout.recycleCount = model.BuyRebuildCount();
    return layout;
}

std::string GameReplay::Play(const SolverAction& action)
{
    GameModel& model = Model();
    std::unique_ptr<BaseCommand> command;
    switch (action.kind) {
    case SolverAction::Kind::Draw:
        command = std::make_unique<MoveBuyToDiscardCommand>();
        break;
    case SolverAction::Kind::Recycle:
        if (!controller->CanRebuildBuyStack()) {
            return "the rules allow no more recycling";
        }
        command = std::make_unique<MoveDiscardToBuyCommand>();
        break;
    case SolverAction::Kind::Move: {
        CardModel* card = nullptr;
        // Commands need the model's own card, so it is looked up by suit and rank; without a match
        // the pointer stays null and the next check refuses the action.
        for (CardModel& candidate : model.Cards()) {
            if (static_cast<int>(candidate.Suit) == CardSuit(action.card) && candidate.Value == CardRank(action.card)) {
                card = &candidate;
            }
        }
        if (!card || !card->stack || static_cast<int>(card->stack->stackType) != action.from) {
            return "the card is not on the source pile: " + action.ToString();
        }
        if (!CardUtility::IsCardDraggable(*card)) {
            return "the card cannot be picked up: " + action.ToString();
        }
        StackModel& source = *card->stack;
        const auto run = source.GetRange(source.IndexOf(*card), source.Count());
        StackModel& target = model.GetStack(static_cast<StackType>(action.to));
        // The run is the card and what lies on it. Comparing its size with the action's count
        // catches a solver whose picture of the pile differs, even where the target would accept
        // the card.
        if (static_cast<int>(run.size()) != action.count || !StackUtility::StackAcceptMove(model, target, *card, false)) {
            return "the target does not take the run: " + action.ToString();
        }
        command = std::make_unique<MoveAllCardFromCommand>(run, target);
        break;
    }
    }
    // A draw has no check above, so this is the only place where its refusal shows.
    if (!controller->Commands().DoCommand(std::move(command))) {
        return "the command did not run: " + action.ToString();
    }
    return "";
}

bool GameReplay::AllHome() const
{
    const GameModel& model = *controller->GameData();
    for (int suit = 1; suit <= 4; ++suit) {
        if (model.GetStack(static_cast<StackType>(suit)).Count() != 13) {
            return false;
        }
    }
    return true;
}

} // namespace solitaire::testing
