/*
 * Checks the easing curves as plain functions from progress to a factor, and the lookup between
 * curves and their names. Two tests walk the whole enumeration for rules that hold for every
 * curve, and the others compare single points and the overshoot of particular ones. Nothing is
 * shared between the tests but the index of the last curve.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The loops run from 0 to this value, so Shake has to stay the last enumerator; a curve added
// after it would go untested.
constexpr int kLastEase = static_cast<int>(Ease::Shake);

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExceptShake)
{
    for (int i = 0; i <= kLastEase; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        // Shake swings out and returns, so it ends at 0 where the others reach 1.
        EXPECT_NEAR(Evaluate(ease, 1.0f), ease == Ease::Shake ? 0.0f : 1.0f, 1e-5f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_NEAR(Evaluate(ease, -1.0f), Evaluate(ease, 0.0f), 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 2.0f), Evaluate(ease, 1.0f), 1e-6f);
    }
}

TEST(Ease, KnownPointsOfTheCurves)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, OutQuart at
    // 0.5 is 1 - 0.5^4 = 0.9375, and InBounce mirrors OutBounce, 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},     // the first bounce touches the end
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::Shake, 0.25f, 1.0f},                 // out to the target...
        {Ease::Shake, 0.5f, 0.0f},                  // ...back through the start...
        {Ease::Shake, 0.75f, -1.0f},                // ...to the opposite side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Ease, BackAndElasticOvershoot)
{
    // Starting the extremes at 0 is enough, as the thresholds lie above 1 or below 0. The 101
    // samples needn't hit the exact peak, so the limits are loose.
    float outBackMax = 0.0f;
    float inBackMin = 0.0f;
    float outElasticMax = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        outBackMax = std::max(outBackMax, Evaluate(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, Evaluate(Ease::InBack, t));
        outElasticMax = std::max(outElasticMax, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_GT(outBackMax, 1.05f);
    EXPECT_LT(inBackMin, -0.05f);
    EXPECT_GT(outElasticMax, 1.1f);
}

TEST(Ease, NamesRoundTripAndReadAssetSpellings)
{
    for (int i = 0; i <= kLastEase; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // Letter case and a leading "ease" are ignored, but the prefix alone names no curve.
    EXPECT_EQ(EaseFromName("easeOutQuad"), Ease::OutQuad);
    EXPECT_EQ(EaseFromName("EASEINOUTBACK"), Ease::InOutBack);
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
    EXPECT_EQ(EaseFromName("OutWobble"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
    EXPECT_EQ(EaseFromName("ease"), std::nullopt);
}

} // namespace
} // namespace engine
