#pragma once

// The layout protocol.
//
// - An `ILayoutElement` says how large it would like to be (minimum, preferred, flexible, per
//   axis). Several on one object combine: the highest priority that answers (a value >= 0) wins,
//   and among equal priorities the largest value.
// - An `ILayoutController` sets sizes and places: a group places its children, a self controller
//   (a fitter) sizes its own rectangle.
// - The rebuild pass (`LayoutRebuilder`) runs the widths first (inputs children first, then the
//   controllers parents first), then the heights, so a height may depend on a width.

#include "engine/core/Component.h"
#include "engine/ui/DrawState.h"
#include "engine/ui/LayoutMath.h"

namespace engine {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Controllers of their own rectangle run before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

// Overrides what an object offers to its layout group; -1 leaves a value to the other elements.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer, public IDrawStateSource {
public:
    bool ignoreLayout = false;              // the group leaves the object alone
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }
    void WriteDrawState(DrawStateWriter& out) const override;
};

// The combined sizes an object offers along `axis` (0 width, 1 height); preferred is at least min.
LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis);
// True when an enabled ignorer on the object asks to be left out of its parent's layout.
bool IgnoresLayout(const RectTransform& rect);

} // namespace engine
