/*
 * Checks vector edge cases and conventions: normalizing zero must not divide by zero, Right cross
 * Up gives Forward, and Lerp stops at its end value.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Vector, NormalizingZeroGivesZero)
{
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2{}.Normalized(), Vector2{});
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).Normalized().Magnitude(), 1.0f);
}

TEST(Vector, CrossFollowsTheAxes)
{
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), Vector3(10, 20, 30));   // clamped
    EXPECT_EQ(Vector3(Vector2{1, 2}), Vector3(1, 2, 0));
}
