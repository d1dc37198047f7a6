#pragma once

// Point and ray queries against the enabled 2D colliders of active objects.
// Results name colliders by raw pointer: use them at once, never store them.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <limits>
#include <vector>

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

// A 3D ray meeting colliders in their planes (pointer routing through a camera).
struct RayHit3D {
    Collider2D* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;                    // along the ray
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Collider2D* OverlapPoint(const Vector2& point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Vector2& point, int layerMask = AllLayers);

    // The first collider met by the ray; a zero direction (or a collider holding the origin)
    // reports the collider that contains the origin, at distance 0.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                                float distance = Infinity, int layerMask = AllLayers);

    // Every collider whose plane the ray crosses inside the shape, nearest first.
    static std::vector<RayHit3D> GetRayIntersectionAll(const Vector3& origin, const Vector3& direction,
                                                       float distance = Infinity, int layerMask = AllLayers);

    // The live collider list (maintained by the colliders themselves).
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
};

}  // namespace engine
