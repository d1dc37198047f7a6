/*
 * Answers point and ray queries for box and circle colliders by moving the query into the
 * collider's local space. PlaneOf reduces the transform to a 2D affine map, the base class inverts
 * it and subtracts the offset, and the shape's ContainsLocal or RayLocal then works around a
 * centre at zero. Ray results are the distance parameter, 0 when the ray starts inside and -1 for
 * a miss. Colliders are registered with Physics2D only while enabled.
 */
#include "engine/input/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kSingular = 1e-8f;

// The collider's plane as a 2D affine map: world = origin + ax * local.x + ay * local.y.
struct Plane2D {
    Vector2 origin;
    Vector2 ax;
    Vector2 ay;

    float Determinant() const { return ax.x * ay.y - ax.y * ay.x; }

    // Local coordinates of a world point; false when the plane is seen edge-on.
    bool ToLocal(const Vector2& world, Vector2& local) const {
        const float det = Determinant();
        if (std::fabs(det) < kSingular) {
            return false;
        }
        const Vector2 d = world - origin;
        // Cramer's rule. With origin (10, 0), axes (2, 0) and (0, 2) and world point (14, 2), d is
        // (4, 2), det is 4 and the result is (2, 1).
        local = Vector2{(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
        return true;
    }
    bool DirectionToLocal(const Vector2& world, Vector2& local) const {
        const float det = Determinant();
        if (std::fabs(det) < kSingular) {
            return false;
        }
        // The origin is not subtracted, since a direction has no position. The result is not
        // normalised either, which RaycastDistance relies on.
        local = Vector2{(world.x * ay.y - world.y * ay.x) / det, (ax.x * world.y - ax.y * world.x) / det};
        return true;
    }
};

// Maps the local origin and both unit points and drops z, so the axes carry rotation and scale as
// seen along z.
Plane2D PlaneOf(const Transform& t) {
    const Vector3 o = t.TransformPoint(Vector3{0.0f, 0.0f, 0.0f});
    const Vector3 x = t.TransformPoint(Vector3{1.0f, 0.0f, 0.0f});
    const Vector3 y = t.TransformPoint(Vector3{0.0f, 1.0f, 0.0f});
    return Plane2D{Vector2{o.x, o.y}, Vector2{x.x - o.x, x.y - o.y}, Vector2{y.x - o.x, y.y - o.y}};
}

}  // namespace

// Unregister can run several times for one collider, through disabling, destroying and this
// destructor, so it has to accept one already removed.
Collider2D::~Collider2D() { Physics2D::Unregister(this); }

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }
void Collider2D::OnDestroy() { Physics2D::Unregister(this); }

int Collider2D::Layer() const { return GetGameObject().GetLayer(); }

bool Collider2D::OverlapPoint(const Vector2& worldPoint) const {
    Vector2 local;
    if (!PlaneOf(GetTransform()).ToLocal(worldPoint, local)) {
        return false;
    }
    return ContainsLocal(local - offset);
}

float Collider2D::RaycastDistance(const Vector2& origin, const Vector2& direction, float maxDistance) const {
    const Plane2D plane = PlaneOf(GetTransform());
    Vector2 localOrigin;
    Vector2 localDirection;
    if (!plane.ToLocal(origin, localOrigin) || !plane.DirectionToLocal(direction, localDirection)) {
        return -1.0f;
    }
    // The local ray keeps the world parameter: a point at t in local space is the point at t in
    // the world, so distances need no rescaling for a unit world direction.
    return RayLocal(localOrigin - offset, localDirection, maxDistance);
}

// ---- Box ----------------------------------------------------------------------------------------

bool BoxCollider2D::ContainsLocal(const Vector2& p) const {
    // A negative size describes the same box as a positive one.
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    return p.x >= -hx && p.x <= hx && p.y >= -hy && p.y <= hy;
}

// Narrows the interval [tMin, tMax] to the part of the ray between both pairs of sides. From (-3,
// 0) along (1, 0) with half size 1, x gives 2 to 4, y is parallel and inside, and the result is 2.
float BoxCollider2D::RayLocal(const Vector2& origin, const Vector2& direction, float maxT) const {
    if (ContainsLocal(origin)) {
        return 0.0f;
    }
    const float half[2] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    const float o[2] = {origin.x, origin.y};
    const float d[2] = {direction.x, direction.y};
    float tMin = 0.0f;
    float tMax = maxT;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < kSingular) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) {
                return -1.0f;
            }
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        // A negative direction meets the far side first in this order.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) {
            return -1.0f;
        }
    }
    return tMin;
}

// ---- Circle -------------------------------------------------------------------------------------

bool CircleCollider2D::ContainsLocal(const Vector2& p) const { return p.SqrMagnitude() <= radius * radius; }

// Solves |origin + t * direction| = radius. From (-3, 0) along (1, 0) with radius 1: a = 1, b =
// -6, c = 8, disc = 4, so t = 2.
float CircleCollider2D::RayLocal(const Vector2& origin, const Vector2& direction, float maxT) const {
    if (ContainsLocal(origin)) {
        return 0.0f;
    }
    const float a = direction.SqrMagnitude();
    if (a < kSingular) {
        return -1.0f;
    }
    const float b = 2.0f * Vector2::Dot(origin, direction);
    const float c = origin.SqrMagnitude() - radius * radius;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) {
        return -1.0f;
    }
    // The smaller root is the entry point. The start is known to be outside, so a negative value
    // means the circle lies behind it.
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    return t >= 0.0f && t <= maxT ? t : -1.0f;
}

}  // namespace engine
