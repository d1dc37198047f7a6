/*
 * Fits a grid by polling in Update: one component switches settings when the screen's aspect
 * changes, the other turns the grid's width into a fixed column count. Both look the grid up when
 * first needed and remember what they last applied, so an unchanged frame writes nothing.
 */
#include "korvet/utilities/layout/GridLayoutAdapters.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace korvet {

// ---- Narrow screens -----------------------------------------------------------------------------------

float NarrowScreenGridLayoutAdapter::Aspect()
{
    // Cast before dividing: in integers every portrait screen would give 0.
    return static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
}

void NarrowScreenGridLayoutAdapter::ApplyConfig(const Config* config)
{
    engine::GridLayoutGroup* g = grid.Get();
    if (config == nullptr || g == nullptr)
        return;
    g->cellSize = config->CellSize;
    g->spacing = config->Spacing;
}

void NarrowScreenGridLayoutAdapter::Update()
{
    if (!grid)
        grid = GetComponent<engine::GridLayoutGroup>();
    if (!grid)
        return;
    const float aspect = Aspect();
    if (engine::Mathf::Approximately(aspect, lastAspect))
        return;
    lastAspect = aspect;
    // 1080 x 2400 gives 0.45, below the edge of about 0.529, and takes Narrow; 1080 x 1920 gives
    // 0.5625 and takes Normal.
    ApplyConfig(IsScreenNarrow() ? &Narrow : &Normal);
}

// ---- Flexible columns ---------------------------------------------------------------------------------

engine::GridLayoutGroup* FlexibleColumnsGridLayoutAdapter::Grid()
{
    if (!grid)
        grid = GetComponent<engine::GridLayoutGroup>();
    return grid.Get();
}

int FlexibleColumnsGridLayoutAdapter::CalcColumnsCount()
{
    engine::GridLayoutGroup* g = Grid();
    if (g == nullptr)
        return 0;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&g->GetTransform());
    const float width = rect ? rect->Size().x : 0.0f;
    const float step = g->cellSize.x + g->spacing.x;
    // A cell with its spacing that takes no width would divide by zero; no column count follows.
    if (!(step > 0.0f))
        return 0;
    // Width 1000 with padding 20 on both sides, cells of 180 and spacing 20 gives 960 / 200 = 4.8,
    // so 4 columns.
    const float count = std::floor((width - g->padding.left - g->padding.right) / step);
    // Also turns away NaN and infinity, for which the cast to int would be undefined.
    if (!(count > -1e6f && count < 1e6f))
        return 0;
    return static_cast<int>(count);
}

void FlexibleColumnsGridLayoutAdapter::Update()
{
    engine::GridLayoutGroup* g = Grid();
    if (g == nullptr)
        return;
    int count = CalcColumnsCount();
    // Clamped below first, then above, then raised to at least one column.
    if (count < MinColumnsCount)
        count = MinColumnsCount;
    else if (count > MaxColumnsCount)
        count = MaxColumnsCount;
    count = std::max(1, count);
    // The stored count starts at 0 and count is at least 1, so the first pass always writes the
    // constraint.
    if (engine::Mathf::Approximately(static_cast<float>(count), lastColumnsCount))
        return;
    lastColumnsCount = static_cast<float>(count);
    g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = count;
}

} // namespace korvet
