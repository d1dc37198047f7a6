/*
 * Feeds hand-written JSON to the provider loader and checks what it keeps, skips and reports. The
 * loader asks a text source for each asset by name; here the source is a map that each test fills
 * before loading. The load calls return an object or nothing, and the faults they meet go into a
 * problem list that the tests search.
 */
#include "game/view/themes/ProviderAssets.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace solitaire;

// Provider assets held in memory by name.
class ProviderAssetsTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> files;
    // The map is searched at load time, so entries added after construction are found. It is
    // declared before the loader and so outlives the lambda that refers to it.
    ProviderAssets assets{[this](const std::string& name) -> std::optional<std::string> {
        const auto it = files.find(name);
        if (it == files.end())
            return std::nullopt;
        return it->second;
    }};

    // Matches a fragment of any recorded problem, so the tests depend neither on the full wording
    // nor on the order.
    bool HasProblem(const std::string& part) const
    {
        for (const std::string& p : assets.Problems())
            if (p.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// Three entries become two: the second UNDO is dropped, UNDO keeps clip "a", and WIN moves up to
// index 1.
TEST_F(ProviderAssetsTest, AFamilyListedTwiceKeepsItsFirstEntryAndIsReported)
{
    files["S"] = R"({"SoundsSetup": [
        {"soundType": "UNDO", "clips": ["a"]},
        {"soundType": "UNDO", "clips": ["b"]},
        {"soundType": "WIN", "clips": ["c"]}]})";
    auto sounds = assets.LoadSounds("S");
    ASSERT_TRUE(sounds);
    ASSERT_EQ(sounds->SoundsSetup.size(), 2u);
    EXPECT_EQ(sounds->SoundsSetup[0].clips, std::vector<std::string>{"a"});
    EXPECT_EQ(sounds->SoundsSetup[1].soundType, SoundType::WIN);
    EXPECT_TRUE(HasProblem("UNDO is listed more than once"));
}

// Only MAGIC survives: LOUD is no sound family, COUNT is the enum's end marker, and 7 is not an
// object. Inside MAGIC the number 3 is dropped while "m" and "n" stay. That makes four faults,
// hence at least four problems.
TEST_F(ProviderAssetsTest, BadSoundEntriesAreSkippedOneByOne)
{
    files["S"] = R"({"SoundsSetup": [
        {"soundType": "LOUD", "clips": ["x"]},
        {"soundType": "COUNT", "clips": ["x"]},
        7,
        {"soundType": "MAGIC", "clips": ["m", 3, "n"]}]})";
    auto sounds = assets.LoadSounds("S");
    ASSERT_TRUE(sounds);
    ASSERT_EQ(sounds->SoundsSetup.size(), 1u);
    EXPECT_EQ(sounds->SoundsSetup[0].soundType, SoundType::MAGIC);
    EXPECT_EQ(sounds->SoundsSetup[0].clips, (std::vector<std::string>{"m", "n"}));
    EXPECT_GE(assets.Problems().size(), 4u);
}

// The loaders must return nothing, not an empty object, when an asset is absent or unreadable.
// Valid JSON is refused too if its top level is a list.
TEST_F(ProviderAssetsTest, MissingOrMalformedAssetsGiveNothingAndAProblem)
{
    files["broken"] = "{ not json";
    files["list"] = "[1, 2]";
    struct Case {
        const char* name;
        const char* problem;
    };
    for (const Case& c : {Case{"absent", "is missing"}, Case{"broken", "not a JSON object"}, Case{"list", "not a JSON object"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(assets.LoadDirectory(c.name));
        EXPECT_FALSE(assets.LoadSounds(c.name));
        EXPECT_FALSE(assets.LoadCardFaces(c.name));
        EXPECT_FALSE(assets.LoadBackgroundThemes(c.name));
        EXPECT_TRUE(HasProblem(c.problem));
    }
}

// "junk" still takes slot 2, so "b3" is found at index 3, and the entry without a cardBack holds
// an empty name. The defaultTheme of 9 lies outside 0 to 3 and becomes 0.
TEST_F(ProviderAssetsTest, ThemeEntriesKeepTheirPlaceEvenWhenIncomplete)
{
    // a theme id is a position in the list, so a faulty entry must not shift the others
    files["B"] = R"({"defaultTheme": 9, "Themes": [
        {"thumbnail": "t0", "cardBack": "b0"},
        {"thumbnail": "t1"},
        "junk",
        {"thumbnail": "t3", "cardBack": "b3"}]})";
    auto backs = assets.LoadCardBackThemes("B");
    ASSERT_TRUE(backs);
    ASSERT_EQ(backs->ThemeCount(), 4);
    EXPECT_EQ(backs->Themes[3].cardBack, "b3");
    EXPECT_EQ(backs->Themes[1].cardBack, "");
    EXPECT_EQ(backs->defaultTheme, 0);
    EXPECT_TRUE(HasProblem("defaultTheme"));
    EXPECT_TRUE(HasProblem("cardBack"));
}

// Two loads of one theme list must give the same face object, compared by address. Suits count
// from 1, so GetSprite(4, 0) reads the fourth list. Lists shorter than 13 cards are reported but
// do not stop the load.
TEST_F(ProviderAssetsTest, BothOrientationsShareOneFaceAsset)
{
    files["F"] = R"({"SuitCards": [{"Cards": []}, {"Cards": []}, {"Cards": []}, {"Cards": ["x"]}]})";
    files["P"] = R"({"defaultTheme": 0, "Themes": [{"thumbnail": "t", "faceProvider": "F"}]})";
    auto portrait = assets.LoadCardFaceThemes("P");
    auto landscape = assets.LoadCardFaceThemes("P");
    ASSERT_TRUE(portrait && landscape);
    ASSERT_TRUE(portrait->Themes[0].faceProvider);
    EXPECT_EQ(portrait->Themes[0].faceProvider, landscape->Themes[0].faceProvider);
    EXPECT_EQ(portrait->Themes[0].faceProvider->GetSprite(4, 0), "x");
    EXPECT_TRUE(HasProblem("instead of 13"));
}

} // namespace
