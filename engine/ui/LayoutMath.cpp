/*
 * Turns the children's sizes along one axis into what a container asks for, and then into slots.
 * PlaceAlong calls CombineAlong on the same sizes, so it shares out space by the totals those sums
 * give, while PlaceAcross treats each child by itself. Nothing is kept between calls, and slots
 * come back in the order of the sizes.
 */
#include "engine/ui/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

LayoutSizes CombineAlong(const std::vector<LayoutSizes>& children, float padding, float spacing)
{
    LayoutSizes total{padding, padding, 0.0f};
    for (const auto& c : children) {
        total.min += c.min + spacing;
        total.preferred += c.preferred + spacing;
        total.flexible += c.flexible;
    }
    // There is one gap fewer than children, so the last spacing is taken back: minimums 10 and 20
    // with padding 4 and spacing 5 give 39. Without children the padding alone remains.
    if (!children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

LayoutSizes CombineAcross(const std::vector<LayoutSizes>& children, float padding)
{
    LayoutSizes total{padding, padding, 0.0f};
    for (const auto& c : children) {
        total.min = std::max(total.min, c.min + padding);
        total.preferred = std::max(total.preferred, c.preferred + padding);
        total.flexible = std::max(total.flexible, c.flexible);
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

std::vector<LayoutSlot> PlaceAlong(const std::vector<LayoutSizes>& sizes, const AxisLayout& axis)
{
    const float padding = axis.paddingStart + axis.paddingEnd;
    const LayoutSizes total = CombineAlong(sizes, padding, axis.spacing);
    float pos = axis.paddingStart;
    float perFlexible = 0.0f;
    const float surplus = axis.size - total.preferred;
    if (surplus > 0.0f) {
        if (total.flexible == 0.0f)
            pos = axis.paddingStart + surplus * axis.alignment;
        else
            perFlexible = surplus / total.flexible;
    }
    float shrink = 0.0f;                    // 0: every child at its minimum, 1: at its preferred
    // Equal totals would divide by zero. Two children of minimum 50 and preferred 100, spacing 10,
    // in 160: (160 - 110) / (210 - 110) = 0.5, so each takes 75.
    if (total.min != total.preferred)
        shrink = std::clamp((axis.size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);

    std::vector<LayoutSlot> slots;
    slots.reserve(sizes.size());
    for (const auto& c : sizes) {
        const float size = c.min + (c.preferred - c.min) * shrink + c.flexible * perFlexible;
        slots.push_back({pos, size});
        pos += size + axis.spacing;
    }
    return slots;
}

std::vector<LayoutSlot> PlaceAcross(const std::vector<LayoutSizes>& sizes, const AxisLayout& axis)
{
    const float inner = axis.size - axis.paddingStart - axis.paddingEnd;
    std::vector<LayoutSlot> slots;
    slots.reserve(sizes.size());
    for (const auto& c : sizes) {
        const float upper = c.flexible > 0.0f ? axis.size : c.preferred;
        const float size = std::max(c.min, std::min(inner, upper));
        // Negative when a minimum exceeds the inner space; a centred child then overhangs both
        // sides equally.
        const float surplus = inner - size;
        slots.push_back({axis.paddingStart + surplus * axis.alignment, size});
    }
    return slots;
}

int CellsThatFit(float space, float cell, float spacing)
{
    const float step = cell + spacing;
    if (!(step > 0.0f))
        return 1;
    // The last cell needs no spacing after it, hence the added one: 320 with cells of 100 and
    // spacing 10 gives 330 / 110 = 3. The 0.001 absorbs rounding at an exact fit.
    const float count = std::floor((space + spacing + 0.001f) / step);
    if (!(count >= 1.0f))
        return 1;
    // Capped before the cast, as converting a float beyond int's range is undefined.
    return count > 1e6f ? 1000000 : static_cast<int>(count);
}

} // namespace engine
