#pragma once

// Layout groups: components that place their object's children. Children taking part are the
// active children with a rectangle transform that do not ignore layout, in sibling order.
// A group is itself a layout element: it offers what its children need plus its padding.

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace engine {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController, public IDrawStateSource {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinWidth() const override { return totals[0].min; }
    float PreferredWidth() const override { return totals[0].preferred; }
    float FlexibleWidth() const override { return totals[0].flexible; }
    float MinHeight() const override { return totals[1].min; }
    float PreferredHeight() const override { return totals[1].preferred; }
    float FlexibleHeight() const override { return totals[1].flexible; }
    // The padding and alignment; each kind of group adds its own fields.
    void WriteDrawState(DrawStateWriter& out) const override;

protected:
    std::vector<RectTransform*> RectChildren() const;
    RectTransform* OwnRect() const;
    // 0 start .. 1 end of the alignment along an axis (x: left to right, y: top to bottom).
    float AlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left edges on `axis` and places it `position` from the edge,
    // `size` long.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

    LayoutSizes totals[2];
};

// Children in one row (horizontal) or one column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;      // share surplus width among all children
    bool childForceExpandHeight = true;
    bool childControlWidth = false;         // set the children's widths (else keep their own)
    bool childControlHeight = false;

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
    void WriteDrawState(DrawStateWriter& out) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}

private:
    std::vector<LayoutSizes> ChildSizes(int axis, const std::vector<RectTransform*>& children) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    bool isVertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in a grid of equal cells, filled along the start axis from the start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;                // columns or rows of a fixed constraint; at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    void WriteDrawState(DrawStateWriter& out) const override;

    // Columns and rows the children take in the current rectangle.
    void CellCounts(int& columns, int& rows) const;

private:
    void SetCellsAlongAxis(int axis);
    int Count() const { return constraintCount < 1 ? 1 : constraintCount; }
};

// Sizes its own rectangle to what the object's layout elements (a group, a label) ask for.
class ContentSizeFitter : public Component, public ILayoutSelfController, public IDrawStateSource {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void WriteDrawState(DrawStateWriter& out) const override;

private:
    void Fit(int axis);
};

// Lays out a hierarchy now: widths (inputs children first, controllers parents first), then
// heights. The interface runs it over every canvas before drawing and before hit tests.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace engine
