#include "game/logic/solver/KlondikeSolver.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace solitaire {

namespace {

constexpr int MaxPileCards = 20; // six face-down cards under a run of thirteen fit easily
constexpr int MaxMoves = 80;
constexpr std::uint64_t NoiseSeed = 0x853C49E6748FEA9BULL;
constexpr int NoiseAmplitude = 100; // small against the gaps between the main kinds of moves
constexpr int MaxParts = 8; // longest chain of cards built as a base, plus one

enum MoveKind : std::uint8_t {
    TableauToFoundation,
    TableauToTableau,
    TalonToFoundation,
    TalonToTableau,
    FoundationToTableau,
};

// One change of the table. `from` and `to` are pile indices 0..6 (or a suit index for a
// foundation source); `index` is the first moved card's place in its pile or the talon card's place.
struct Part {
    std::uint8_t kind;
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t index;
};

// A move of the search: one part, or several when the first ones are only worth making together
// with the last (building a base for a run that moves onto it at once, emptying a pile for a king,
// uncovering a card for its foundation).
// Left uninitialised on purpose: a node's move list is filled by Generate.
struct Move {
    Part parts[MaxParts + 2];
    std::uint8_t size;
    int score;
};

struct Pile {
    std::uint8_t cards[MaxPileCards];
    std::uint8_t size;
    std::uint8_t down; // cards[0..down) are face down
};

// One applied move with what it takes to undo it and to write it out as player actions.
struct Step {
    Part move;
    SolverCard card = 0;
    std::uint8_t count = 0;
    bool turned = false;
    std::uint8_t oldPos = 0;
    std::uint8_t oldRecycles = 0;
    std::uint8_t drawsBefore = 0; // draws ahead of a talon card's play (and ahead of the recycle)
    bool recycled = false;
    std::uint8_t drawsAfter = 0;  // draws after the recycle
};

constexpr std::uint64_t Mix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Random words for position keys, fixed at compile time.
struct KeyTables {
    std::uint64_t talonCard[52] = {};
    std::uint64_t faceDown[7][MaxPileCards] = {};

    constexpr KeyTables()
    {
        std::uint64_t seed = 0x2545F4914F6CDD1DULL;
        auto next = [&seed] { return Mix(seed += 0x9E3779B97F4A7C15ULL); };
        for (auto& v : talonCard) v = next();
        for (auto& row : faceDown) {
            for (auto& v : row) v = next();
        }
    }
};

constexpr KeyTables keys;

// The positions already searched. A position is a key (tableau, foundations, which cards are left
// in the talon) and a mask of what its talon offers: the talon places draws can bring to the top
// and, under a recycle limit, how many recycles are left. A position whose mask lies inside the
// mask of one seen with the same key can do nothing that one could not, so it needs no search.
// Open addressing, linear probing; key 0 marks a free slot.
class PositionTable {
public:
    PositionTable() = default;
    PositionTable(const PositionTable&) = delete;
    PositionTable& operator=(const PositionTable&) = delete;

    // False when the position is covered by one already recorded; otherwise records it.
    bool Insert(std::uint64_t key, std::uint32_t mask)
    {
        if (key == 0) {
            key = 1;
        }
        if ((used + 1) * 2 > capacity) {
            Grow();
        }
        const std::size_t last = capacity - 1;
        Entry* covered = nullptr; // a recorded position of this key that the new one covers
        for (std::size_t i = key & last;; i = (i + 1) & last) {
            Entry& entry = slots[i];
            if (entry.key == 0) {
                // A covered one makes room: the new one covers all that it covered.
                Entry& into = covered ? *covered : entry;
                used += covered ? 0 : 1;
                into.key = key;
                into.mask = mask;
                return true;
            }
            if (entry.key == key) {
                if ((entry.mask & mask) == mask) {
                    return false;
                }
                if (!covered && (entry.mask & mask) == entry.mask) {
                    covered = &entry;
                }
            }
        }
    }

    void Clear()
    {
        // A grown table is dropped rather than wiped, so that one hard table does not make
        // every later call pay for wiping its memory.
        if (capacity > InitialCapacity) {
            Allocate(InitialCapacity);
        } else if (slots && used > 0) {
            std::memset(static_cast<void*>(slots.get()), 0, capacity * sizeof(Entry));
        }
        used = 0;
    }

private:
    struct Entry {
        std::uint64_t key;
        std::uint32_t mask;
    };
    struct Free {
        void operator()(Entry* entries) const { std::free(entries); }
    };

    // Zeroed slots; big tables ask for huge pages, since every look-up lands somewhere random.
    void Allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(Entry);
        const std::size_t align = bytes >= HugePage ? HugePage : 64;
        void* memory = std::aligned_alloc(align, (bytes + align - 1) / align * align);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
#ifdef __linux__
        if (align == HugePage) {
            madvise(memory, bytes, MADV_HUGEPAGE);
        }
#endif
        std::memset(memory, 0, bytes);
        slots.reset(static_cast<Entry*>(memory));
        capacity = count;
    }

    void Grow()
    {
        std::unique_ptr<Entry[], Free> old = std::move(slots);
        const std::size_t oldCapacity = capacity;
        Allocate(std::max(capacity * 2, InitialCapacity));
        const std::size_t last = capacity - 1;
        for (std::size_t k = 0; k < oldCapacity; ++k) {
            const Entry& entry = old[k];
            if (entry.key == 0) {
                continue;
            }
            std::size_t i = entry.key & last;
            while (slots[i].key != 0) {
                i = (i + 1) & last;
            }
            slots[i] = entry;
        }
    }

    static constexpr std::size_t HugePage = std::size_t{1} << 21;
    static constexpr std::size_t InitialCapacity = std::size_t{1} << 15;
    std::unique_ptr<Entry[], Free> slots;
    std::size_t capacity = 0;
    std::size_t used = 0;
};

} // namespace

// The search itself: one compact table changed in place by Apply and restored by Undo.
class SolverSearch;

// A second search, under looser rules, that a search runs once it has spent `after` positions:
// when the table is lost even there, it is lost under the search's own rules too.
struct Relaxation {
    SolverSearch* search = nullptr;
    SolverRules rules;
    std::uint64_t after = 0;
    std::uint64_t budget = 0;
};

// How one search runs: its node budget, the stop flag, the seed of its move-order noise and the
// relaxation it may ask.
struct SearchRun {
    std::uint64_t budget = 0;
    const std::atomic<bool>* stop = nullptr;
    std::uint64_t noiseSeed = 0;
    Relaxation relaxation;
};

class SolverSearch {
public:
    SolverResult Run(const SolverLayout& layout, const SolverRules& rules, const SearchRun& run);

private:
    bool Load(const SolverLayout& layout);
    bool Search();
    void PlaySafeMoves();
    bool IsSafeHome(SolverCard card) const;
    bool CanGoHome(SolverCard card) const { return found[CardSuitIndex(card)] + 1 == CardRank(card); }
    bool Finish();
    int Generate(Move* moves);
    int ReachableTalon(std::uint8_t* out) const;
    bool ReachInPass(int from, int index, int& draws) const;
    void PlanTalonPlay(int index, Step& step) const;
    std::uint64_t Key();
    std::uint32_t TalonMask() const;
    std::uint64_t PileKey(int pile) const;
    void Apply(const Part& move);
    void Undo();
    void UndoTo(std::size_t mark)
    {
        while (path.size() > mark) {
            Undo();
        }
    }
    bool TurnTop(Pile& pile)
    {
        if (pile.size > 0 && pile.down == pile.size) {
            --pile.down;
            return true;
        }
        return false;
    }
    void Touch(int pile) { pileKeyValid[pile] = false; }
    std::vector<SolverAction> Line() const;

    Pile piles[7]{};
    std::uint8_t found[4]{};
    std::uint8_t talon[24]{};
    std::uint8_t talonSize = 0;
    std::uint8_t pos = 0; // talon[0..pos) is the waste, bottom first; talon[pos] is drawn next
    std::uint8_t recycles = 0;
    std::uint64_t talonKey = 0;
    std::uint64_t inTalon = 0; // bit per card
    std::uint64_t pileKeys[7]{};
    bool pileKeyValid[7]{};

    SolverRules rules;
    bool drawOneFree = false; // draw one without a recycle limit: every talon card is always reachable
    std::vector<Step> path;
    PositionTable visited;
    std::uint64_t nodes = 0;
    std::uint64_t budget = 0;
    const std::atomic<bool>* stop = nullptr;
    bool aborted = false;
    Relaxation relaxation;
    const SolverLayout* original = nullptr; // the table given to Run, for the relaxation
    bool lostWhenRelaxed = false;
    std::uint64_t noise = 0;
};

bool SolverSearch::Load(const SolverLayout& layout)
{
    if (!layout.IsConsistent() || layout.stock.size() + layout.waste.size() > 24 || layout.recycleCount < 0
        || (rules.drawCount != 1 && rules.drawCount != 3)) {
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        const auto& cards = layout.tableau[i];
        if (cards.size() > MaxPileCards) {
            return false;
        }
        std::copy(cards.begin(), cards.end(), piles[i].cards);
        piles[i].size = static_cast<std::uint8_t>(cards.size());
        piles[i].down = static_cast<std::uint8_t>(layout.faceDown[i]);
        pileKeyValid[i] = false;
    }
    for (int s = 0; s < 4; ++s) {
        found[s] = static_cast<std::uint8_t>(layout.foundation[s]);
    }
    talonSize = 0;
    talonKey = 0;
    for (SolverCard card : layout.waste) {
        talon[talonSize++] = card;
    }
    for (auto it = layout.stock.rbegin(); it != layout.stock.rend(); ++it) {
        talon[talonSize++] = *it;
    }
    inTalon = 0;
    for (int j = 0; j < talonSize; ++j) {
        talonKey ^= keys.talonCard[talon[j]];
        inTalon |= std::uint64_t{1} << talon[j];
    }
    pos = static_cast<std::uint8_t>(layout.waste.size());
    recycles = static_cast<std::uint8_t>(std::min(layout.recycleCount, 200));
    return true;
}

SolverResult SolverSearch::Run(const SolverLayout& layout, const SolverRules& givenRules, const SearchRun& run)
{
    relaxation = run.relaxation;
    original = &layout;
    lostWhenRelaxed = false;
    rules = givenRules;
    drawOneFree = rules.drawCount == 1 && rules.recycleLimit < 0;
    SolverResult result;
    if (!Load(layout)) {
        result.status = SolverStatus::Invalid;
        return result;
    }
    path.clear();
    visited.Clear();
    noise = run.noiseSeed;
    nodes = 0;
    budget = run.budget;
    stop = run.stop;
    aborted = false;

    const bool won = Search();
    result.nodes = nodes;
    if (won) {
        result.status = SolverStatus::Winnable;
        result.line = Line();
    } else {
        result.status = aborted && !lostWhenRelaxed ? SolverStatus::Undecided : SolverStatus::Unwinnable;
    }
    path.clear();
    original = nullptr;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Position keys

std::uint64_t SolverSearch::PileKey(int index) const
{
    const Pile& pile = piles[index];
    if (pile.size == 0) {
        return 0;
    }
    // A pile with face-down cards is told apart by which pile it is and how many of them are
    // left; a pile without is only its run, so swapping such piles gives the same key.
    std::uint64_t h = pile.down > 0 ? keys.faceDown[index][pile.down] : 0x51ED2701A3C5B1E9ULL;
    for (int k = pile.down; k < pile.size; ++k) {
        h = (h ^ (pile.cards[k] + 1u)) * 0x100000001B3ULL;
    }
    return Mix(h);
}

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
    std::uint32_t mask = pos > 0 ? 1u << (pos - 1) : 0u;
    const int d = rules.drawCount;
    for (int q = pos; q < talonSize;) {
        q = std::min(q + d, static_cast<int>(talonSize));
        mask |= 1u << (q - 1);
    }
    if (rules.recycleLimit < 0) {
        for (int q = 0; q < talonSize;) {
            q = std::min(q + d, static_cast<int>(talonSize));
            mask |= 1u << (q - 1);
        }
    } else {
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
        q = std::min(q + d, static_cast<int>(talonSize));
        ++draws;
        if (q - 1 == index) {
            return true;
        }
    }
    return false;
}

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
    if (rules.CanRecycle(recycles) && pos > 0) {
        for (int q = 0; q < talonSize;) {
            q = std::min(q + d, static_cast<int>(talonSize));
            add(q - 1);
        }
    }
    return count;
}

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
// Moves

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
        step.turned = TurnTop(pile);
        Touch(move.from);
        break;
    }
    case TableauToTableau: {
        Pile& source = piles[move.from];
        Pile& target = piles[move.to];
        step.card = source.cards[move.index];
        step.count = static_cast<std::uint8_t>(source.size - move.index);
        std::memcpy(target.cards + target.size, source.cards + move.index, step.count);
        target.size = static_cast<std::uint8_t>(target.size + step.count);
        source.size = move.index;
        step.turned = TurnTop(source);
        Touch(move.from);
        Touch(move.to);
        break;
    }
    case TalonToFoundation:
    case TalonToTableau: {
        PlanTalonPlay(move.index, step);
        step.card = talon[move.index];
        step.count = 1;
        std::memmove(talon + move.index, talon + move.index + 1, talonSize - move.index - 1);
        --talonSize;
        talonKey ^= keys.talonCard[step.card];
        inTalon &= ~(std::uint64_t{1} << step.card);
        pos = move.index;
        if (step.recycled) {
            ++recycles;
        }
        if (move.kind == TalonToFoundation) {
            ++found[CardSuitIndex(step.card)];
        } else {
            Pile& target = piles[move.to];
            target.cards[target.size++] = step.card;
            Touch(move.to);
        }
        break;
    }
    case FoundationToTableau: {
        step.card = MakeSolverCard(move.from + 1, found[move.from]);
        step.count = 1;
        --found[move.from];
        Pile& target = piles[move.to];
        target.cards[target.size++] = step.card;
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
            ++pile.down;
        }
        pile.cards[pile.size++] = step.card;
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
        std::memcpy(source.cards + source.size, target.cards + target.size, step.count);
        source.size = static_cast<std::uint8_t>(source.size + step.count);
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
            Touch(move.to);
        }
        std::memmove(talon + move.index + 1, talon + move.index, talonSize - move.index);
        talon[move.index] = step.card;
        ++talonSize;
        talonKey ^= keys.talonCard[step.card];
        inTalon |= std::uint64_t{1} << step.card;
        pos = step.oldPos;
        recycles = step.oldRecycles;
        break;
    }
    case FoundationToTableau:
        --piles[move.to].size;
        ++found[move.from];
        Touch(move.to);
        break;
    default: break;
    }
}

bool SolverSearch::IsSafeHome(SolverCard card) const
{
    // Safe when no card that could still want to lie on it is out of its foundation: both cards
    // of the other colour one rank lower are home, and so is the other same-colour card two lower.
    const int rank = CardRank(card);
    if (rank <= 2) {
        return true;
    }
    const int suit = CardSuitIndex(card); // 0 H, 1 S, 2 C, 3 D
    const bool red = suit == 0 || suit == 3;
    const int other1 = red ? 1 : 0;
    const int other2 = red ? 2 : 3;
    const int twin = 3 - suit; // H<->D, S<->C
    return found[other1] >= rank - 1 && found[other2] >= rank - 1 && found[twin] >= rank - 2;
}

void SolverSearch::PlaySafeMoves()
{
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < 7; ++i) {
            const Pile& pile = piles[i];
            if (pile.size > 0) {
                const SolverCard top = pile.cards[pile.size - 1];
                if (CanGoHome(top) && IsSafeHome(top)) {
                    Apply(Part{TableauToFoundation, static_cast<std::uint8_t>(i), 0, 0});
                    progress = true;
                }
            }
        }
        // From the talon only in draw one: there taking a card out never changes which of the
        // other cards later draws reach. With free recycling every talon card counts.
        if (drawOneFree) {
            for (int suit = 0; suit < 4; ++suit) {
                if (found[suit] == 13) {
                    continue;
                }
                const SolverCard next = MakeSolverCard(suit + 1, found[suit] + 1);
                if ((inTalon >> next & 1) && IsSafeHome(next)) {
                    const int j = static_cast<int>(std::find(talon, talon + talonSize, next) - talon);
                    Apply(Part{TalonToFoundation, 0, 0, static_cast<std::uint8_t>(j)});
                    progress = true;
                }
            }
        } else if (rules.drawCount == 1 && pos > 0 && CanGoHome(talon[pos - 1]) && IsSafeHome(talon[pos - 1])) {
            Apply(Part{TalonToFoundation, 0, 0, static_cast<std::uint8_t>(pos - 1)});
            progress = true;
        }
    }
}

bool SolverSearch::Finish()
{
    // Called once nothing is face down and every talon card can still be reached in order: the
    // lowest card left is always free, so cards go home one by one.
    const std::size_t mark = path.size();
    while (found[0] + found[1] + found[2] + found[3] < 52) {
        bool moved = false;
        for (int i = 0; i < 7 && !moved; ++i) {
            if (piles[i].size > 0 && CanGoHome(piles[i].cards[piles[i].size - 1])) {
                Apply(Part{TableauToFoundation, static_cast<std::uint8_t>(i), 0, 0});
                moved = true;
            }
        }
        if (!moved) {
            std::uint8_t reach[24];
            const int n = ReachableTalon(reach);
            for (int k = 0; k < n && !moved; ++k) {
                if (CanGoHome(talon[reach[k]])) {
                    Apply(Part{TalonToFoundation, 0, 0, reach[k]});
                    moved = true;
                }
            }
        }
        if (!moved) {
            UndoTo(mark);
            return false;
        }
    }
    return true;
}

int SolverSearch::Generate(Move* moves)
{
    int count = 0;
    auto part = [](int kind, int from, int to, int index) {
        return Part{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                    static_cast<std::uint8_t>(index)};
    };
    auto add = [&](std::initializer_list<Part> parts, int score) {
        if (count < MaxMoves) {
            Move& move = moves[count++];
            move.size = 0;
            for (const Part& p : parts) {
                move.parts[move.size++] = p;
            }
            move.score = score;
        }
    };

    // Where every card lies: 2 face up in the tableau, 3 in the talon, 0 anywhere else.
    std::uint8_t where[52] = {};
    std::int8_t topOf[52];
    std::int8_t talonIndex[52];
    std::memset(topOf, -1, sizeof topOf);
    int firstEmpty = -1;
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.size == 0) {
            if (firstEmpty < 0) {
                firstEmpty = i;
            }
            continue;
        }
        for (int k = pile.down; k < pile.size; ++k) {
            where[pile.cards[k]] = 2;
        }
        topOf[pile.cards[pile.size - 1]] = static_cast<std::int8_t>(i);
    }
    for (int j = 0; j < talonSize; ++j) {
        where[talon[j]] = 3;
        talonIndex[talon[j]] = static_cast<std::int8_t>(j);
    }
    std::uint8_t reach[24];
    const int reachable = ReachableTalon(reach);
    auto isFoundationTop = [&](SolverCard card) { return found[CardSuitIndex(card)] == CardRank(card); };

    // The piles whose top card `card` may go on: the two cards of the other colour one rank up,
    // or the first empty pile for a king.
    auto targetsFor = [&](SolverCard card, int* out) {
        int n = 0;
        const int rank = CardRank(card);
        if (rank == 13) {
            if (firstEmpty >= 0) {
                out[n++] = firstEmpty;
            }
            return n;
        }
        const bool red = CardIsRed(card);
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            const std::int8_t pile = topOf[MakeSolverCard(suit, rank + 1)];
            if (pile >= 0) {
                out[n++] = pile;
            }
        }
        return n;
    };
    auto upperInPlay = [&](SolverCard card) {
        const bool red = CardIsRed(card);
        const int rank = CardRank(card);
        if (rank == 1) {
            return false;
        }
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            const std::uint8_t w = where[MakeSolverCard(suit, rank - 1)];
            if (w == 2 || w == 3) {
                return true;
            }
        }
        return false;
    };

    // Kings that could move into a pile as soon as it is empty: a king over face-down cards, or a
    // reachable talon king (with free draws only when a queen could follow it).
    Part kingSources[8];
    int kingCount = 0;
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.down > 0 && pile.size > pile.down && CardRank(pile.cards[pile.down]) == 13) {
            kingSources[kingCount++] = part(TableauToTableau, i, 0, pile.down);
        }
    }
    for (int r = 0; r < reachable; ++r) {
        const SolverCard card = talon[reach[r]];
        if (CardRank(card) == 13 && (!drawOneFree || upperInPlay(card)) && kingCount < 8) {
            kingSources[kingCount++] = part(TalonToTableau, 0, 0, reach[r]);
        }
    }

    // The tableau cards whose run the moves below may take.
    bool movable[52] = {};
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        for (int k = pile.down; k < pile.size; ++k) {
            movable[pile.cards[k]] = (k == pile.down && pile.down > 0) || (k == 0 && kingCount > 0 && CardRank(pile.cards[k]) != 13)
                || (k > pile.down && CanGoHome(pile.cards[k - 1]));
        }
    }

    // Tableau cards. A run moves only when that turns a card over, empties its pile for a king
    // that moves in at once, or frees the card below for its foundation, which takes it at once.
    SolverCard chain[MaxParts];
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.size == 0) {
            continue;
        }
        const SolverCard top = pile.cards[pile.size - 1];
        if (CanGoHome(top)) {
            const bool turns = pile.size - 1 == pile.down && pile.down > 0;
            add({part(TableauToFoundation, i, 0, 0)}, turns ? 1000 + pile.down : 600);
        }
        for (int k = pile.down; k < pile.size; ++k) {
            const SolverCard card = pile.cards[k];
            const bool uncovers = k == pile.down && pile.down > 0;
            const bool empties = k == 0 && CardRank(card) != 13 && kingCount > 0;
            const bool freesHome = k > pile.down && CanGoHome(pile.cards[k - 1]);
            if (!uncovers && !empties && !freesHome) {
                continue;
            }
            const int score = uncovers ? (CardRank(card) == 13 ? 850 : 900) + pile.down * 8 : (freesHome ? 560 : 0);
            // The run onto `target`, after the parts that build its base there.
            // `taken` lists the original talon places of the base's talon cards.
            auto emit = [&](const Part* base, int baseSize, int target, const int* taken, int takenCount) {
                if (target == i) {
                    return;
                }
                Part parts[MaxParts + 2];
                int size = 0;
                for (int b = 0; b < baseSize; ++b) {
                    parts[size++] = base[b];
                }
                parts[size++] = part(TableauToTableau, i, target, k);
                const int cost = baseSize * 40;
                auto push = [&](int extraScore) {
                    if (count < MaxMoves) {
                        Move& move = moves[count++];
                        move.size = static_cast<std::uint8_t>(size);
                        std::copy(parts, parts + size, move.parts);
                        move.score = extraScore - cost;
                    }
                };
                if (freesHome) {
                    parts[size++] = part(TableauToFoundation, i, 0, 0);
                    push(score);
                } else if (empties) {
                    for (int q = 0; q < kingCount; ++q) {
                        parts[size] = kingSources[q];
                        parts[size].to = static_cast<std::uint8_t>(i);
                        if (parts[size].kind == TalonToTableau) {
                            // The base may have taken talon cards below the king, or the king.
                            const int original = parts[size].index;
                            bool used = false;
                            for (int e = 0; e < takenCount; ++e) {
                                used = used || taken[e] == original;
                                parts[size].index = static_cast<std::uint8_t>(parts[size].index - (taken[e] < original ? 1 : 0));
                            }
                            if (used) {
                                continue;
                            }
                        }
                        ++size;
                        push(kingSources[q].kind == TableauToTableau ? 880 : 480);
                        --size;
                    }
                } else {
                    push(score);
                }
            };
            int targets[2];
            const int n = targetsFor(card, targets);
            for (int t = 0; t < n; ++t) {
                emit(nullptr, 0, targets[t], nullptr, 0);
            }
            if (!drawOneFree || CardRank(card) == 13) {
                continue;
            }
            // With every talon card always at hand, talon and foundation cards go down only to
            // carry such a run at once: chains of them, each on the next rank up, ending on a
            // tableau top (or an empty pile under a king).
            auto emitChain = [&](int length, int root) {
                Part base[MaxParts];
                int removedBelow[MaxParts];
                int removed = 0;
                for (int b = length - 1; b >= 0; --b) {
                    const SolverCard c = chain[b];
                    const int size = length - 1 - b;
                    if (where[c] == 3) {
                        int index = talonIndex[c];
                        for (int e = 0; e < removed; ++e) {
                            index -= removedBelow[e] < talonIndex[c] ? 1 : 0;
                        }
                        removedBelow[removed++] = talonIndex[c];
                        base[size] = part(TalonToTableau, 0, root, index);
                    } else {
                        base[size] = part(FoundationToTableau, CardSuitIndex(c), root, 0);
                    }
                }
                emit(base, length, root, removedBelow, removed);
            };
            // Depth-first over the chain's cards from the run's base down.
            struct Frame {
                SolverCard needsBase;
                int suitChoice;
            };
            Frame stack[MaxParts];
            int depth = 0;
            stack[0] = Frame{card, 0};
            while (depth >= 0) {
                Frame& frame = stack[depth];
                if (frame.suitChoice == 2 || CardRank(frame.needsBase) == 13) {
                    --depth;
                    continue;
                }
                const bool red = CardIsRed(frame.needsBase);
                const int suit = frame.suitChoice == 0 ? (red ? 2 : 1) : (red ? 3 : 4);
                ++frame.suitChoice;
                const SolverCard base = MakeSolverCard(suit, CardRank(frame.needsBase) + 1);
                if (depth > 0 && topOf[base] >= 0) {
                    emitChain(depth, topOf[base]);
                    continue;
                }
                if ((where[base] != 3 && !isFoundationTop(base)) || depth + 1 >= MaxParts - 1) {
                    continue;
                }
                chain[depth] = base;
                if (CardRank(base) == 13) {
                    if (firstEmpty >= 0) {
                        emitChain(depth + 1, firstEmpty);
                    }
                    continue;
                }
                ++depth;
                stack[depth] = Frame{base, 0};
            }
        }
    }

    // Foundation cards that may be taken back: the top card, when a card that could then lie on
    // it is in play, or when a card below it on the foundation could carry one (it has to be dug
    // out first).
    // Which talon cards could carry something that then moves on: with free draws only one that
    // starts a chain of talon cards ending under a run the moves above may take (every other talon
    // card is at hand whenever it is needed); otherwise any, since taking a card out of the talon
    // changes what later draws reach.
    bool talonCarries[52] = {};
    for (int rank = 2; rank <= 13; ++rank) {
        for (int suit = 1; suit <= 4; ++suit) {
            const SolverCard card = MakeSolverCard(suit, rank);
            if (where[card] != 3) {
                continue;
            }
            const bool red = suit == 1 || suit == 4;
            for (int upperSuit : {red ? 2 : 1, red ? 3 : 4}) {
                const SolverCard upper = MakeSolverCard(upperSuit, rank - 1);
                talonCarries[card] = talonCarries[card] || !drawOneFree || (where[upper] == 2 && movable[upper])
                    || (where[upper] == 3 && talonCarries[upper]);
            }
        }
    }
    // A card can carry one when a card that fits on it could then move onto it (a talon card as
    // above, or a tableau run the moves above may take), or is a foundation top that can carry one
    // in turn (such a chain has at most four links, one per foundation).
    auto canCarry = [&](auto& self, SolverCard card) -> bool {
        const int rank = CardRank(card);
        if (rank == 1) {
            return false;
        }
        const bool red = CardIsRed(card);
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            const SolverCard upper = MakeSolverCard(suit, rank - 1);
            if ((where[upper] == 3 && talonCarries[upper]) || (where[upper] == 2 && movable[upper])) {
                return true;
            }
        }
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            if (found[suit - 1] == rank - 1 && self(self, MakeSolverCard(suit, rank - 1))) {
                return true;
            }
        }
        return false;
    };
    bool carries[4] = {};
    bool digs[4] = {};
    for (int s = 0; s < 4; ++s) {
        const int rank = found[s];
        if (rank < 2) {
            continue;
        }
        carries[s] = canCarry(canCarry, MakeSolverCard(s + 1, rank));
        for (int below = rank - 1; below >= 2 && !digs[s]; --below) {
            digs[s] = canCarry(canCarry, MakeSolverCard(s + 1, below));
        }
    }

    // Talon cards. With free draws a card goes down only as part of a chain above, or to take a
    // foundation card that is being dug out.
    for (int r = 0; r < reachable; ++r) {
        const int j = reach[r];
        const SolverCard card = talon[j];
        const int cost = j == pos - 1 ? 0 : 1;
        if (CanGoHome(card)) {
            add({part(TalonToFoundation, 0, 0, j)}, 650 - cost);
        }
        if (drawOneFree) {
            bool hosts = false;
            for (int s = 0; s < 4 && !hosts; ++s) {
                hosts = digs[s] && CardFitsOn(MakeSolverCard(s + 1, found[s]), card);
            }
            if (!hosts) {
                continue;
            }
        }
        int targets[2];
        const int n = targetsFor(card, targets);
        for (int t = 0; t < n; ++t) {
            add({part(TalonToTableau, 0, targets[t], j)}, (CardRank(card) == 13 ? 450 : 500) - cost);
        }
    }

    // Foundation cards taken back. With free draws a top card that carries a card at once is
    // already part of the chains above.
    for (int s = 0; s < 4; ++s) {
        if (drawOneFree ? !digs[s] : !carries[s] && !digs[s]) {
            continue;
        }
        const SolverCard card = MakeSolverCard(s + 1, found[s]);
        int targets[2];
        const int n = targetsFor(card, targets);
        for (int t = 0; t < n; ++t) {
            add({part(FoundationToTableau, s, targets[t], 0)}, 100);
        }
    }

    // Best first, with a little seeded noise that breaks up long runs of similar choices; the
    // noise restarts with every search, so the search is the same on every run.
    for (int m = 0; m < count; ++m) {
        noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
        moves[m].score += static_cast<int>((noise >> 33) % NoiseAmplitude);
    }
    for (int m = 1; m < count; ++m) {
        if (moves[m].score > moves[m - 1].score) {
            const Move held = moves[m];
            int k = m;
            for (; k > 0 && moves[k - 1].score < held.score; --k) {
                moves[k] = moves[k - 1];
            }
            moves[k] = held;
        }
    }
    return count;
}

bool SolverSearch::Search()
{
    const std::size_t mark = path.size();
    PlaySafeMoves();
    if (found[0] + found[1] + found[2] + found[3] == 52) {
        return true;
    }
    bool allUp = true;
    for (const Pile& pile : piles) {
        allUp = allUp && pile.down == 0;
    }
    if (allUp && (drawOneFree || talonSize == 0) && Finish()) {
        return true;
    }
    if (!visited.Insert(Key(), TalonMask())) {
        UndoTo(mark);
        return false;
    }
    if (++nodes > budget || (stop != nullptr && (nodes & 1023) == 0 && stop->load(std::memory_order_relaxed))) {
        aborted = true;
        UndoTo(mark);
        return false;
    }
    if (relaxation.search != nullptr && nodes == relaxation.after) {
        const SearchRun looser{std::min(relaxation.budget, budget - nodes), stop, noise, Relaxation{}};
        const SolverResult relaxed = relaxation.search->Run(*original, relaxation.rules, looser);
        nodes += relaxed.nodes;
        if (relaxed.status == SolverStatus::Unwinnable) {
            lostWhenRelaxed = true;
            aborted = true;
            UndoTo(mark);
            return false;
        }
    }
    Move moves[MaxMoves];
    const int count = Generate(moves);
    for (int m = 0; m < count; ++m) {
        const std::size_t before = path.size();
        for (int p = 0; p < moves[m].size; ++p) {
            Apply(moves[m].parts[p]);
        }
        if (Search()) {
            return true;
        }
        UndoTo(before);
        if (aborted) {
            break;
        }
    }
    UndoTo(mark);
    return false;
}

std::vector<SolverAction> SolverSearch::Line() const
{
    std::vector<SolverAction> line;
    for (const Step& step : path) {
        const Part& move = step.move;
        switch (move.kind) {
        case TableauToFoundation:
            line.push_back(SolverAction::Move(SolverPile::Tableau(move.from), CardSuit(step.card), step.card, 1));
            break;
        case TableauToTableau:
            line.push_back(SolverAction::Move(SolverPile::Tableau(move.from), SolverPile::Tableau(move.to), step.card, step.count));
            break;
        case TalonToFoundation:
        case TalonToTableau:
            for (int k = 0; k < step.drawsBefore; ++k) {
                line.push_back(SolverAction::Draw());
            }
            if (step.recycled) {
                line.push_back(SolverAction::Recycle());
            }
            for (int k = 0; k < step.drawsAfter; ++k) {
                line.push_back(SolverAction::Draw());
            }
            line.push_back(SolverAction::Move(SolverPile::Waste,
                                              move.kind == TalonToFoundation ? CardSuit(step.card) : SolverPile::Tableau(move.to),
                                              step.card, 1));
            break;
        case FoundationToTableau:
            line.push_back(SolverAction::Move(CardSuit(step.card), SolverPile::Tableau(move.to), step.card, 1));
            break;
        default: break;
        }
    }
    return line;
}

// ---------------------------------------------------------------------------------------------

KlondikeSolver::KlondikeSolver() : KlondikeSolver(Options{}) {}

KlondikeSolver::KlondikeSolver(Options options)
    : options(options), search(std::make_unique<SolverSearch>()), relaxedSearch(std::make_unique<SolverSearch>())
{
}

KlondikeSolver::~KlondikeSolver() = default;

SolverResult KlondikeSolver::Solve(const SolverLayout& layout, const SolverRules& rules)
{
    // Draw one with free recycling allows every line any other rule set allows and its search
    // is by far the smallest, so a table it cannot win is lost under every rule set: a search
    // under other rules that has not decided after an eighth of its budget asks it, once.
    const SolverRules loosest{1, -1};
    SearchRun run{options.nodeBudget, options.stop, NoiseSeed, Relaxation{}};
    if (!(rules == loosest)) {
        run.relaxation = Relaxation{relaxedSearch.get(), loosest, options.nodeBudget / 8, options.nodeBudget / 4};
    }
    return search->Run(layout, rules, run);
}

} // namespace solitaire
