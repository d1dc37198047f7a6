#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner, width and height extend from it.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) { return {xMin, yMin, xMax - xMin, yMax - yMin}; }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    bool Contains(const Vector2& point) const;    // min edges inclusive, max edges exclusive
    bool Overlaps(const Rect& other) const;       // shares some area
};

bool operator==(const Rect& a, const Rect& b);    // approximate
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

} // namespace engine
