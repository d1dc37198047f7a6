/*
 * Turns a layout into the solver's compact table, describes each position by a key and a talon
 * mask, and plays or takes back single moves. Load fills the state the rest works on; Apply
 * changes it and pushes a Step on the path, and Undo pops the latest Step, so moves come off last
 * in, first out. Draws are not moves of their own: what it costs to reach a talon card is worked
 * out when the card is played and kept in its Step.
 */
#include "game/logic/solver/SolverSearch.h"

#include <algorithm>
#include <cstring>

namespace solitaire::solver {

// Waste and stock share one array of 24 places, hence the limit on their sum. The table is ready
// to use only after a true return, since a refusal can come when some piles are already
// overwritten.
bool SolverSearch::Load(const SolverLayout& layout)
{
    if (!layout.IsConsistent() || layout.stock.size() + layout.waste.size() > 24 || layout.recycleCount < 0
        || (rules.drawCount != 1 && rules.drawCount != 3)) {
        return false;
    }
    // Marks all cards as outside the tableau; Place below then overwrites the entries of the dealt
    // ones.
    std::memset(cardPile, -1, sizeof cardPile);
    for (int i = 0; i < 7; ++i) {
        const auto& cards = layout.tableau[i];
        if (cards.size() > MaxPileCards) {
            return false;
        }
        std::copy(cards.begin(), cards.end(), piles[i].cards);
        piles[i].size = static_cast<std::uint8_t>(cards.size());
        piles[i].down = static_cast<std::uint8_t>(layout.faceDown[i]);
        pileKeyValid[i] = false;
        // Must follow the writes to size and down, because Place reads both to find the run's
        // start and end.
        Place(i, 0);
    }
    for (int s = 0; s < 4; ++s) {
        found[s] = static_cast<std::uint8_t>(layout.foundation[s]);
    }
    talonSize = 0;
    talonKey = 0;
    for (SolverCard card : layout.waste) {
        talon[talonSize++] = card;
    }
    // The last card of the stock is drawn first, so the stock goes in reversed and talon[pos]
    // becomes the next draw.
    for (auto it = layout.stock.rbegin(); it != layout.stock.rend(); ++it) {
        talon[talonSize++] = *it;
    }
    inTalon = 0;
    for (int j = 0; j < talonSize; ++j) {
        talonKey ^= keys.talonCard[talon[j]];
        inTalon |= std::uint64_t{1} << talon[j];
    }
    pos = static_cast<std::uint8_t>(layout.waste.size());
    // The cap keeps the count within a byte.
    recycles = static_cast<std::uint8_t>(std::min(layout.recycleCount, 200));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Position keys

std::uint64_t SolverSearch::PileKey(int index) const
{
    const Pile& pile = piles[index];
    // Piles are added up in Key, so each hash is mixed first, and an empty pile adds nothing
    // wherever it stands.
    return pile.size == 0 ? 0 : Mix(runHash[index][pile.size]);
}

// Rehashes only the piles marked by Touch. Adding makes the order of piles irrelevant. The
// foundations need no term, since the cards missing from both tableau and talon are the ones home.
std::uint64_t SolverSearch::Key()
{
    std::uint64_t key = talonKey;
    for (int i = 0; i < 7; ++i) {
        if (!pileKeyValid[i]) {
            pileKeys[i] = PileKey(i);
            pileKeyValid[i] = true;
        }
        key += pileKeys[i];
    }
    return key;
}

std::uint32_t SolverSearch::TalonMask() const
{
    if (drawOneFree) {
        return 0; // every talon card is always at hand
    }
    // Playing a talon card leaves the same position whichever way the card was reached, so a
    // talon is worth the places it can bring to the top now; with free recycling that includes
    // the next pass, under a limit each recycle left counts as one more bit.
    const int d = rules.drawCount;
    // Draws from waste size `from` bring up every d-th place from there, and the talon's last.
    auto pass = [&](int from) {
        if (from >= talonSize) {
            return 0u;
        }
        const std::uint32_t every = d == 1 ? ~0u : 0x49249249u; // places 0, d, 2d, ...
        const std::uint32_t last = 1u << (talonSize - 1);
        // With d = 3, eight cards and from = 2, the shift by 4 sets places 4, 7, 10 and up; the
        // mask keeps 4, and the last card, 7, is added because a short final draw still turns it
        // up.
        return (every << (from + d - 1) & (last - 1)) | last;
    };
    std::uint32_t mask = (pos > 0 ? 1u << (pos - 1) : 0u) | pass(pos);
    if (rules.recycleLimit < 0) {
        mask |= pass(0);
    } else {
        // Recycles take bits 24 to 30, above the 24 talon places. Two left sets bits 24 and 25,
        // which includes the single bit of one left, so more recycles cover fewer.
        const int left = std::min(rules.recycleLimit - recycles, 7);
        for (int k = 0; k < left; ++k) {
            mask |= 1u << (24 + k);
        }
    }
    return mask;
}

// ---------------------------------------------------------------------------------------------
// The stock and the waste

bool SolverSearch::ReachInPass(int from, int index, int& draws) const
{
    // Drawing from waste size `from` until talon[index] is the waste's top card.
    const int d = rules.drawCount;
    int q = from;
    draws = 0;
    while (q < talonSize) {
        // The final draw may bring fewer than d cards: from 5 with eight cards and d = 3 it stops
        // at 8, and with seven cards at 7.
        q = std::min(q + d, static_cast<int>(talonSize));
        ++draws;
        if (q - 1 == index) {
            return true;
        }
    }
    // On failure draws holds the number of draws to the end of the stock, which PlanTalonPlay
    // relies on.
    return false;
}

// Writes each reachable place once, the waste's top first, then this pass, then the next. `out`
// needs room for talonSize entries.
int SolverSearch::ReachableTalon(std::uint8_t* out) const
{
    int count = 0;
    if (talonSize == 0) {
        return 0;
    }
    if (drawOneFree) {
        for (int j = 0; j < talonSize; ++j) {
            out[count++] = static_cast<std::uint8_t>(j);
        }
        return count;
    }
    bool seen[24] = {};
    auto add = [&](int j) {
        if (!seen[j]) {
            seen[j] = true;
            out[count++] = static_cast<std::uint8_t>(j);
        }
    };
    if (pos > 0) {
        add(pos - 1);
    }
    const int d = rules.drawCount;
    for (int q = pos; q < talonSize;) {
        q = std::min(q + d, static_cast<int>(talonSize));
        add(q - 1);
    }
    // With an empty waste the pass above already began at 0, so a recycle would bring up nothing
    // new.
    if (rules.CanRecycle(recycles) && pos > 0) {
        for (int q = 0; q < talonSize;) {
            q = std::min(q + d, static_cast<int>(talonSize));
            add(q - 1);
        }
    }
    return count;
}

// Expects a place ReachableTalon would return, as the last look-up's result is not checked. With
// eight cards, pos = 5, d = 3 and index = 2, it records one draw to the end, a recycle and one
// draw after.
void SolverSearch::PlanTalonPlay(int index, Step& step) const
{
    int draws = 0;
    if (index == pos - 1) {
        return;
    }
    if (index >= pos && ReachInPass(pos, index, draws)) {
        step.drawsBefore = static_cast<std::uint8_t>(draws);
        return;
    }
    // Through the end of the stock, a recycle, and the next pass.
    ReachInPass(pos, talonSize, draws);
    step.drawsBefore = static_cast<std::uint8_t>(draws);
    step.recycled = true;
    ReachInPass(0, index, draws);
    step.drawsAfter = static_cast<std::uint8_t>(draws);
}

// ---------------------------------------------------------------------------------------------
// Applying and undoing moves

void SolverSearch::Apply(const Part& move)
{
    Step step;
    step.move = move;
    step.oldPos = pos;
    step.oldRecycles = recycles;
    switch (move.kind) {
    case TableauToFoundation: {
        Pile& pile = piles[move.from];
        step.card = pile.cards[--pile.size];
        step.count = 1;
        ++found[CardSuitIndex(step.card)];
        cardPile[step.card] = -1;
        step.turned = TurnTop(pile);
        if (step.turned) {
            // The turned card starts a new face-up run, so its hash must be seeded again from the
            // lowered down count.
            Place(move.from, pile.down);
        }
        Touch(move.from);
        break;
    }
    case TableauToTableau: {
        Pile& source = piles[move.from];
        Pile& target = piles[move.to];
        step.card = source.cards[move.index];
        // Taken before source.size is cut, as it counts the cards from move.index to the old top.
        step.count = static_cast<std::uint8_t>(source.size - move.index);
        std::memcpy(target.cards + target.size, source.cards + move.index, step.count);
        target.size = static_cast<std::uint8_t>(target.size + step.count);
        source.size = move.index;
        Place(move.to, target.size - step.count);
        step.turned = TurnTop(source);
        if (step.turned) {
            Place(move.from, source.down);
        }
        Touch(move.from);
        Touch(move.to);
        break;
    }
    case TalonToFoundation:
    case TalonToTableau: {
        // Must run before the talon shrinks, because the plan depends on the old talonSize and
        // pos.
        PlanTalonPlay(move.index, step);
        step.card = talon[move.index];
        step.count = 1;
        std::memmove(talon + move.index, talon + move.index + 1, talonSize - move.index - 1);
        --talonSize;
        talonKey ^= keys.talonCard[step.card];
        inTalon &= ~(std::uint64_t{1} << step.card);
        // The cards below the played one are now the waste, and the card that slid into its place
        // is drawn next. This holds after a recycle too.
        pos = move.index;
        if (step.recycled) {
            ++recycles;
        }
        if (move.kind == TalonToFoundation) {
            ++found[CardSuitIndex(step.card)];
        } else {
            Pile& target = piles[move.to];
            target.cards[target.size++] = step.card;
            Place(move.to, target.size - 1);
            Touch(move.to);
        }
        break;
    }
    case FoundationToTableau: {
        // The count home is also the rank of the suit's top card, so it is read before it is
        // lowered.
        step.card = MakeSolverCard(move.from + 1, found[move.from]);
        step.count = 1;
        --found[move.from];
        Pile& target = piles[move.to];
        target.cards[target.size++] = step.card;
        Place(move.to, target.size - 1);
        Touch(move.to);
        break;
    }
    default: break;
    }
    path.push_back(step);
}

void SolverSearch::Undo()
{
    const Step step = path.back();
    path.pop_back();
    const Part& move = step.move;
    switch (move.kind) {
    case TableauToFoundation: {
        Pile& pile = piles[move.from];
        if (step.turned) {
            // Restored before Place, which then seeds the run hash at the old start; turning the
            // card had overwritten that entry.
            ++pile.down;
        }
        pile.cards[pile.size++] = step.card;
        Place(move.from, pile.size - 1);
        --found[CardSuitIndex(step.card)];
        Touch(move.from);
        break;
    }
    case TableauToTableau: {
        Pile& source = piles[move.from];
        Pile& target = piles[move.to];
        if (step.turned) {
            ++source.down;
        }
        target.size = static_cast<std::uint8_t>(target.size - step.count);
        // With the target already cut, its size points at the first moved card. The cards are
        // copied back because later moves may have overwritten the source's old places.
        std::memcpy(source.cards + source.size, target.cards + target.size, step.count);
        source.size = static_cast<std::uint8_t>(source.size + step.count);
        Place(move.from, move.index);
        Touch(move.from);
        Touch(move.to);
        break;
    }
    case TalonToFoundation:
    case TalonToTableau: {
        if (move.kind == TalonToFoundation) {
            --found[CardSuitIndex(step.card)];
        } else {
            --piles[move.to].size;
            cardPile[step.card] = -1;
            Touch(move.to);
        }
        // Opens the gap again using the size before it grows, the mirror of the move in Apply.
        std::memmove(talon + move.index + 1, talon + move.index, talonSize - move.index);
        talon[move.index] = step.card;
        ++talonSize;
        talonKey ^= keys.talonCard[step.card];
        inTalon |= std::uint64_t{1} << step.card;
        // Draws and a recycle leave the order of the talon alone, so restoring these two numbers
        // takes them all back.
        pos = step.oldPos;
        recycles = step.oldRecycles;
        break;
    }
    case FoundationToTableau:
        --piles[move.to].size;
        cardPile[step.card] = -1;
        ++found[move.from];
        Touch(move.to);
        break;
    default: break;
    }
}

} // namespace solitaire::solver
