/*
 * Checks that an orthographic Camera converts between world, screen and viewport coordinates in
 * both directions, that its screen rays agree with those conversions, and that Camera::Main picks
 * the right camera. One table of matching world and screen points drives three parameterized
 * tests, so each row is tried by all of them. The camera and the screen size are global engine
 * state, which the fixture resets before placing a camera for the row.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::Vector3;

// A 1280 x 800 screen seen by a camera of orthographic size 5 shows 16 x 10 world units: 80 pixels
// per unit.
struct ConversionCase {
    const char* name;
    Vector3 cameraPosition;
    float cameraYaw;           // degrees about Y
    // Half the visible height in world units, so pixels per unit are 800 / (2 * size).
    float size;
    Vector3 world;
    // x and y are pixels from the bottom left; z is the distance from the camera along its view,
    // in world units.
    Vector3 screen;
};

class CameraConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    void SetUp() override {
        engine::testing::ResetEngine();
        // The expected values need the default size of 1280 x 800.
        engine::Screen::ResetForTests();
        auto& object = engine::GameObject::Create("Main Camera");
        object.GetTransform().SetPosition(GetParam().cameraPosition);
        object.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, GetParam().cameraYaw, 0.0f));
        camera = &object.AddComponent<Camera>();
        camera->orthographicSize = GetParam().size;
    }
    void TearDown() override { engine::testing::ResetEngine(); }

    Camera* camera = nullptr;
};

// A hundredth of a pixel or world unit: rotations built from angles are not exact.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.z, expected.z, 1e-2f);
}

TEST_P(CameraConversion, WorldToScreenAndBack) {
    const ConversionCase& c = GetParam();
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    // The distance in z is needed for the way back, since x and y alone fit every point along the
    // view.
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
}

TEST_P(CameraConversion, ViewportIsTheScreenDividedBySize) {
    const ConversionCase& c = GetParam();
    const Vector3 viewport = camera->WorldToViewportPoint(c.world);
    // Only x and y become fractions of the screen; z stays a distance.
    ExpectNear(viewport, Vector3{c.screen.x / 1280.0f, c.screen.y / 800.0f, c.screen.z});
    ExpectNear(camera->ViewportToWorldPoint(viewport), c.world);
}

TEST_P(CameraConversion, ScreenRayStartsOnTheNearPlaneAndRunsAlongTheView) {
    const ConversionCase& c = GetParam();
    // z is passed as 0 because the ray starts on the near plane in any case. That is also why the
    // near distance is taken off screen.z when walking the ray below.
    const engine::Ray ray = camera->ScreenPointToRay(Vector3{c.screen.x, c.screen.y, 0.0f});
    const Vector3 forward = engine::Quaternion::Euler(0.0f, c.cameraYaw, 0.0f) * Vector3::Forward();
    ExpectNear(ray.direction, forward);
    // Walking the ray to the point's distance lands on the point.
    ExpectNear(ray.GetPoint(c.screen.z - camera->nearClipPlane), c.world);
}

// At size 2.5 a unit takes 800 / 5 = 160 pixels, so (2, -1.25) lands at 640 + 320 = 960 and 400 -
// 200 = 200. A camera turned by 180 degrees has world +X on its left, so x 1 lands at 640 - 80 =
// 560.
INSTANTIATE_TEST_SUITE_P(
    Orthographic, CameraConversion,
    ::testing::Values(
        ConversionCase{"Centre", {0, 0, -1000}, 0, 5, {0, 0, 0}, {640, 400, 1000}},
        ConversionCase{"TopRightCorner", {0, 0, -1000}, 0, 5, {8, 5, 0}, {1280, 800, 1000}},
        ConversionCase{"BottomLeftBehindTheTable", {0, 0, -1000}, 0, 5, {-8, -5, 10}, {0, 0, 1010}},
        ConversionCase{"ShiftedCamera", {1, 0.525f, -1000}, 0, 4.444f, {1, 0.525f, -1}, {640, 400, 999}},
        ConversionCase{"SmallerSizeZoomsIn", {0, 0, -1000}, 0, 2.5f, {2, -1.25f, 0}, {960, 200, 1000}},
        ConversionCase{"TurnedAroundMirrorsX", {0, 0, 1000}, 180, 5, {1, 0, 0}, {560, 400, 1000}}),
    [](const auto& info) { return std::string(info.param.name); });

// Has no fixture, so it resets the engine itself at the start and at the end.
TEST(CameraMain, IsTheFirstEnabledMainCamera) {
    engine::testing::ResetEngine();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& overlay = engine::GameObject::Create("Overlay").AddComponent<Camera>();
    // The overlay camera comes first in creation order, so passing over it shows that the flag
    // counts and not just the order. The other two are main cameras by default.
    overlay.isMain = false;
    auto& first = engine::GameObject::Create("First").AddComponent<Camera>();
    auto& second = engine::GameObject::Create("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    // The choice follows the enabled state at the time of the call: with the first camera off, the
    // next main one takes over.
    EXPECT_EQ(Camera::Main(), &second);
    engine::testing::ResetEngine();
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
