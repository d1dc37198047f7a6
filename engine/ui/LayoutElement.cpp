/*
 * Combines what the components of one object ask for into a single set of sizes per axis.
 * GetLayoutSizes runs Property once for each of minimum, preferred and flexible, so each value may
 * come from a different component.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void LayoutElement::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(ignoreLayout);
    out.Add(minWidth);
    out.Add(minHeight);
    out.Add(preferredWidth);
    out.Add(preferredHeight);
    out.Add(flexibleWidth);
    out.Add(flexibleHeight);
    out.Add(layoutPriority);
}
namespace {

// With preferred widths 80 at priority 0 and 50 at priority 1, the result is 50; if the second
// were -1, it would be passed over and 80 would win. With no answer the result is 0.
float Property(const RectTransform& rect, float (ILayoutElement::*getter)() const)
{
    float value = 0.0f;
    int bestPriority = -1000000;
    for (const auto& c : rect.GetGameObject().Components()) {
        auto* element = dynamic_cast<ILayoutElement*>(c.get());
        if (element == nullptr || !c->IsEnabled())
            continue;
        const float v = (element->*getter)();
        if (v < 0.0f)
            continue;
        const int priority = element->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            value = v;
        } else if (priority == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis)
{
    LayoutSizes sizes;
    if (axis == 0) {
        sizes.min = Property(rect, &ILayoutElement::MinWidth);
        sizes.preferred = Property(rect, &ILayoutElement::PreferredWidth);
        sizes.flexible = Property(rect, &ILayoutElement::FlexibleWidth);
    } else {
        sizes.min = Property(rect, &ILayoutElement::MinHeight);
        sizes.preferred = Property(rect, &ILayoutElement::PreferredHeight);
        sizes.flexible = Property(rect, &ILayoutElement::FlexibleHeight);
    }
    // Minimum and preferred may come from different components, so a minimum of 60 lifts a
    // preferred 40 to 60.
    sizes.preferred = std::max(sizes.min, sizes.preferred);
    return sizes;
}

bool IgnoresLayout(const RectTransform& rect)
{
    for (const auto& c : rect.GetGameObject().Components()) {
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(c.get());
        if (ignorer != nullptr && c->IsEnabled() && ignorer->IgnoreLayout())
            return true;
    }
    return false;
}

} // namespace engine
