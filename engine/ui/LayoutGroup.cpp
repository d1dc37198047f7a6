/*
 * Measures and places the children of rows, columns and grids, fits rectangles to their content,
 * and runs the rebuild that calls them in order. For each axis the rebuild first lets the enabled
 * elements work out their inputs, children before parents; the groups store theirs in totals. Then
 * controllers run from the root down, turning the children's sizes and the group's own size into
 * positions. Widths are finished before heights begin, and the steps below rely on that order.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- LayoutGroup ------------------------------------------------------------------------------------

void LayoutGroup::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(padding);
    out.Add(childAlignment);
}

void HorizontalOrVerticalLayoutGroup::WriteDrawState(DrawStateWriter& out) const
{
    LayoutGroup::WriteDrawState(out);
    out.Add(spacing);
    out.Add(childForceExpandWidth);
    out.Add(childForceExpandHeight);
    out.Add(childControlWidth);
    out.Add(childControlHeight);
}

void GridLayoutGroup::WriteDrawState(DrawStateWriter& out) const
{
    LayoutGroup::WriteDrawState(out);
    out.Add(cellSize);
    out.Add(spacing);
    out.Add(startCorner);
    out.Add(startAxis);
    out.Add(constraint);
    out.Add(constraintCount);
}

void ContentSizeFitter::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(horizontalFit);
    out.Add(verticalFit);
}

RectTransform* LayoutGroup::OwnRect() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

// Both the measuring and the placing use this list, so a child that is inactive or ignored takes
// no slot and no spacing.
std::vector<RectTransform*> LayoutGroup::RectChildren() const
{
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform().Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect == nullptr || !rect->GetGameObject().ActiveSelf() || IgnoresLayout(*rect))
            continue;
        children.push_back(rect);
    }
    return children;
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    // The value is read as a cell of a 3 by 3 table, row by row: 5 gives column 2 and row 1, so
    // 1.0 across and 0.5 down.
    const int index = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size)
{
    // Vertical positions are measured from the top edge, so they grow downwards and match
    // padding.top as the starting inset.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

// ---- Rows and columns ---------------------------------------------------------------------------------

std::vector<LayoutSizes> HorizontalOrVerticalLayoutGroup::ChildSizes(int axis,
                                                                     const std::vector<RectTransform*>& children) const
{
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (RectTransform* child : children) {
        LayoutSizes s;
        if (control) {
            s = GetLayoutSizes(*child, axis);
        } else {
            const float own = axis == 0 ? child->Size().x : child->Size().y;
            s = LayoutSizes{own, own, 0.0f};
        }
        // Raises the share to at least 1: a child with 0 joins in taking spare room, one with 3
        // keeps its 3.
        if (expand)
            s.flexible = std::max(s.flexible, 1.0f);
        sizes.push_back(s);
    }
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis)
{
    const auto children = RectChildren();
    const auto sizes = ChildSizes(axis, children);
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True for the axis the children are lined up on: horizontal in a row, vertical in a column.
    // On the other axis the children do not add up, and spacing plays no part.
    const bool along = isVertical == (axis == 1);
    totals[axis] = along ? CombineAlong(sizes, pad, spacing) : CombineAcross(sizes, pad);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis)
{
    RectTransform* own = OwnRect();
    if (own == nullptr)
        return;
    const auto children = RectChildren();
    const auto sizes = ChildSizes(axis, children);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    AxisLayout layout;
    // By now the parent's controllers have set this size, since the rebuild runs controllers from
    // the root down.
    layout.size = axis == 0 ? own->Size().x : own->Size().y;
    layout.paddingStart = axis == 0 ? padding.left : padding.top;
    layout.paddingEnd = axis == 0 ? padding.right : padding.bottom;
    layout.spacing = spacing;
    layout.alignment = AlignmentOnAxis(axis);
    const bool along = isVertical == (axis == 1);
    const auto slots = along ? PlaceAlong(sizes, layout) : PlaceAcross(sizes, layout);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        if (control) {
            SetChildAlongAxis(child, axis, slots[i].position, slots[i].size);
        } else {
            const float ownSize = axis == 0 ? child.Size().x : child.Size().y;
            // An uncontrolled child keeps its size and is aligned in its slot: 40 wide in a slot
            // of 100 at alignment 0.5 is moved 30.
            const float offsetInCell = (slots[i].size - ownSize) * layout.alignment;
            SetChildAlongAxis(child, axis, slots[i].position + offsetInCell, ownSize);
        }
    }
}

// ---- Grid ---------------------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    const int n = static_cast<int>(RectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = Count();
    } else if (constraint == Constraint::FixedRowCount) {
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        minColumns = preferredColumns = (n + Count() - 1) / Count();
    } else {
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    // Each column brings a gap, and the last one is taken off again. Three columns of 100 with
    // spacing 10 and padding 20 in all need 20 + 330 - 10 = 340.
    totals[0].min = padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
    totals[0].preferred = padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
    totals[0].preferred = std::max(totals[0].min, totals[0].preferred);
    totals[0].flexible = 0.0f;
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int n = static_cast<int>(RectChildren().size());
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = (n + Count() - 1) / Count();
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = Count();
    } else {
        // The width pass has already settled the grid's width, so the rows can be derived from the
        // columns that fit in it.
        const RectTransform* own = OwnRect();
        const float width = own ? own->Size().x : 0.0f;
        const int columns = CellsThatFit(width - padding.Horizontal(), cellSize.x, spacing.x);
        minRows = (n + columns - 1) / columns;
    }
    const float space = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    totals[1] = LayoutSizes{space, space, 0.0f};
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const
{
    const int n = static_cast<int>(RectChildren().size());
    const RectTransform* own = OwnRect();
    const Vector2 size = own ? own->Size() : Vector2{};
    columns = 1;
    rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = Count();
        if (n > columns)
            rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = Count();
        if (n > rows)
            columns = (n + rows - 1) / rows;
    } else {
        columns = CellsThatFit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
        rows = CellsThatFit(size.y - padding.Vertical(), cellSize.y, spacing.y);
    }
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    RectTransform* own = OwnRect();
    if (own == nullptr)
        return;
    const auto children = RectChildren();
    const int n = static_cast<int>(children.size());
    // Beyond saving work, this keeps the clamps below valid: their upper bound comes from n, and
    // std::clamp needs it to be at least 1.
    if (n == 0)
        return;
    int columns = 1;
    int rows = 1;
    CellCounts(columns, rows);
    int cellsPerMainAxis = 1;
    int actualColumns = 1;
    int actualRows = 1;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = columns;
        // Only columns really filled count for alignment: 2 children in a grid of 4 columns give
        // 2, so the pair is aligned as a block. Wrapping still uses cellsPerMainAxis, the full 4.
        actualColumns = std::clamp(columns, 1, n);
        actualRows = std::clamp(rows, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
    } else {
        cellsPerMainAxis = rows;
        actualRows = std::clamp(rows, 1, n);
        actualColumns = std::clamp(columns, 1, (n + cellsPerMainAxis - 1) / cellsPerMainAxis);
    }
    const float cell = axis == 0 ? cellSize.x : cellSize.y;
    const float gap = axis == 0 ? spacing.x : spacing.y;
    const int count = axis == 0 ? actualColumns : actualRows;
    const float required = static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    const float available = (axis == 0 ? own->Size().x - padding.Horizontal() : own->Size().y - padding.Vertical());
    // With 400 available, three cells of 100 and gaps of 10 require 320; at alignment 0.5 half of
    // the spare 80 moves the first cell 40 in from the padding.
    const float start = (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
    const int corner = static_cast<int>(startCorner);
    // Corner values 1 and 3 count columns from the far side, 2 and 3 count rows from it.
    const bool fromEnd = axis == 0 ? corner % 2 == 1 : corner / 2 == 1;

    for (int i = 0; i < n; ++i) {
        int column = 0;
        int row = 0;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per line, child 5 gets column 2 and row 1 here, and column 1 and row 2
            // in the other branch.
            column = i % cellsPerMainAxis;
            row = i / cellsPerMainAxis;
        } else {
            column = i / cellsPerMainAxis;
            row = i % cellsPerMainAxis;
        }
        int index = axis == 0 ? column : row;
        if (fromEnd)
            index = count - 1 - index;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], axis, start + (cell + gap) * static_cast<float>(index), cell);
    }
}

// ---- Fitter -------------------------------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis)
{
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (mode == FitMode::Unconstrained || rect == nullptr)
        return;
    const LayoutSizes sizes = GetLayoutSizes(*rect, axis);
    const float size = mode == FitMode::MinSize ? sizes.min : sizes.preferred;
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---- Rebuild ------------------------------------------------------------------------------------------

namespace {

// An inactive object ends the walk there, so its whole subtree is left out. Parents go in before
// their children, and RunAxis relies on this.
void CollectActive(RectTransform& rect, std::vector<RectTransform*>& out)
{
    if (!rect.GetGameObject().ActiveSelf())
        return;
    out.push_back(&rect);
    for (Transform* child : rect.Children()) {
        if (auto* r = dynamic_cast<RectTransform*>(child))
            CollectActive(*r, out);
    }
}

template <class T>
std::vector<T*> EnabledOf(const RectTransform& rect)
{
    std::vector<T*> found;
    for (const auto& c : rect.GetGameObject().Components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsEnabled())
            found.push_back(t);
    }
    return found;
}

void RunAxis(const std::vector<RectTransform*>& preorder, int axis)
{
    // Reversed, the list gives children before parents, so a group measures children whose own
    // inputs are ready.
    for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) {
        for (ILayoutElement* e : EnabledOf<ILayoutElement>(**it)) {
            if (axis == 0)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
    }
    for (RectTransform* rect : preorder) {
        const auto controllers = EnabledOf<ILayoutController>(*rect);
        // Fitters go first, so that a group on the same object then places its children within the
        // fitted size.
        for (int pass = 0; pass < 2; ++pass) {
            for (ILayoutController* c : controllers) {
                const bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
                if (self != (pass == 0))
                    continue;
                if (axis == 0)
                    c->SetLayoutHorizontal();
                else
                    c->SetLayoutVertical();
            }
        }
    }
}

} // namespace

// The list is gathered once and holds plain pointers, so no layout callback may destroy an object
// in it before both axes are done.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    std::vector<RectTransform*> preorder;
    CollectActive(root, preorder);
    RunAxis(preorder, 0);
    RunAxis(preorder, 1);
}

} // namespace engine
