#pragma once

// The arithmetic of the layout groups, free of objects so it can be checked case by case.
//
// Sizes along one axis: every child offers a minimum, a preferred and a flexible size. A row (or
// column) first shrinks its children from preferred toward minimum when space is short, and hands
// surplus space to the flexible children in proportion to their flexibility; without flexible
// children the block of children is placed by the alignment. Positions are measured from the
// container's start edge: the left edge for x, the top edge (downward) for y.

#include <vector>

namespace engine {

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

struct LayoutSlot {
    float position = 0.0f;                  // of the child's start edge, from the container's
    float size = 0.0f;                      // the size the child takes (or its cell when not controlled)
};

// What a row of children asks of its container along the row (children side by side) ...
LayoutSizes CombineAlong(const std::vector<LayoutSizes>& children, float padding, float spacing);
// ... and across it (the largest child).
LayoutSizes CombineAcross(const std::vector<LayoutSizes>& children, float padding);

struct AxisLayout {
    float size = 0.0f;                      // container size along the axis
    float paddingStart = 0.0f;              // left or top
    float paddingEnd = 0.0f;                // right or bottom
    float spacing = 0.0f;
    float alignment = 0.0f;                 // 0 start, 0.5 centre, 1 end
};

// Children side by side along the axis. `sizes` must already hold each child's own size as
// min = preferred (flexible 0) when the group does not control it, and flexible raised to 1 when
// it forces expansion.
std::vector<LayoutSlot> PlaceAlong(const std::vector<LayoutSizes>& sizes, const AxisLayout& axis);
// Each child alone across the axis: as large as the space allows between its minimum and (with
// flexibility) the whole space or (without) its preferred size.
std::vector<LayoutSlot> PlaceAcross(const std::vector<LayoutSizes>& sizes, const AxisLayout& axis);

// The number of cells of `cell` size with `spacing` between them that fit in `space`; at least 1.
// A cell of no size (cell + spacing <= 0) counts as one cell rather than dividing by zero.
int CellsThatFit(float space, float cell, float spacing);

} // namespace engine
