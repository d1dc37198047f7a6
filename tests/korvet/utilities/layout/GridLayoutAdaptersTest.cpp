/*
 * Checks two components that adjust a grid layout: one switches between two sets of cell size and
 * spacing by the screen's shape, the other derives the number of columns from the grid's width. A
 * test sets the screen or the grid, runs a frame so that the adapter can act, then reads the
 * result back from the grid. SetUp builds the canvas, the grid object and its layout group; the
 * test adds the adapter it needs.
 */
#include "korvet/utilities/layout/GridLayoutAdapters.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvet {
namespace {

// object and grid are plain pointers that SetUp assigns anew for each test, since the engine reset
// makes the earlier ones useless.
class GridAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        pump = std::make_unique<engine::testing::FramePump>();
        engine::GameObject& canvas = engine::CreateUiObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        object = &engine::CreateUiObject("Grid", &canvas.GetTransform());
        grid = &object->AddComponent<engine::GridLayoutGroup>();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        engine::testing::ResetEngine();
        // The screen size is process-wide and the tests change it, so it is reset together with
        // the engine.
        engine::Screen::ResetForTests();
    }

    std::unique_ptr<engine::testing::FramePump> pump;
    engine::GameObject* object = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
};

TEST_F(GridAdapterTest, NarrowScreensTakeTheNarrowSettings)
{
    struct Case {
        int width, height;
        bool narrow;
    };
    // What counts is height divided by width: 2040 / 1080 is about 1.89 and narrow, 2000 / 1080 is
    // about 1.85 and not. The last case has the long side across, about 0.53, and is not narrow
    // either.
    const Case cases[] = {{1080, 2040, true}, {1080, 2000, false}, {1080, 2400, true}, {2040, 1080, false}};
    auto& adapter = object->AddComponent<NarrowScreenGridLayoutAdapter>();
    adapter.Normal = {{300, 300}, {20, 20}};
    adapter.Narrow = {{250, 250}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(NarrowScreenGridLayoutAdapter::IsScreenNarrow(), c.narrow);
        // Setting the screen size does not touch the grid by itself; the adapter notices the
        // change in its next frame.
        pump->Run(1);
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.narrow ? 250.0f : 300.0f);
        EXPECT_FLOAT_EQ(grid->spacing.x, c.narrow ? 10.0f : 20.0f);
    }
}

TEST_F(GridAdapterTest, TheNarrowSettingsAreAppliedOnlyWhenTheAspectChanges)
{
    auto& adapter = object->AddComponent<NarrowScreenGridLayoutAdapter>();
    adapter.Normal = {{300, 300}, {20, 20}};
    adapter.Narrow = {{250, 250}, {10, 10}};
    pump->Run(1);
    grid->cellSize = {123, 123};                 // someone else sets the grid
    // With the screen unchanged the adapter leaves the grid alone, so a value set by other code
    // lasts.
    pump->Run(3);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 123.0f);
    // 1280 / 800 is 1.6, so the normal settings apply and replace the foreign 123.
    engine::Screen::SetSize(800, 1280);          // turned
    pump->Run(1);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 300.0f);
    // A null configuration is ignored and the grid keeps what it has.
    adapter.ApplyConfig(nullptr);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 300.0f);
}

TEST_F(GridAdapterTest, ColumnsFollowTheGridsWidth)
{
    struct Case {
        float width;
        float cell;
        float spacing;
        int minColumns, maxColumns;
        int expected;
    };
    // Padding takes 40, so a width of 1000 leaves 960. Three cells of 300 with two gaps of 20 need
    // 940, a fourth would need 1260, hence 3. The limits then apply: a maximum of 2 gives 2, a
    // minimum of 4 gives 4 even though they do not fit. The result is at least 1 even when the
    // minimum is 0.
    const Case cases[] = {
        {1000, 300, 20, 1, 10, 3},
        {1000, 300, 20, 1, 2, 2},
        {200, 300, 20, 0, 10, 1},       // narrower than one cell
        {1000, 300, 20, 4, 10, 4},
        {1000, 0, 0, 0, 10, 1},         // cells without width: no division by zero
        {1000, 0, 0, 2, 10, 2},
        {1000, 10, -10, 0, 10, 1},
    };
    auto& adapter = object->AddComponent<FlexibleColumnsGridLayoutAdapter>();
    grid->padding.left = 20;
    grid->padding.right = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " / " + std::to_string(c.cell));
        // An object made by CreateUiObject has a RectTransform as its transform, which is what the
        // cast relies on.
        static_cast<engine::RectTransform&>(object->GetTransform()).SetSizeDelta({c.width, 100});
        grid->cellSize = {c.cell, 100};
        grid->spacing = {c.spacing, 0};
        adapter.MinColumnsCount = c.minColumns;
        adapter.MaxColumnsCount = c.maxColumns;
        // The adapter recomputes the count in this frame, so width, cell, spacing and limits must
        // all be set before it.
        pump->Run(1);
        EXPECT_EQ(grid->constraint, engine::GridLayoutGroup::Constraint::FixedColumnCount);
        EXPECT_EQ(grid->constraintCount, c.expected);
    }
}

// The count itself, before any clamping: a cell whose width and spacing together take no room
// (or less than none) gives no count rather than a division by zero or a negative count.
TEST_F(GridAdapterTest, AColumnCountNeedsCellsThatTakeRoom)
{
    struct Case {
        float cell;
        float spacing;
        int expected;
    };
    // The sums of cell and spacing are 320, 0, 0, -10 and -5; only the first takes room. The
    // others give 0 here, where the clamped count in the test above is at least 1.
    const Case cases[] = {
        {300, 20, 3},
        {0, 0, 0},
        {10, -10, 0},
        {10, -20, 0},
        {0, -5, 0},
    };
    auto& adapter = object->AddComponent<FlexibleColumnsGridLayoutAdapter>();
    grid->padding.left = 20;
    grid->padding.right = 20;
    static_cast<engine::RectTransform&>(object->GetTransform()).SetSizeDelta({1000, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " + " + std::to_string(c.spacing));
        grid->cellSize = {c.cell, 100};
        grid->spacing = {c.spacing, 0};
        // Called directly, so no frame is needed between setting the grid and reading the count.
        EXPECT_EQ(adapter.CalcColumnsCount(), c.expected);
    }
}

TEST_F(GridAdapterTest, AdaptersWithoutAGridDoNothing)
{
    // This object has no layout group. Both adapters must get through their frames without one,
    // and the count is 0 because there is nothing to measure.
    engine::GameObject& bare = engine::CreateUiObject("Bare");
    auto& columns = bare.AddComponent<FlexibleColumnsGridLayoutAdapter>();
    bare.AddComponent<NarrowScreenGridLayoutAdapter>();
    pump->Run(2);
    EXPECT_EQ(columns.CalcColumnsCount(), 0);
}

} // namespace
} // namespace korvet
