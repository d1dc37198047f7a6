/*
 * Tests whether a saved game's history fits its deal: the recorded moves are undone on one scratch
 * controller, the record's distribution is dealt afresh on a second, and the two tables are
 * compared stack by stack. An empty result means they agree; otherwise the text describes the
 * first difference met in GameModel::StackOrder.
 */
#include "game/logic/controller/GameController.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/model/StackType.h"

#include <string>

namespace solitaire {

std::optional<std::string> GameController::CheckHistoryLeadsToDeal(const GameDataSaved& record)
{
    // Neither controller is the program's: no view, sound, settings or statistics is reached.
    GameController played;
    played.gameData = std::make_unique<GameModel>(std::nullopt, record);
    for (const auto& command : record.moves) {   // latest first
        // Undoing from the latest move back lets each undo find the table as its move left it. It
        // runs on a clone, so the command held by the const record is not the one executed; null
        // entries are skipped.
        if (command) command->Clone()->_Undo(played);
    }

    GameController dealt;
    dealt.gameData = std::make_unique<GameModel>(std::nullopt, record.distribution, record.gameSettings);
    dealt.DistributeCards();

    for (StackType type : GameModel::StackOrder) {
        const StackModel& taken = played.gameData->GetStack(type);
        const StackModel& deal = dealt.gameData->GetStack(type);
        const std::string pile(StackTypeName(type));
        // Equal counts are settled first, because the loop below uses one index for both stacks.
        if (taken.Count() != deal.Count()) {
            return "the history taken back leaves " + std::to_string(taken.Count()) + " cards on " + pile + ", the deal " +
                   std::to_string(deal.Count());
        }
        for (int i = 0; i < taken.Count(); ++i) {
            const CardModel& a = *taken.Cards[i];
            const CardModel& b = *deal.Cards[i];
            if (a.Suit != b.Suit || a.Value != b.Value || a.IsFacedDown != b.IsFacedDown) {
                const auto describe = [](const CardModel& card) { return card.Name() + (card.IsFacedDown ? " face down" : " face up"); };
                return "the history taken back does not lead to the deal (" + pile + " card " + std::to_string(i) + " is " +
                       describe(a) + ", in the deal " + describe(b) + ")";
            }
        }
    }
    return std::nullopt;
}

} // namespace solitaire
