#pragma once

#include "game/logic/solver/SolverCard.h"

#include <cstdint>
#include <string>

namespace solitaire {

// One player action of a line: a draw from the stock, turning the waste back into the stock, or
// moving a card with the cards above it from one pile to another (pile numbers of SolverPile).
struct SolverAction {
    enum class Kind : std::uint8_t { Draw, Recycle, Move };

    Kind kind = Kind::Draw;
    int from = 0;        // Move: source pile
    int to = 0;          // Move: target pile
    SolverCard card = 0; // Move: the lowest card of the moved run
    int count = 0;       // Move: cards moved

    static SolverAction Draw() { return SolverAction{Kind::Draw}; }
    static SolverAction Recycle() { return SolverAction{Kind::Recycle}; }
    static SolverAction Move(int from, int to, SolverCard card, int count)
    {
        return SolverAction{Kind::Move, from, to, card, count};
    }

    std::string ToString() const; // "draw", "recycle", "7H x2 S3->S5"
    bool operator==(const SolverAction&) const = default;
};

} // namespace solitaire
