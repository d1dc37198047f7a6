#pragma once

namespace solitaire {

// The rule choices that change what a game allows: cards per draw and how often the waste may be
// turned back into the stock.
struct SolverRules {
    int drawCount = 1;     // 1 or 3
    int recycleLimit = -1; // recycles allowed in a game; -1 means no limit

    // Standard scoring recycles without limit; Vegas allows none in draw one and two in draw three.
    static SolverRules ForMode(bool draw3, bool vegasScore)
    {
        return SolverRules{draw3 ? 3 : 1, vegasScore ? (draw3 ? 2 : 0) : -1};
    }
    bool CanRecycle(int recycleCount) const { return recycleLimit < 0 || recycleCount < recycleLimit; }
    bool operator==(const SolverRules&) const = default;
};

} // namespace solitaire
