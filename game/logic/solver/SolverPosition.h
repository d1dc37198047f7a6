// The solver's compact table: a pile of it, the random words of position keys, and the table of
// positions already searched.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace solitaire::solver {

constexpr int MaxPileCards = 20; // six face-down cards under a run of thirteen fit easily

struct Pile {
    std::uint8_t cards[MaxPileCards];
    std::uint8_t size;
    std::uint8_t down; // cards[0..down) are face down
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

inline constexpr KeyTables keys;

// The positions already searched. A position is a key (tableau, foundations, which cards are left
// in the talon) and a mask of what its talon offers: the talon places draws can bring to the top
// and, under a recycle limit, how many recycles are left. A position whose mask lies inside the
// mask of one seen with the same key can do nothing that one could not, so it needs no search.
// Open addressing, linear probing.
class PositionTable {
public:
    PositionTable() = default;
    PositionTable(const PositionTable&) = delete;
    PositionTable& operator=(const PositionTable&) = delete;

    // False when the position is covered by one already recorded; otherwise records it.
    bool Insert(std::uint64_t key, std::uint32_t mask)
    {
        // A recorded position stays covered for good (one that covers it may take its slot), so
        // one recorded lately that covers this one answers without a look into the large table.
        Entry& recent = recents[(key ^ key >> 29) & (RecentCount - 1)];
        if (recent.generation == generation && recent.key == key && (recent.mask & mask) == mask) {
            return false;
        }
        recent = Entry{key, mask, generation};
        if ((used + 1) * 2 > capacity) {
            Grow();
        }
        const std::size_t last = capacity - 1;
        Entry* covered = nullptr; // a recorded position of this key that the new one covers
        for (std::size_t i = key & last;; i = (i + 1) & last) {
            Entry& entry = slots[i];
            if (entry.generation != generation) {
                // A covered one makes room: the new one covers all that it covered.
                Entry& into = covered ? *covered : entry;
                used += covered ? 0 : 1;
                into = Entry{key, mask, generation};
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

    // Starts loading the slot where the look-up of `key` begins.
    void Prefetch(std::uint64_t key) const
    {
        if (slots) {
            __builtin_prefetch(&slots[key & (capacity - 1)]);
        }
    }

    // Forgets every position. The slots stay allocated and are not wiped: each clear starts a new
    // generation, and a slot of an older one counts as free, so a search after a hard one pays
    // neither for wiping nor for growing the table again.
    void Clear()
    {
        used = 0;
        if (++generation == 0) {
            if (slots) {
                std::memset(static_cast<void*>(slots.get()), 0, capacity * sizeof(Entry));
            }
            std::memset(static_cast<void*>(recents), 0, sizeof recents);
            generation = 1;
        }
    }

private:
    struct Entry {
        std::uint64_t key;
        std::uint32_t mask;
        std::uint32_t generation; // the Clear count when written; slots of another one are free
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
            if (entry.generation != generation) {
                continue;
            }
            std::size_t i = entry.key & last;
            while (slots[i].generation == generation) {
                i = (i + 1) & last;
            }
            slots[i] = entry;
        }
    }

    static constexpr std::size_t HugePage = std::size_t{1} << 21;
    static constexpr std::size_t InitialCapacity = std::size_t{1} << 15;
    static constexpr std::size_t RecentCount = std::size_t{1} << 13;
    std::unique_ptr<Entry[], Free> slots;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::uint32_t generation = 1; // never 0, the value of zeroed slots
    Entry recents[RecentCount] = {}; // positions recorded lately, by key
};

} // namespace solitaire::solver
