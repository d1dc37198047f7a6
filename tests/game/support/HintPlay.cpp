/*
 * Asks the hint search for one move and turns its answer into the matching command, so that the
 * move goes through the command controller instead of changing the stacks directly.
 */
#include "tests/game/support/HintPlay.h"

#include "game/logic/rules/MoveCommands.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/AvailableMoveUtility.h"

#include <memory>
#include <optional>

namespace solitaire::testing {

bool PlayAHint(GameController& game)
{
    GameModel& model = *game.GameData();
    CardModel* card = nullptr;
    std::optional<StackType> target;
    if (!AvailableMoveUtility::CheckAvailableMove(model, card, target) || !target) return false;
    CommandController& commands = game.Commands();
    // Discard as target means a draw and Buy a recycle; neither command needs the card.
    if (*target == StackType::Discard) return commands.DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    if (*target == StackType::Buy) return commands.DoCommand(std::make_unique<MoveDiscardToBuyCommand>());
    if (!card || !card->stack) return false;
    const StackModel& source = *card->stack;
    // The card may lie below others, so the range starts at its own index.
    return commands.DoCommand(std::make_unique<MoveAllCardFromCommand>(source.GetRange(source.IndexOf(*card), source.Count()),
                                                                       model.GetStack(*target)));
}

} // namespace solitaire::testing
