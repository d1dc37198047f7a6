/*
 * Answers 2D point and ray queries by scanning one shared list of registered colliders. Each query
 * filters the list by active state and layer mask, then leaves the shape test to the collider. The
 * list holds raw pointers, so a collider has to be unregistered before it is destroyed.
 */
#include "engine/input/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Collider2D*>& Registry() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

bool Selected(const Collider2D* collider, int layerMask) {
    if (!collider->IsActiveAndEnabled()) {
        return false;
    }
    const int layer = collider->Layer();
    // The range test comes first because shifting by a negative or too large count is undefined.
    // Layer 5 gives 1 << 5 = 32, so mask 33 selects layers 0 and 5.
    return layer >= 0 && layer <= 31 && (layerMask & (1 << layer)) != 0;
}

}  // namespace

void Physics2D::Register(Collider2D* collider) {
    auto& colliders = Registry();
    // Registering twice keeps a single entry, so no collider is reported twice by one query.
    if (std::find(colliders.begin(), colliders.end(), collider) == colliders.end()) {
        colliders.push_back(collider);
    }
}

void Physics2D::Unregister(Collider2D* collider) {
    auto& colliders = Registry();
    colliders.erase(std::remove(colliders.begin(), colliders.end(), collider), colliders.end());
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
    // Overlapping colliders are resolved by registration order, not by depth.
    for (Collider2D* collider : Registry()) {
        if (Selected(collider, layerMask) && collider->OverlapPoint(point)) {
            return collider;
        }
    }
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point, int layerMask) {
    std::vector<Collider2D*> found;
    for (Collider2D* collider : Registry()) {
        if (Selected(collider, layerMask) && collider->OverlapPoint(point)) {
            found.push_back(collider);
        }
    }
    return found;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask) {
    RaycastHit2D best;
    const Vector2 unit = direction.Normalized();
    if (unit.SqrMagnitude() == 0.0f) {
        if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
            best.collider = inside;
            best.point = origin;
        }
        return best;
    }
    float nearest = distance;
    for (Collider2D* collider : Registry()) {
        if (!Selected(collider, layerMask)) {
            continue;
        }
        // Passing the nearest hit so far as the limit narrows the search. After a hit at 4, one at
        // 6 cannot replace it, and an equal distance keeps the earlier registered collider.
        const float t = collider->RaycastDistance(origin, unit, nearest);
        if (t >= 0.0f && (best.collider == nullptr || t < best.distance)) {
            best.collider = collider;
            best.distance = t;
            best.point = origin + unit * t;
            nearest = t;
        }
    }
    return best;
}

std::vector<RayHit3D> Physics2D::GetRayIntersectionAll(const Vector3& origin, const Vector3& direction, float distance,
                                                       int layerMask) {
    std::vector<RayHit3D> hits;
    const Vector3 unit = direction.Normalized();
    if (std::fabs(unit.z) < 1e-6f) {
        return hits;                                     // parallel to every collider plane
    }
    for (Collider2D* collider : Registry()) {
        if (!Selected(collider, layerMask)) {
            continue;
        }
        const float planeZ = collider->GetTransform().Position().z;
        // Solves origin.z + unit.z * t = planeZ. With origin z -8, unit z 0.8 and plane z 0, t is
        // 10; a negative t means the plane lies behind the origin.
        const float t = (planeZ - origin.z) / unit.z;
        if (t < 0.0f || t > distance) {
            continue;
        }
        const Vector3 point = origin + unit * t;
        if (collider->OverlapPoint(Vector2{point.x, point.y})) {
            hits.push_back(RayHit3D{collider, point, t});
        }
    }
    // Stable, so hits at equal distance stay in registration order.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit3D& a, const RayHit3D& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
