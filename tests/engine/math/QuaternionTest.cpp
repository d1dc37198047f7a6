/*
 * Checks the rotation conventions of Quaternion: angles in degrees, the direction of turn about
 * each axis, the order in which Euler angles combine, and the way back to angles. Inversion,
 * interpolation and the zero axis are covered at the end.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Quaternion, RotatesVectorsAboutTheAxes)
{
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},   // yaw
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // pitch
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},  // a card turned over
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        EXPECT_EQ(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw)
{
    // In a product the rightmost rotation acts first, so this rolls by 10 about Z, pitches by 20
    // about X and then yaws by 30 about Y. Euler takes the same angles in x, y, z order.
    const Quaternion composed = Quaternion::AngleAxis(30, Vector3::Up()) * Quaternion::AngleAxis(20, Vector3::Right()) *
                                Quaternion::AngleAxis(10, Vector3::Forward());
    EXPECT_EQ(Quaternion::Euler(20, 30, 10), composed);
}

TEST(Quaternion, EulerAnglesReadBackWhatWasSet)
{
    for (const Vector3& e : {Vector3(20, 30, 10), Vector3(0, 180, 0), Vector3(350, 45, 270), Vector3(0, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        // Compares rotations and not angles, because different angles can describe the same turn:
        // (0, 180, 0) equals (180, 0, 180), and 350 equals -10.
        EXPECT_EQ(Quaternion::Euler(Quaternion::Euler(e).EulerAngles()), Quaternion::Euler(e));
    }
    const Vector3 back = Quaternion::Euler(20, 30, 10).EulerAngles();
    EXPECT_NEAR(back.x, 20, 1e-3);
    EXPECT_NEAR(back.y, 30, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-3);
}

TEST(Quaternion, InverseUndoesAndSlerpInterpolates)
{
    const Quaternion q = Quaternion::Euler(10, 70, -30);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_EQ(half, Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3);
    // A zero axis has no direction to turn about, so the result is no rotation.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}
