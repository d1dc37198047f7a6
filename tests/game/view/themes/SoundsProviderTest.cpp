/*
 * Checks how a clip is picked for a sound family: a given id wraps around the number of clips, and
 * a negative id asks for a random index. The fixture swaps the random source for one that records
 * the requested range and returns a preset number, so tests can tell whether a draw took place.
 * FillSounds must run before GetAudio, which answers from what it built.
 */
#include "game/view/themes/SoundsProvider.h"

#include "game/view/themes/ThemeRandom.h"

#include <gtest/gtest.h>

namespace {

using namespace solitaire;

class SoundsProviderTest : public ::testing::Test {
protected:
    SoundsProvider provider;
    std::vector<std::pair<int, int>> randomCalls;
    int nextRandom = 0;

    void SetUp() override
    {
        // The lambda refers to the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        ThemeRandom::SetForTests([this](int min, int max) {
            randomCalls.emplace_back(min, max);
            return nextRandom;
        });
        // The families have three clips, one and none; MAGIC is left out to cover a family with no
        // entry.
        provider.SoundsSetup = {{SoundType::CARD_MOVE, {"m0", "m1", "m2"}}, {SoundType::WIN, {"w"}}, {SoundType::UNDO, {}}};
        provider.FillSounds();
    }
    void TearDown() override { ThemeRandom::SetForTests(nullptr); }
};

TEST_F(SoundsProviderTest, AGivenIdPicksThatClipModuloTheCount)
{
    struct Case {
        int id;
        const char* clip;
    };
    // With three clips, id 5 gives 5 % 3 = 2 and id 7 gives 7 % 3 = 1.
    for (const Case& c : {Case{0, "m0"}, Case{2, "m2"}, Case{5, "m2"}, Case{7, "m1"}}) {
        SCOPED_TRACE(c.id);
        const std::string* clip = provider.GetAudio(SoundType::CARD_MOVE, c.id);
        ASSERT_TRUE(clip);
        EXPECT_EQ(*clip, c.clip);
    }
    EXPECT_TRUE(randomCalls.empty());
}

TEST_F(SoundsProviderTest, ANegativeIdDrawsAnIndexBelowTheCount)
{
    nextRandom = 1;
    const std::string* clip = provider.GetAudio(SoundType::CARD_MOVE, -1);
    ASSERT_TRUE(clip);
    EXPECT_EQ(*clip, "m1");
    ASSERT_EQ(randomCalls.size(), 1u);
    // The upper bound is exclusive: (0, 3) yields indexes 0 to 2, which fit three clips.
    EXPECT_EQ(randomCalls[0], std::make_pair(0, 3));

    nextRandom = 0;
    ASSERT_TRUE(provider.GetAudio(SoundType::WIN, -1));
    EXPECT_EQ(*provider.GetAudio(SoundType::WIN, -1), "w");
}

// The result must be null before any modulo or draw, since a modulo by zero clips is undefined.
TEST_F(SoundsProviderTest, AFamilyWithoutClipsOrWithoutEntryGivesNoClipAndDrawsNothing)
{
    EXPECT_EQ(provider.GetAudio(SoundType::UNDO, -1), nullptr);
    EXPECT_EQ(provider.GetAudio(SoundType::UNDO, 3), nullptr);
    EXPECT_EQ(provider.GetAudio(SoundType::MAGIC, -1), nullptr);
    EXPECT_TRUE(randomCalls.empty());
}

TEST_F(SoundsProviderTest, AFamilyListedTwiceInTheSetupKeepsTheFirstAndDoesNotThrow)
{
    SoundsProvider twice;
    twice.SoundsSetup = {{SoundType::MAGIC, {"first"}}, {SoundType::MAGIC, {"second"}}};
    EXPECT_NO_THROW(twice.FillSounds());
    ASSERT_TRUE(twice.GetAudio(SoundType::MAGIC, 0));
    EXPECT_EQ(*twice.GetAudio(SoundType::MAGIC, 0), "first");
}

TEST(ThemeRandom, StaysInsideTheHalfOpenRange)
{
    for (int i = 0; i < 200; ++i) {
        const int v = ThemeRandom::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(ThemeRandom::Range(4, 4), 4);
}

} // namespace
