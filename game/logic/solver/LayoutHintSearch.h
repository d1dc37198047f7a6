#pragma once

#include "game/logic/solver/SolverAction.h"
#include "game/logic/solver/SolverLayout.h"

#include <optional>

namespace solitaire {

// The game's move search for hints and blocked games (six strategies in a fixed order, the first
// that finds a move decides) run on a SolverLayout, so that simulated players can ask it millions
// of times without a game model. It answers exactly what the game's search answers for the same
// table; a test holds the two together.
class LayoutHintSearch {
public:
    // Where a card of the answer lies.
    struct Place {
        int pile = 0;  // SolverPile number: a tableau pile, the stock or the waste
        int index = 0; // its index in that pile, bottom first
    };

    struct Answer {
        bool found = false;
        std::optional<SolverCard> card; // none for a draw or a recycle
        Place place;                    // where the card lies (when there is one)
        int target = 0;                 // SolverPile number; a foundation is always reported as 1
        // The answer as one action (a foundation target becomes the card's own foundation);
        // none when nothing is found.
        std::optional<SolverAction> ToAction(const SolverLayout& layout) const;
    };

    using Strategy = bool (*)(const SolverLayout&, const SolverRules&, Answer&);

    static Answer CheckAvailableMove(const SolverLayout& layout, const SolverRules& rules);
    // The six strategies in the order CheckAvailableMove runs them.
    static const Strategy Strategies[6];

    static bool FreeHiddenCard(const SolverLayout& layout, const SolverRules& rules, Answer& answer);
    static bool FreePile(const SolverLayout& layout, const SolverRules& rules, Answer& answer);
    static bool MoveDiscardTopCard(const SolverLayout& layout, const SolverRules& rules, Answer& answer);
    static bool MoveTopCardToFoundations(const SolverLayout& layout, const SolverRules& rules, Answer& answer);
    static bool MoveCardToPileToFreeCardToSuit(const SolverLayout& layout, const SolverRules& rules, Answer& answer);
    static bool DrawOrRecycleForAccessibleCard(const SolverLayout& layout, const SolverRules& rules, Answer& answer);

    // Where the card at `place` could go now: 1 (its foundation) first, then S1..S7; 0 for
    // nowhere. A stock or waste card need not be the top card of its pile.
    static int CanMoveCard(const SolverLayout& layout, const Place& place);
};

} // namespace solitaire
