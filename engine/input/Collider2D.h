#pragma once

// 2D colliders for pointer routing and point queries. A collider lies in its object's XY plane at
// the object's world z; its shape follows the object's position, rotation about Z and scale.
// Its layer is its object's layer (0..31); layer masks select colliders by `1 << layer`.
// Enabled colliders on active objects take part; others are invisible to every query.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // True when the world point lies inside (edges included).
    bool OverlapPoint(const Vector2& worldPoint) const;
    // Entry distance of the 2D ray into the shape, 0 when the origin is inside; negative: missed.
    float RaycastDistance(const Vector2& origin, const Vector2& direction, float maxDistance) const;

    int Layer() const;                         // the object's layer

    Vector2 offset;                            // shape centre in local units

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Shape tests in the collider's local space (offset already removed).
    virtual bool ContainsLocal(const Vector2& p) const = 0;
    virtual float RayLocal(const Vector2& origin, const Vector2& direction, float maxT) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};                  // local units

protected:
    bool ContainsLocal(const Vector2& p) const override;
    float RayLocal(const Vector2& origin, const Vector2& direction, float maxT) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;                       // local units (scaled by the larger of x and y)

protected:
    bool ContainsLocal(const Vector2& p) const override;
    float RayLocal(const Vector2& origin, const Vector2& direction, float maxT) const override;
};

}  // namespace engine
