/*
 * Tests rectangles for point containment, shared area and near equality.
 */
#include "engine/math/Rect.h"

#include <cmath>

namespace engine {

bool Rect::Contains(const Vector2& p) const
{
    // Sorting the edges makes a negative size work: x = 10 with width -4 covers 6 up to but not
    // including 10.
    const float x0 = std::fmin(x, x + width), x1 = std::fmax(x, x + width);
    const float y0 = std::fmin(y, y + height), y1 = std::fmax(y, y + height);
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

bool Rect::Overlaps(const Rect& o) const
{
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

bool operator==(const Rect& a, const Rect& b)
{
    constexpr float e = 1e-5f;
    return std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.width - b.width) < e &&
           std::fabs(a.height - b.height) < e;
}

} // namespace engine
