#pragma once

#include "game/logic/solver/SolverAction.h"
#include "game/logic/solver/SolverCard.h"
#include "game/logic/solver/SolverRules.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solitaire {

// A whole table with every card known, laid out as the game lays it out: piles bottom card first,
// the face-down cards of a tableau pile always below its face-up ones. Apply plays one action with
// exactly the game's rules and draw order, so lines and simulated games can be checked on it.
struct SolverLayout {
    std::array<std::vector<SolverCard>, 7> tableau; // S1..S7, bottom card first
    std::array<int, 7> faceDown{};                  // face-down cards at the bottom of each pile
    std::vector<SolverCard> stock;                  // bottom first; the last card is drawn next
    std::vector<SolverCard> waste;                  // bottom first; the last card is playable
    std::array<int, 4> foundation{};                // cards on each foundation, by suit - 1
    int recycleCount = 0;

    // The 52 cards of a deal text in token order; none unless it is 52 distinct valid tokens.
    static std::optional<std::array<SolverCard, 52>> ParseDeal(std::string_view deal);
    static std::string DealText(const std::array<SolverCard, 52>& cards);
    // The table right after the deal: S1 gets token 51, S2 tokens 50 and 49, ..., S7 30 to 24,
    // each pile's last card face up; the stock gets tokens 0 to 23, token 23 on top.
    static SolverLayout Dealt(const std::array<SolverCard, 52>& cards);
    static std::optional<SolverLayout> FromDeal(std::string_view deal);

    // Plays the action when the rules allow it (a foundation target must be the card's own);
    // false, with the table unchanged, otherwise.
    bool Apply(const SolverAction& action, const SolverRules& rules);

    int FaceUpCount(int pile) const { return static_cast<int>(tableau[pile].size()) - faceDown[pile]; }
    int FoundationCount() const;
    bool IsWon() const { return FoundationCount() == 52; }
    // The game finishes on its own once the stock and the waste are empty and no card is face down.
    bool CanAutoFinish() const;
    // Every card exactly once and every face-up run in sequence.
    bool IsConsistent() const;

    bool operator==(const SolverLayout&) const = default;

private:
    void TurnTopCard(int pile);
};

} // namespace solitaire
