/*
 * Checks Matrix4x4 composition, inversion and orthographic projection by sending known points
 * through the matrices.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates)
{
    const Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0).
    // MultiplyVector below leaves out the move.
    EXPECT_EQ(m.MultiplyPoint({1, 0, 0}), Vector3(10, 2, 0));
    EXPECT_EQ(m.MultiplyVector({1, 0, 0}), Vector3(0, 2, 0));
    EXPECT_EQ(m, Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)) * Matrix4x4::Scale({2, 2, 2}));
}

TEST(Matrix4x4, InverseUndoesAndASingularMatrixHasNone)
{
    const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(15, 40, 70), {0.5f, 2, 3});
    const auto inverse = m.Inverse();
    ASSERT_TRUE(inverse.has_value());
    EXPECT_EQ(*inverse * m, Matrix4x4::Identity());
    EXPECT_EQ(inverse->MultiplyPoint(m.MultiplyPoint({4, 5, 6})), Vector3(4, 5, 6));
    // A zero scale on Y flattens space, so no inverse exists. InverseOrIdentity hides that case,
    // and callers who must notice it need Inverse.
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).Inverse().has_value());
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).InverseOrIdentity(), Matrix4x4::Identity());
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheUnitSquare)
{
    const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    // z 0 is halfway between the planes -1 and 1, so it stays 0.
    EXPECT_EQ(ortho.MultiplyPoint({0, 0, 0}), Vector3(-1, -1, 0));
    EXPECT_EQ(ortho.MultiplyPoint({800, 600, 0}), Vector3(1, 1, 0));
}
