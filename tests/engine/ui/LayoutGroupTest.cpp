/*
 * Checks where the layout groups, the size fitter and the grid put their children. Every test
 * fills one container, forces a rebuild from the canvas down and compares rectangles measured from
 * the container's top-left corner. Expected numbers can thus be worked out from padding, spacing
 * and sizes alone, without the screen position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Text.h"
#include "UiTestSupport.h"

namespace engine {
namespace {

class LayoutGroupTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        // A 400 x 300 container whose top-left corner is the canvas's centre (640, 400 on screen).
        container = &CreateUiObject("Container", &canvas->GetTransform());
        // The pivot (0, 1) is the top-left corner, so when a fitter or a test resizes the
        // container that corner stays put and FromTopLeft remains valid.
        Rect(*container).SetPlacement({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {400, 300}});
    }

    // A negative preferred or flexible width means "not set". With both unset no LayoutElement is
    // added, and the child's own size is all that a group has to go by.
    GameObject& Child(Vector2 size, float preferredWidth = -1.0f, float flexibleWidth = -1.0f)
    {
        GameObject& child = MakeRect(container->GetTransform(), {0, 0}, size, "Child");
        if (preferredWidth >= 0.0f || flexibleWidth >= 0.0f) {
            auto& element = child.AddComponent<LayoutElement>();
            element.preferredWidth = preferredWidth;
            element.flexibleWidth = flexibleWidth;
        }
        return child;
    }

    // The child's rectangle from the container's top-left corner: x right, y down.
    engine::Rect FromTopLeft(GameObject& child)
    {
        const engine::Rect screen = Rect(child).ScreenBounds();
        // Screen y grows upward, so the top edge is subtracted from 400: a child whose top is at
        // 395 on screen gets y = 5.
        return {screen.x - 640.0f, 400.0f - screen.YMax(), screen.width, screen.height};
    }

    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform()); }

    void ExpectRect(GameObject& child, engine::Rect expected)
    {
        const engine::Rect r = FromTopLeft(child);
        EXPECT_NEAR(r.x, expected.x, 1e-3f);
        EXPECT_NEAR(r.y, expected.y, 1e-3f);
        EXPECT_NEAR(r.width, expected.width, 1e-3f);
        EXPECT_NEAR(r.height, expected.height, 1e-3f);
    }

    Canvas* canvas = nullptr;
    GameObject* container = nullptr;
};

TEST_F(LayoutGroupTest, AColumnOfRowsKeepsTheirHeightsAndTakesTheWidth)
{
    auto& group = container->AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 5, 0};
    group.spacing = 10;
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = false;
    GameObject& a = Child({50, 100});
    GameObject& b = Child({50, 50});
    GameObject& c = Child({50, 80});
    Rebuild();
    // The width is 400 less 10 of padding on each side. Each y is the previous y plus that row's
    // height plus the spacing: 5, then 5 + 100 + 10 = 115, then 115 + 50 + 10 = 175.
    ExpectRect(a, {10, 5, 380, 100});
    ExpectRect(b, {10, 115, 380, 50});
    ExpectRect(c, {10, 175, 380, 80});
}

TEST_F(LayoutGroupTest, AFitterSizesAListToItsRows)
{
    auto& group = container->AddComponent<VerticalLayoutGroup>();
    group.padding = {0, 0, 5, 5};
    group.spacing = 10;
    group.childForceExpandHeight = false;
    auto& fitter = container->AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child({50, 100});
    Child({50, 50});
    GameObject& hidden = Child({50, 500});
    hidden.SetActive(false);                        // inactive children take no room
    GameObject& ignored = Child({50, 500});
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
    Rebuild();
    EXPECT_FLOAT_EQ(Rect(*container).Size().y, 170.0f);   // 5 + 100 + 10 + 50 + 5
    EXPECT_FLOAT_EQ(Rect(*container).Size().x, 400.0f);   // width unconstrained
    // It stays centred on the container, whose height is now 170, so its top is at 85 - 250 =
    // -165.
    ExpectRect(ignored, {175, -165, 50, 500});            // left where it was placed
}

TEST_F(LayoutGroupTest, ARowSharesSurplusByFlexibilityAndAligns)
{
    struct Case {
        const char* name;
        bool control;
        bool expand;
        TextAnchor alignment;
        std::vector<engine::Rect> expected;
    };
    // Centring puts the free 220 half on each side, so the row starts at 110. With expansion each
    // cell gets 110 more: the first is 210 wide and its child starts at (210 - 100) / 2 = 55, the
    // second starts at 230 and its child at 230 + 55 = 285.
    const Case cases[] = {
        // Own sizes 100 and 60, 20 apart: 180 of 400.
        {"OwnSizesAtUpperLeft", false, false, TextAnchor::UpperLeft, {{0, 0, 100, 40}, {120, 0, 60, 40}}},
        {"OwnSizesCentred", false, false, TextAnchor::MiddleCenter, {{110, 130, 100, 40}, {230, 130, 60, 40}}},
        {"OwnSizesExpandedCellsCentred", false, true, TextAnchor::MiddleCenter, {{55, 130, 100, 40}, {285, 130, 60, 40}}},
        // Controlled: preferred 100 and 60, flexible 1 and 3, surplus 220: 55 and 165 more.
        {"ControlledFlexible", true, false, TextAnchor::UpperLeft, {{0, 0, 155, 300}, {175, 0, 225, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the canvas and the container, so each case adds its group to an empty object
        // instead of one that already has a group and children.
        SetUp();
        auto& group = container->AddComponent<HorizontalLayoutGroup>();
        group.spacing = 20;
        group.childAlignment = c.alignment;
        group.childControlWidth = c.control;
        group.childControlHeight = c.control;
        group.childForceExpandWidth = c.expand;
        group.childForceExpandHeight = c.control;
        GameObject& a = Child({100, 40}, 100, 1);
        GameObject& b = Child({60, 40}, 60, 3);
        Rebuild();
        ExpectRect(a, c.expected[0]);
        ExpectRect(b, c.expected[1]);
    }
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int constraintCount;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    engine::Rect last;                      // where the last of seven children lands
    int columns;
    int rows;
};

// The fixture already derives from a plain test class, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class GridLayoutCases : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutCases, PlacesCells)
{
    const GridCase& c = GetParam();
    auto& grid = container->AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    grid.padding = {5, 5, 5, 5};
    grid.constraint = c.constraint;
    grid.constraintCount = c.constraintCount;
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    grid.childAlignment = c.alignment;
    std::vector<GameObject*> children;
    // Seven cells leave the last row or column part filled in the fixed cases, so the last child
    // shows both the fill direction and the starting corner.
    for (int i = 0; i < 7; ++i)
        children.push_back(&Child({10, 10}));
    Rebuild();
    ExpectRect(*children[6], c.last);
    int columns = 0;
    int rows = 0;
    grid.CellCounts(columns, rows);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
}

using G = GridLayoutGroup;
// Cells repeat every 110 across and 60 down. With three columns the seventh child is in column 0,
// row 2: x = 5, y = 5 + 2 * 60 = 125; starting from the right moves it to x = 5 + 220 = 225. Two
// centred columns are 210 wide, so they start at 5 + (390 - 210) / 2 = 95. The two-row case needs
// four columns and runs past the container's width, because a fixed count is kept even when the
// cells do not fit.
INSTANTIATE_TEST_SUITE_P(
    LayoutGroup, GridLayoutCases,
    ::testing::Values(
        GridCase{"ThreeColumns", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal,
                 TextAnchor::UpperLeft, {5, 125, 100, 50}, 3, 3},
        GridCase{"ThreeColumnsFromTheRight", G::Constraint::FixedColumnCount, 3, G::Corner::UpperRight,
                 G::Axis::Horizontal, TextAnchor::UpperLeft, {225, 125, 100, 50}, 3, 3},
        GridCase{"ThreeColumnsFromTheBottom", G::Constraint::FixedColumnCount, 3, G::Corner::LowerLeft,
                 G::Axis::Horizontal, TextAnchor::UpperLeft, {5, 5, 100, 50}, 3, 3},
        GridCase{"TwoColumnsCentred", G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal,
                 TextAnchor::UpperCenter, {95, 185, 100, 50}, 2, 4},
        GridCase{"TwoRowsFilledDownward", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Vertical,
                 TextAnchor::UpperLeft, {335, 5, 100, 50}, 4, 2},
        // 390 x 290 inside: three columns and five rows of cells fit.
        GridCase{"FlexibleFitsTheWidth", G::Constraint::Flexible, 0, G::Corner::UpperLeft, G::Axis::Horizontal,
                 TextAnchor::UpperLeft, {5, 125, 100, 50}, 3, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutGroupTest, AGridOfCellsWithoutSizeStillLaysOut)
{
    auto& grid = container->AddComponent<GridLayoutGroup>();
    // Cell plus spacing is zero here, so the number that fit cannot come from a plain division;
    // the counts are expected to be 1 by 1.
    grid.cellSize = {0, 0};
    grid.spacing = {0, 0};
    for (int i = 0; i < 3; ++i)
        Child({10, 10});
    Rebuild();
    int columns = 0;
    int rows = 0;
    grid.CellCounts(columns, rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_FLOAT_EQ(grid.PreferredHeight(), 0.0f);
}

TEST_F(LayoutGroupTest, AWrappedLabelGrowsItsRowToTheTextHeight)
{
    auto& group = container->AddComponent<VerticalLayoutGroup>();
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandHeight = false;
    GameObject& row = Child({10, 10});
    auto& label = row.AddComponent<Text>();
    label.fontSize = 20;                            // 10 wide per character, lines 24 high
    label.text = "one two three four five six";     // 27 characters: 270 wide unwrapped
    // "one two three" is 13 characters, 130 wide, and adding " four" would make 180, so the line
    // breaks there. Two lines of 24 give the row its 48, which means the width has to be settled
    // before the height is asked for.
    Rect(*container).SetSizeDelta({150, 300});
    Rebuild();
    // "one two three" / "four five six" at 150: two lines.
    ExpectRect(row, {0, 0, 150, 48});
    // The preferred width is still that of the unwrapped text, although the row was given only
    // 150.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 270.0f);
}

} // namespace
} // namespace engine
