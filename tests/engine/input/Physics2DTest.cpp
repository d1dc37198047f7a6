/*
 * Checks point overlaps, 2D rays and 3D ray intersections of Physics2D against box and circle
 * colliders. Each test puts its colliders on new game objects, runs the static queries and
 * compares the returned collider by address. The colliders live in global engine state, so the
 * fixture resets the engine before and after a test; a leftover collider could otherwise turn up
 * in the next test's queries.
 */
#include "engine/input/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/Collider2D.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class Physics2DQueries : public ::testing::Test {
protected:
    void SetUp() override { engine::testing::ResetEngine(); }
    void TearDown() override { engine::testing::ResetEngine(); }

    // The angle is in degrees about Z. Callers keep the returned reference to change the collider
    // later and to compare it with a query's result.
    BoxCollider2D& Box(const char* name, Vector3 position, Vector2 size, float angle = 0.0f, Vector3 scale = {1, 1, 1}) {
        auto& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Quaternion::Euler(0, 0, angle));
        object.GetTransform().SetLocalScale(scale);
        auto& box = object.AddComponent<BoxCollider2D>();
        box.size = size;
        return box;
    }
};

TEST_F(Physics2DQueries, PointTestsFollowPositionRotationScaleAndOffset) {
    auto& plain = Box("plain", {0, 0, 0}, {2, 1});
    auto& turned = Box("turned", {10, 0, 0}, {2, 1}, 90.0f);
    auto& scaled = Box("scaled", {20, 0, 0}, {1, 1}, 0.0f, {4, 1, 1});
    auto& shifted = Box("shifted", {30, 0, 0}, {1, 1});
    shifted.offset = Vector2{2, 0};
    auto& circleObject = GameObject::Create("circle");
    circleObject.GetTransform().SetPosition(Vector3{40, 0, 0});
    auto& circle = circleObject.AddComponent<CircleCollider2D>();
    circle.radius = 1.0f;

    struct Probe {
        Vector2 point;
        Collider2D* expected;
    };
    // The points lie just inside or just outside each shape. The corner (1.0, 0.5) of the 2 x 1
    // box still counts as inside. Turned by 90 degrees, that box spans x 9.5 to 10.5, so 10.9
    // misses though it would hit unturned. (0.7, 0.7) is 0.99 from the circle's centre, (0.8, 0.8)
    // is 1.13.
    const Probe probes[] = {
        {{0.9f, 0.4f}, &plain},   {{1.0f, 0.5f}, &plain},  {{1.1f, 0.0f}, nullptr},
        {{10.4f, 0.9f}, &turned}, {{10.9f, 0.0f}, nullptr},
        {{21.9f, 0.0f}, &scaled}, {{22.1f, 0.0f}, nullptr},
        {{32.0f, 0.0f}, &shifted}, {{30.0f, 0.0f}, nullptr},
        {{40.7f, 0.7f}, &circle}, {{40.8f, 0.8f}, nullptr},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(::testing::Message() << "(" << probe.point.x << ", " << probe.point.y << ")");
        EXPECT_EQ(Physics2D::OverlapPoint(probe.point), probe.expected);
    }
}

TEST_F(Physics2DQueries, LayerMasksAndDisabledCollidersFilterResults) {
    auto& onDefault = Box("default", {0, 0, 0}, {2, 2});
    auto& onStack = Box("stack", {0, 0, 0}, {2, 2});
    onStack.GetGameObject().SetLayer(8);
    // Both boxes cover the origin, so the mask alone decides which one is returned.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 8), &onStack);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
    onDefault.SetEnabled(false);
    // The stack box still covers the point, but its layer 8 is not in this mask.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 0), nullptr);
    onStack.GetGameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(Physics2DQueries, RaycastFindsTheFirstColliderOnTheRay) {
    auto& near = Box("near", {3, 0, 0}, {2, 2});
    Box("far", {8, 0, 0}, {2, 2});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &near);
    // The near box spans x 2 to 4, so the ray enters it after 2 units.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.5f)) << "too short to reach";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1})) << "nothing above";
}

TEST_F(Physics2DQueries, ZeroDirectionRaycastReportsTheColliderHoldingTheOrigin) {
    auto& area = Box("pile", {5, 5, 0}, {1, 2});
    RaycastHit2D inside = Physics2D::Raycast({5.2f, 5.9f}, {0, 0}, 100.0f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider, &area);
    EXPECT_EQ(inside.distance, 0.0f);
    // The box spans x 4.5 to 5.5. With no direction the length of 100 extends nothing, so an
    // origin at x 6 misses.
    EXPECT_FALSE(Physics2D::Raycast({6.0f, 5.0f}, {0, 0}, 100.0f));
}

TEST_F(Physics2DQueries, ThreeDimensionalRaysMeetCollidersInTheirPlanesNearestFirst) {
    auto& back = Box("back", {0, 0, 0}, {2, 2});
    auto& front = Box("front", {0, 0, -5}, {2, 2});
    Box("aside", {9, 0, -7}, {2, 2});
    const auto hits = Physics2D::GetRayIntersectionAll({0.5f, 0.5f, -1000}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &front);
    // The distance runs from z -1000 to z -5. The back box was created first, so the order comes
    // from distance and not from creation.
    EXPECT_NEAR(hits[0].distance, 995.0f, 1e-3f);
    EXPECT_EQ(hits[1].collider, &back);
    EXPECT_TRUE(Physics2D::GetRayIntersectionAll({0.5f, 0.5f, -1000}, {1, 0, 0}).empty()) << "parallel to the planes";
}

}  // namespace
