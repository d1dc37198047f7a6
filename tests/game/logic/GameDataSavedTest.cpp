/*
 * Plays a short game that uses each kind of command, saves it as JSON and checks the stored names,
 * the round trip and the refusal of damaged records. The fixture rebuilds game and JSON for each
 * test, so a case may change the JSON freely. Reading has two stages that work together: the
 * conversion from JSON may throw, and Validate then looks for faults in a record that could be
 * converted.
 */
#include "game/logic/save/GameDataSaved.h"

#include "game/logic/controller/GameController.h"
#include "tests/game/logic/TableNotation.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace solitaire {
namespace {

// A game with one of each command in its history, saved as JSON.
class SavedGameRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<GameController>();
        // Draw three empties the 24-card stock in eight draws. With the recycle, one more draw,
        // the pile move and the magic move the history holds twelve commands.
        game->InitializeGameData(std::nullopt, CardDistribution::Random(), GameSettingsModel(true, false));
        GameModel& model = *game->GameData();
        CommandController& commands = game->Commands();
        while (!model.GetStack(StackType::Buy).Empty()) commands.DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
        commands.DoCommand(std::make_unique<MoveDiscardToBuyCommand>());
        commands.DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
        CardModel& top = *model.GetStack(StackType::Discard).Top();
        // The deal is random, so this card seldom fits on S1. The command is run directly, without
        // asking the rules first, and the record must still pass the check.
        commands.DoCommand(std::make_unique<MoveAllCardFromCommand>(std::vector<CardModel*>{&top}, model.GetStack(StackType::S1)));
        // The bottom card of S7 is dealt face down under six others, so the magic move takes a
        // hidden card out of the middle of the table.
        CardModel& hidden = *model.GetStack(StackType::S7).Bottom();
        commands.DoCommand(std::make_unique<MoveWizardCommand>(hidden, model.GetStack(StackType::S2)));
        json = game->BuildSavedGame();
    }

    std::unique_ptr<GameController> game;
    nlohmann::json json;
};

TEST_F(SavedGameRecord, WritesTheStoredFieldNamesAndTypeTags)
{
    // These keys are the storage format: renaming one in the code would leave games already saved
    // unreadable.
    for (const char* key : {"cards", "pile1", "pile7", "buy", "discard", "fondationC", "fondationD", "fondationS",
                            "fondationH", "buyRebuildCount", "usedUndo", "usedJoker", "score", "time", "moves",
                            "movesCount", "distribution", "gameSettings", "isWon"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    EXPECT_EQ(json["cards"].size(), 52u);
    EXPECT_TRUE(json["cards"][0].contains("s") && json["cards"][0].contains("v") && json["cards"][0].contains("f"));
    EXPECT_TRUE(json["cards"][0]["s"].is_string());
    EXPECT_EQ(json["gameSettings"], (nlohmann::json{{"draw3", true}, {"vegasScore", false}}));
    // Latest first.
    EXPECT_EQ(json["moves"][0]["$type"], "MoveWizardCommand");
    // Index 1 is the pile move made just before the magic move, and the last entry is the very
    // first draw. The damage cases below address commands by these positions.
    EXPECT_EQ(json["moves"][1]["$type"], "MoveAllCardFromCommand");
    EXPECT_EQ(json["moves"].back()["$type"], "MoveBuyToDiscardCommand");
    EXPECT_EQ(json["distribution"]["cardNames"], game->GameData()->Distribution.cardNames);
}

TEST_F(SavedGameRecord, ReadsBackWhatItWrote)
{
    const GameDataSaved read = json.get<GameDataSaved>();
    EXPECT_EQ(read.Validate(), std::nullopt);
    // Comparing the JSON instead of the objects covers each field that is written, but it would
    // not notice one that both directions leave out.
    EXPECT_EQ(nlohmann::json(read), json);
}

// Each case damages the stored JSON; reading must either refuse it or the check must name a fault.
struct Damage {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::function<void(nlohmann::json&)> apply;
};

// Inherits the fixture, so each case starts from a freshly saved, undamaged game.
class DamagedRecord : public SavedGameRecord, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, IsRefusedOrFailsTheCheck)
{
    GetParam().apply(json);
    bool refused = false;
    try {
        const GameDataSaved read = json.get<GameDataSaved>();
        // Either stage may catch the damage: a fault from Validate counts the same as an exception
        // from the conversion.
        refused = read.Validate().has_value();
    } catch (const std::exception&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

// Several cases aim at silent conversions. 4294967296 is 2 to the power of 32 and would become 0
// when cut to 32 bits, 2.5 would become 2, and 1e300 is beyond the range of a float. A time of 3e9
// does fit a float, so only a limit on the value itself can reject it. Cases on moves[0], moves[1]
// and the last move expect the magic move, the pile move and the first draw there, so a change to
// the play in SetUp has to keep that order.
INSTANTIATE_TEST_SUITE_P(
    GameDataSaved, DamagedRecord,
    ::testing::Values(
        Damage{"FewerCards", [](nlohmann::json& j) { j["cards"].erase(j["cards"].begin()); }},
        Damage{"UnknownSuit", [](nlohmann::json& j) { j["cards"][3]["s"] = "Stars"; }},
        Damage{"SuitAsNumber", [](nlohmann::json& j) { j["cards"][3]["s"] = 7; }},
        Damage{"ValueOutOfRange", [](nlohmann::json& j) { j["cards"][3]["v"] = 14; }},
        Damage{"DuplicateCard", [](nlohmann::json& j) { j["cards"][3] = j["cards"][4]; }},
        Damage{"IdOutOfRange", [](nlohmann::json& j) { j["pile1"].push_back(52); }},
        Damage{"NegativeId", [](nlohmann::json& j) { j["pile1"][0] = -1; }},
        Damage{"CardInTwoPiles", [](nlohmann::json& j) { j["pile2"].push_back(j["pile1"][0]); }},
        Damage{"CardInNoPile", [](nlohmann::json& j) { j["pile1"] = nlohmann::json::array(); }},
        Damage{"PileNotAList", [](nlohmann::json& j) { j["buy"] = "x"; }},
        Damage{"UnknownCommand", [](nlohmann::json& j) { j["moves"][0]["$type"] = "DeleteEverything"; }},
        Damage{"CommandWithoutTag", [](nlohmann::json& j) { j["moves"][0].erase("$type"); }},
        Damage{"CommandCardOutOfRange", [](nlohmann::json& j) { j["moves"][0]["card"] = 99; }},
        Damage{"CommandPositionOutOfRange", [](nlohmann::json& j) { j["moves"][0]["cardPositionInSourceStack"] = -3; }},
        Damage{"CommandUnknownPile", [](nlohmann::json& j) { j["moves"][1]["targetStackType"] = "S9"; }},
        Damage{"MoveWithoutCards", [](nlohmann::json& j) { j["moves"][1]["cards"] = nlohmann::json::array(); }},
        Damage{"DrawOfTooManyCards", [](nlohmann::json& j) { j["moves"].back()["cardToMove"] = 40; }},
        Damage{"BrokenDeal", [](nlohmann::json& j) { j["distribution"]["cardNames"] = "AH,AH"; }},
        Damage{"NegativeTime", [](nlohmann::json& j) { j["time"] = -5.0; }},
        Damage{"MissingField", [](nlohmann::json& j) { j.erase("movesCount"); }},
        // Numbers: a float or an out-of-range value where a 32-bit integer is stored.
        Damage{"ScoreBeyondAnInteger", [](nlohmann::json& j) { j["score"] = 1e30; }},
        Damage{"ScoreAsAFraction", [](nlohmann::json& j) { j["score"] = 2.5; }},
        Damage{"MoveCountBeyondAnInteger", [](nlohmann::json& j) { j["movesCount"] = 4294967296LL; }},
        Damage{"PileIdAsAFloat", [](nlohmann::json& j) { j["pile1"][0] = 1e30; }},
        Damage{"CardValueAsAFloat", [](nlohmann::json& j) { j["cards"][3]["v"] = 1e30; }},
        Damage{"CommandCardAsAFloat", [](nlohmann::json& j) { j["moves"][0]["card"] = 1e30; }},
        Damage{"RecycleCountAsAFloat", [](nlohmann::json& j) { j["buyRebuildCount"] = -1e300; }},
        Damage{"TimeBeyondAFloat", [](nlohmann::json& j) { j["time"] = 1e300; }},
        Damage{"TimeBeyondAnyGame", [](nlohmann::json& j) { j["time"] = 3e9; }},
        // A table play never leaves.
        Damage{"FoundationOutOfOrder", [](nlohmann::json& j) {
                   // The card is also taken out of pile1 on the next line, so it still lies in
                   // exactly one pile and the check for duplicates cannot be what refuses the
                   // record.
                   j["fondationH"].push_back(j["pile1"].back());
                   j["pile1"].erase(j["pile1"].size() - 1);
               }},
        Damage{"StockCardFaceUp", [](nlohmann::json& j) { j["cards"][j["buy"][0].get<int>()]["f"] = false; }},
        Damage{"WasteCardFaceDown", [](nlohmann::json& j) { j["cards"][j["discard"][0].get<int>()]["f"] = true; }},
        Damage{"TableauTopFaceDown", [](nlohmann::json& j) { j["cards"][j["pile7"].back().get<int>()]["f"] = true; }},
        Damage{"FaceDownOverFaceUp", [](nlohmann::json& j) {
                   nlohmann::json& pile = j["pile3"];
                   j["cards"][pile[pile.size() - 2].get<int>()]["f"] = false;
                   j["cards"][pile[0].get<int>()]["f"] = true;
               }},
        Damage{"WonInTheMiddleOfTheGame", [](nlohmann::json& j) { j["isWon"] = true; }},
        // A history that does not lead back to the deal.
        Damage{"LatestCommandMissing", [](nlohmann::json& j) { j["moves"].erase(0); }},
        Damage{"EarliestCommandMissing", [](nlohmann::json& j) { j["moves"].erase(j["moves"].size() - 1); }},
        Damage{"MoveOntoItsOwnPile", [](nlohmann::json& j) { j["moves"][1]["targetStackType"] = j["moves"][1]["sourceStackType"]; }},
        Damage{"MoveOfOneCardTwice", [](nlohmann::json& j) { j["moves"][1]["cards"].push_back(j["moves"][1]["cards"][0]); }},
        Damage{"MoveToTheStock", [](nlohmann::json& j) { j["moves"][1]["targetStackType"] = "Buy"; }},
        Damage{"MagicMoveFromTheStock", [](nlohmann::json& j) { j["moves"][0]["sourceStackType"] = "Buy"; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire
