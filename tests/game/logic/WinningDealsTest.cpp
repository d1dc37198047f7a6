/*
 * Tests how a winning deal is chosen from a list, how the manager finds, reads and keeps those
 * lists, and what a first game does with them. The manager is a singleton, so both fixtures reset
 * it before and after each test. DealLists replaces its reader with an in-memory map that counts
 * reads, while EncipheredDealLists writes real files and lets the manager's own reader decipher
 * them. In both, a list that can't be used must end in no deal rather than an exception.
 */
#include "game/logic/deals/WinningDealsManager.h"

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/controller/GameController.h"
#include "korvet/core/BuildSettings.h"
#include "korvet/core/crypto/Cryptography.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

namespace solitaire {
namespace {

// The cards are random and only the completion is chosen, so tests can tell deals apart by their
// cards.
WinningDeal Deal(float completion)
{
    return WinningDeal{CardDistribution::Random().cardNames, completion};
}

TEST(WinningDeals, PicksAmongTheDealsThatReachTheMinimum)
{
    engine::Random::SetSeed(3);
    const WinningDeals list(1, 0, {Deal(40), Deal(70), Deal(95), Deal(70)});
    std::set<float> picked;
    // Three of the four deals reach 70. Sixty draws under a fixed seed are ample to meet both
    // completions, and the 40 must not turn up.
    for (int i = 0; i < 60; ++i) picked.insert(list.GetRandomDeal(70.0f)->completion);
    EXPECT_EQ(picked, (std::set<float>{70.0f, 95.0f}));
}

TEST(WinningDeals, WithoutACandidateTheLastOfTheHighestIsGiven)
{
    const WinningDeals list(3, 1, {Deal(40), Deal(60), Deal(10), Deal(60)});
    // Index 1 and index 3 tie at 60, and the later one wins. The addresses are compared because
    // equal completions couldn't tell them apart; the result points into the list and is valid
    // only while the list lives.
    EXPECT_EQ(list.GetRandomDeal(91.0f), &list.deals[3]);
    EXPECT_EQ(WinningDeals(1, 0, {}).GetRandomDeal(50.0f), nullptr);
    EXPECT_EQ(WinningDeals(1, 0, {}).GetRandomDeal(), nullptr);
    // The list's leading 3 and 1 correspond to draw-three and Vegas both being on.
    EXPECT_EQ(list.GetSettings(), GameSettingsModel(true, true));
}

// The manager over an in-memory set of deal lists; every read is counted.
class DealLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinningDealsManager::ResetForTests();
        manager().Setup("WinningDeals");
        // The loader captures this, so TearDown has to reset the manager before the fixture goes
        // away. Returning nullopt stands for a missing file.
        manager().SetListLoader([this](const std::string& path) -> std::optional<std::vector<WinningDeal>> {
            // Counted before the throw and the lookup, so failed reads count as well.
            ++reads[path];
            if (throwOn == path) throw korvet::CryptographyException("bad padding");
            const auto it = lists.find(path);
            if (it == lists.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override { WinningDealsManager::ResetForTests(); }
    WinningDealsManager& manager() { return WinningDealsManager::Instance(); }

    std::map<std::string, std::vector<WinningDeal>> lists;
    std::map<std::string, int> reads;
    std::string throwOn;
};

TEST_F(DealLists, EachRuleSetHasItsFiles)
{
    engine::Random::SetSeed(11);
    std::set<std::string> normal1;
    // The normal draw-one rules spread over ten files, one picked at random per call, and 200
    // calls under a fixed seed are enough to see them all. The other three rule sets have the
    // single file 0.
    for (int i = 0; i < 200; ++i) normal1.insert(manager().GetFilePath(false, false));
    EXPECT_EQ(normal1.size(), 10u);
    EXPECT_TRUE(normal1.count("WinningDeals/Normal1/0") && normal1.count("WinningDeals/Normal1/9"));
    EXPECT_EQ(manager().GetFilePath(true, false), "WinningDeals/Normal3/0");
    EXPECT_EQ(manager().GetFilePath(false, true), "WinningDeals/Vegas1/0");
    EXPECT_EQ(manager().GetFilePath(true, true), "WinningDeals/Vegas3/0");
}

TEST_F(DealLists, AListIsReadOncePerRun)
{
    lists["WinningDeals/Vegas3/0"] = {Deal(50), Deal(80)};
    // An id of -1 asks for a pick by minimum completion, and 80 is the one deal here that reaches
    // 70. The request with id 0 further down returns the 50 despite the same minimum.
    const auto first = manager().GetDeal(true, true, -1, 70.0f);
    const auto second = manager().GetDeal(GameSettingsModel(true, true), -1, 70.0f);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->completion, 80.0f);
    EXPECT_EQ(reads["WinningDeals/Vegas3/0"], 1);
    EXPECT_EQ(manager().GetDeal(true, true, 0, 70.0f)->completion, 50.0f); // an id in range is taken as it is
    EXPECT_EQ(manager().winningDeals.size(), 1u);
}

TEST_F(DealLists, AMissingEmptyOrUndecipherableListGivesNoDealAndIsNotKept)
{
    struct Case {
        const char* name;
        bool present;
        bool throws;
    };
    for (const Case& c : {Case{"missing", false, false}, Case{"empty", true, false}, Case{"undecipherable", true, true}}) {
        SCOPED_TRACE(c.name);
        // All three cases run inside one test, so the manager is set up afresh for each. The maps
        // belong to the fixture and need clearing separately.
        SetUp();
        lists.clear();
        reads.clear();
        if (c.present) lists["WinningDeals/Normal3/0"] = {};
        throwOn = c.throws ? "WinningDeals/Normal3/0" : "";
        EXPECT_EQ(manager().GetDeal(true, false, -1, 50.0f), std::nullopt);
        // An explicit id gets no deal either, since there is no list to index.
        EXPECT_EQ(manager().GetDeal(true, false, 0, 50.0f), std::nullopt);
        EXPECT_TRUE(manager().winningDeals.empty());
        EXPECT_EQ(reads["WinningDeals/Normal3/0"], 2); // not kept: the next request tries again
    }
}

TEST_F(DealLists, WithoutAReadableListTheFirstGameIsARandomDeal)
{
    GameController game;
    game.StartFirstGame();
    ASSERT_NE(game.GameData(), nullptr);
    EXPECT_TRUE(game.GameData()->Distribution.IsValid());
    // A full deal puts 1 + 2 + ... + 7 = 28 cards in the tableau, leaving 52 - 28 = 24 in the
    // stock.
    EXPECT_EQ(game.GameData()->GetStack(StackType::Buy).Count(), 24);
}

TEST_F(DealLists, TheFirstGameTakesADrawOneStandardDealOfNinetyOneOrMore)
{
    const WinningDeal best = Deal(95);
    // Which of the ten files is read is random, so each one holds the same best deal; the outcome
    // is then fixed whichever is picked.
    for (int i = 0; i < 10; ++i) lists["WinningDeals/Normal1/" + std::to_string(i)] = {Deal(60), best};
    GameController game;
    game.StartFirstGame();
    EXPECT_EQ(game.GameData()->Distribution.cardNames, best.deal);
}

// The real reader: enciphered files under a temporary resource root.
class EncipheredDealLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinningDealsManager::ResetForTests();
        WinningDealsManager::Instance().Setup("WinningDeals");
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        root = std::filesystem::temp_directory_path() / ("deal-lists-" + std::to_string(::getpid()));
        // Just the Vegas draw-one directory is made, which is why these tests ask for
        // GetDeal(false, true, ...).
        std::filesystem::create_directories(root / "WinningDeals" / "Vegas1");
        engine::Resources::SetRoots({root});
    }
    void TearDown() override
    {
        engine::Resources::ResetForTests();
        std::filesystem::remove_all(root);
        WinningDealsManager::ResetForTests();
    }
    // Each call replaces the whole file. The stream closes on return, so the bytes are written out
    // before the manager reads them, and binary mode keeps them unchanged.
    void Write(const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(root / "WinningDeals" / "Vegas1" / "0", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> Encipher(const std::string& text, const std::string& password)
    {
        return korvet::Cryptography::EncryptAES(korvet::Cryptography::AsBytes(text),
                                                korvet::Cryptography::PasswordBytes(password));
    }

    std::filesystem::path root;
};

TEST_F(EncipheredDealLists, ReadsAListEncipheredWithTheBuildPassword)
{
    const WinningDeal deal = Deal(77);
    Write(Encipher(nlohmann::json::array({deal}).dump(), korvet::BuildSettings::DealListPassword()));
    // No list loader has been set, so this goes through the manager's own file reader.
    const auto read = WinningDealsManager::Instance().GetDeal(false, true, -1, 70.0f);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->deal, deal.deal);
}

TEST_F(EncipheredDealLists, AListUnderAnotherPasswordOrNotAListGivesNoDeal)
{
    // Three ways to fail: a different password, the right password around a JSON object instead of
    // an array, and three bytes, which can't make up a 16-byte AES block. One manager can serve
    // all three because a failed list isn't kept, so each request reads the file just written.
    Write(Encipher(nlohmann::json::array({Deal(77)}).dump(), "0123456789"));
    EXPECT_EQ(WinningDealsManager::Instance().GetDeal(false, true, -1, 70.0f), std::nullopt);
    Write(Encipher("{\"deal\": 3}", korvet::BuildSettings::DealListPassword()));
    EXPECT_EQ(WinningDealsManager::Instance().GetDeal(false, true, -1, 70.0f), std::nullopt);
    Write({1, 2, 3});
    EXPECT_EQ(WinningDealsManager::Instance().GetDeal(false, true, -1, 70.0f), std::nullopt);
    EXPECT_TRUE(WinningDealsManager::Instance().winningDeals.empty());
}

} // namespace
} // namespace solitaire
