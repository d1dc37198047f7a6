/*
 * Checks the string, dictionary and list helpers by calling their static functions with literal
 * inputs and comparing whole results. The string and dictionary tests are plain calls that need no
 * setup. The list tests also drive engine::Random, a source shared by the whole process, so each
 * seeds it first and does not depend on what ran before.
 */
#include "korvet/core/data/DictionaryHelper.h"
#include "korvet/core/data/ListExtensions.h"
#include "korvet/core/utilities/StringHelper.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using korvet::DictionaryHelper;
using korvet::ListExtensions;
using korvet::StringHelper;

TEST(StringHelper, ReplaceIgnoreCaseReplacesOnlyTheFirstOccurrenceWhateverItsCase)
{
    // The pattern's case differs from the first placeholder only, yet that one is replaced and the
    // exact match after it stays: position decides, not the closer spelling.
    EXPECT_EQ(StringHelper::ReplaceIgnoreCase("Hi {APPNAME}, {appName}!", "{appName}", "Solitaire"),
              "Hi Solitaire, {appName}!");
    EXPECT_EQ(StringHelper::ReplaceIgnoreCase("no placeholder", "{x}", "y"), "no placeholder");
    // An empty pattern would match at index 0 of any text; the text must come back unchanged, not
    // as "ytext".
    EXPECT_EQ(StringHelper::ReplaceIgnoreCase("text", "", "y"), "text");
}

TEST(StringHelper, PopSymbolsCollapsesRunsOfOneCharacter)
{
    struct Case {
        const char* input;
        char symbol;
        const char* expected;
    };
    // In a@@@b@c the run of three shrinks to one and the single @ stays, giving a@b@c. Leading
    // runs shrink too but are not trimmed away, so three spaces before x leave one.
    const Case cases[] = {
        {"two  words", ' ', "two words"}, {" ", ' ', " "}, {"a@@@b@c", '@', "a@b@c"}, {"   x", ' ', " x"}, {"", ' ', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringHelper::PopSymbols(c.input, c.symbol), c.expected);
    }
}

TEST(StringHelper, CaseInsensitiveTestsRejectMissingTexts)
{
    EXPECT_TRUE(StringHelper::EqualsIgnoreCase("Date", "dATE"));
    EXPECT_FALSE(StringHelper::EqualsIgnoreCase(std::nullopt, "a"));
    EXPECT_TRUE(StringHelper::StartsWithIgnoreCase("DateCreated", "date"));
    EXPECT_TRUE(StringHelper::EndsWithIgnoreCase("LastModifiedDate", "DATE"));
    // The suffix is longer than the text: counting four characters back from the end of "ate"
    // would land before its start, so the lengths have to be compared first.
    EXPECT_FALSE(StringHelper::EndsWithIgnoreCase("ate", "date"));
}

TEST(DictionaryHelper, CombineAddsRepeatedKeysAndTryGetValueKeepsStoredZeros)
{
    const std::map<std::string, int> a{{"a", 1}};
    const std::map<std::string, int> b{{"a", 2}, {"b", 3}};
    // The function settles keys found in both maps, so a becomes 1 + 2 = 3, while b exists only in
    // the second map and keeps its 3.
    const auto sum = DictionaryHelper::Combine(a, b, [](int x, int y) { return x + y; });
    EXPECT_EQ(sum, (std::map<std::string, int>{{"a", 3}, {"b", 3}}));

    const std::map<std::string, int> counts{{"zero", 0}};
    // The presence of the key decides, not its value: a stored 0 wins over the fallback 7. Without
    // a fallback, a missing key gives 0.
    EXPECT_EQ(DictionaryHelper::TryGetValue(counts, "zero", 7), 0);
    EXPECT_EQ(DictionaryHelper::TryGetValue(counts, "missing", 7), 7);
    EXPECT_EQ(DictionaryHelper::TryGetValue(counts, "missing"), 0);

    std::map<std::string, int> merged{{"a", 1}, {"c", 5}};
    // Changes its first argument in place, and the incoming value wins on a shared key: a goes
    // from 1 to 2, while c is kept.
    DictionaryHelper::MergeFrom(merged, b);
    EXPECT_EQ(merged, (std::map<std::string, int>{{"a", 2}, {"b", 3}, {"c", 5}}));
}

TEST(ListExtensions, ShuffleReachesEveryOrderOfTwoAndThreeElements)
{
    engine::Random::SetSeed(1234);
    for (const std::size_t size : {std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(size);
        std::set<std::vector<int>> seen;
        // Two elements have 2 orders and three have 6. In 400 rounds each of the six is expected
        // about 67 times, so a missing one means a biased shuffle, not bad luck.
        for (int round = 0; round < 400; ++round) {
            std::vector<int> list(size);
            for (std::size_t i = 0; i < size; ++i) list[i] = static_cast<int>(i);
            ListExtensions::Shuffle(list);
            seen.insert(list);
        }
        EXPECT_EQ(seen.size(), size == 2 ? 2u : 6u);   // the first two positions do swap
    }
}

TEST(ListExtensions, SeededShuffleAndPickAreReproducibleAndLeaveTheSharedSourceAlone)
{
    // Notes the first number after seed 99, then seeds again to rewind. If a seeded call below
    // drew from the shared source, the later NextUInt would no longer return this number.
    engine::Random::SetSeed(99);
    const std::uint32_t before = engine::Random::NextUInt();
    engine::Random::SetSeed(99);

    std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> second = first;
    ListExtensions::Shuffle(first, 42u);
    ListExtensions::Shuffle(second, 42u);
    EXPECT_EQ(first, second);
    // Two equal results could both have lost or doubled an element; this rules that out.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
    EXPECT_EQ(ListExtensions::RandomElement(first, 7u), ListExtensions::RandomElement(first, 7u));
    EXPECT_EQ(engine::Random::NextUInt(), before);

    EXPECT_FALSE(ListExtensions::RandomElement(std::vector<int>{}).has_value());
    std::vector<int> empty;
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}
