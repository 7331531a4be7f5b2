/*
 * Pins the easing curves to sample values and to their behaviour at the ends of the range. A table
 * covers points inside the range with a small tolerance, while a loop over the enumerators demands
 * exact results at and beyond 0 and 1.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace vanta {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTests, CurvesGiveKnownValues) {
    // InOutQuad shows how the halves mirror each other: 2 * 0.25 * 0.25 = 0.125 at 0.25, and 1 -
    // 0.125 = 0.875 at 0.75. The Back curves leave the range from 0 to 1 on purpose.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289322f},    {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTests, EveryCurveEndsExactlyAndClampsOutsideTheRange) {
    // Runs over the values from 0 to OutBounce, so an enumerator placed after OutBounce would not
    // be covered.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << e;
    }
}

} // namespace
} // namespace vanta
