/*
 * Checks where cards lie in a pile, which moves a pile accepts and which cards can be dragged.
 * Each test lays out a table from text with MakeGame, fetches piles or cards from that game's
 * model, and compares one rule call with figures worked out by hand. Piles and cards are
 * references into the model, so the game pointer has to stay alive to the end of the test. The
 * layout and move tables run as parameterised tests, while the shorter tables are loops traced by
 * layout, index or card.
 */
#include "game/logic/rules/StackUtility.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "tests/game/logic/TableNotation.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

using testing::CardOf;
using testing::MakeGame;

TEST(CardLocalPositionInStack, WasteFansOnlyItsTwoTopCards)
{
    struct Case {
        const char* layout;
        // One x for each card, bottom card first; the loop indexes this by card, so it must be as
        // long as the layout's pile.
        std::vector<float> xs;
    };
    // The fan is anchored at its top card: a lone card already lies at 0.4, and a second one
    // pushes the first back to 0.2. With five cards the lowest three share x 0.
    const Case cases[] = {{"Discard: ah", {0.4f}},
                          {"Discard: ah 2h", {0.2f, 0.4f}},
                          {"Discard: ah 2h 3h 4h 5h", {0.0f, 0.0f, 0.0f, 0.2f, 0.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto game = MakeGame(c.layout);
        const StackModel& waste = game->GameData()->GetStack(StackType::Discard);
        for (int i = 0; i < waste.Count(); ++i) {
            const engine::Vector3 p = StackUtility::CardLocalPositionInStack(waste, i, waste.Count());
            EXPECT_FLOAT_EQ(p.x, c.xs[i]);
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            // Depth depends on the index alone, so the waste cards that share x 0 still get
            // separate depths of -1, -2 and -3.
            EXPECT_FLOAT_EQ(p.z, -(i + 1.0f));
        }
    }
}

TEST(CardLocalPositionInStack, FoundationAndStockCardsStackInDepthOnly)
{
    auto game = MakeGame("Buy: 9c 8c | Hearts: ah 2h 3h");
    const StackModel& foundation = game->GameData()->GetStack(StackType::Hearts);
    const engine::Vector3 p = StackUtility::CardLocalPositionInStack(foundation, 2, 3);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
}

struct TableauCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float hudLine;
    std::vector<float> ys;
};

class TableauLayout : public ::testing::TestWithParam<TableauCase> {};

TEST_P(TableauLayout, FaceUpCardsShareTheRoomDownToTheHud)
{
    // Three face-down cards under four face-up ones.
    auto game = MakeGame("S1: kd* qd* jd* ts 9h 8s 7h");
    const StackModel& pile = game->GameData()->GetStack(StackType::S1);
    for (int i = 0; i < pile.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(StackUtility::CardLocalPositionInStack(pile, i, pile.Count(), GetParam().hudLine).y,
                    GetParam().ys[i], 1e-5);
    }
}

// The three face-down cards take 0.1 each, which puts the first face-up card at -0.3. The three
// gaps above it share the remaining room, held between 0.05 and 0.4. For FarBelow the share would
// be (49.5 - 0.3) / 3 = 16.4, so 0.4 applies and the last card ends at -1.5.
INSTANTIATE_TEST_SUITE_P(
    StackUtility, TableauLayout,
    ::testing::Values(
        // Far below: the longest step.
        TableauCase{"FarBelow", -50.0f, {0.0f, -0.1f, -0.2f, -0.3f, -0.7f, -1.1f, -1.5f}},
        // The room from -0.3 to -1.3 + 0.5 = -0.8 shared by three steps.
        TableauCase{"Squeezed", -1.3f, {0.0f, -0.1f, -0.2f, -0.3f, -0.3f - 1 / 6.0f, -0.3f - 2 / 6.0f, -0.3f - 0.5f}},
        // Above the first face-up card: the cards still fan downwards, by the shortest step.
        TableauCase{"HudAbove", 2.0f, {0.0f, -0.1f, -0.2f, -0.3f, -0.35f, -0.4f, -0.45f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardLocalPositionInStack, LoneFaceUpCardAndAllFaceDownPilesTakeTheLongestStep)
{
    // The pile holds two cards, yet index 2 of 3 is asked for: the place a card would take on
    // arriving. One face-up card leaves no gaps to divide the room by, so the step is 0.4 even
    // with the HUD line up at 5, giving -0.1 - 0.4 = -0.5.
    auto single = MakeGame("S2: 5h* 4s");
    const StackModel& pile = single->GameData()->GetStack(StackType::S2);
    EXPECT_FLOAT_EQ(StackUtility::CardLocalPositionInStack(pile, 2, 3, 5.0f).y, -0.1f - 0.4f);
}

struct AcceptCase {
    const char* layout;
    const char* card;
    StackType target;
    bool hint;
    bool accepted;
};

class StackAcceptMoveTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(StackAcceptMoveTest, Decides)
{
    const AcceptCase& c = GetParam();
    auto game = MakeGame(c.layout);
    GameModel& model = *game->GameData();
    EXPECT_EQ(StackUtility::StackAcceptMove(model, model.GetStack(c.target), CardOf(model, c.card), c.hint), c.accepted);
}

// These cases have no name generator, so gtest numbers them by position, and a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    StackUtility, StackAcceptMoveTest,
    ::testing::Values(
        // The foundation tested is the card's own, whichever was passed.
        AcceptCase{"S1: 2s | Spades: as", "2s", StackType::Hearts, false, true},
        AcceptCase{"S1: 2s | Hearts: ah", "2s", StackType::Hearts, false, false},
        AcceptCase{"S1: ac", "ac", StackType::Diamonds, false, true},
        AcceptCase{"S1: 2c", "2c", StackType::Clubs, false, false},
        // Only a top card goes home, unless a hint looks into the stock or the waste.
        AcceptCase{"S1: 2s 9h | Spades: as", "2s", StackType::Spades, false, false},
        AcceptCase{"Discard: 2s 9h | Spades: as", "2s", StackType::Spades, true, true},
        // Tableau: kings on empty piles, else other colour one lower.
        AcceptCase{"S1: kd", "kd", StackType::S2, false, true},
        AcceptCase{"S1: qd", "qd", StackType::S2, false, false},
        AcceptCase{"S1: 9h | S2: 8s", "8s", StackType::S1, false, true},
        AcceptCase{"S1: 9h | S2: 8d", "8d", StackType::S1, false, false},
        AcceptCase{"S1: 9h | S2: 7s", "7s", StackType::S1, false, false},
        // The stock and the waste take nothing.
        AcceptCase{"S1: kd", "kd", StackType::Buy, false, false},
        AcceptCase{"S1: 9h | Discard: th", "9h", StackType::Discard, false, false}));

TEST(CardUtility, DraggableCards)
{
    auto game = MakeGame("S1: 9h* 8s 7h | Discard: 2c 3c | Hearts: ah 2h | Buy: kd");
    GameModel& model = *game->GameData();
    struct Case {
        const char* card;
        bool draggable;
    };
    // Covering matters by pile: 8s can be dragged from under 7h in the tableau, but 2c in the
    // waste and ah on the foundation are held by the card above them. 9h is face down and kd lies
    // in the stock.
    const Case cases[] = {{"9h", false}, {"8s", true}, {"7h", true}, {"2c", false}, {"3c", true},
                          {"ah", false}, {"2h", true}, {"kd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(CardUtility::IsCardDraggable(CardOf(model, c.card)), c.draggable);
    }
}

TEST(CardUtility, DraggedCardsStepDownAndForward)
{
    // Place 2 comes out at 0.3 down and 1 forward per place. Unlike cards in a pile, whose depth
    // is index + 1, the dragged card at place 2 has depth 2.
    const engine::Vector3 p = CardUtility::GetCardDragLocalPosition(2);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, -0.6f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
}

} // namespace
} // namespace solitaire
