/*
 * Checks the easing curves as plain functions from a time fraction to a progress fraction: first
 * the rules that hold for the whole list of curves, then exact values, then the shape of
 * InOutSine.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/Ease.h"

using platform::Ease;

namespace {

// Written out by hand, so a new curve is covered by the first test only once it is added here.
const Ease::Type kAll[] = {Ease::Type::Linear,    Ease::Type::InSine,  Ease::Type::OutSine,
                           Ease::Type::InOutSine, Ease::Type::InCubic, Ease::Type::OutCubic,
                           Ease::Type::InOutCubic};

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutGoingBack) {
    for (Ease::Type type : kAll) {
        EXPECT_EQ(Ease::Evaluate(type, 0.0f), 0.0f) << static_cast<int>(type);
        EXPECT_EQ(Ease::Evaluate(type, 1.0f), 1.0f) << static_cast<int>(type);
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = Ease::Evaluate(type, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, previous) << static_cast<int>(type) << " at " << i;
            previous = v;
        }
        // Outside the range the tween is before its start or past its end.
        EXPECT_EQ(Ease::Evaluate(type, -0.5f), 0.0f);
        EXPECT_EQ(Ease::Evaluate(type, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a plain clamp could let it through; the curve
        // must give its start value instead.
        EXPECT_EQ(Ease::Evaluate(type, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease::Type type;
        float t;
        float expected;
    };
    // The values follow from the formulas: OutCubic at 0.5 is 1 - 0.5^3 = 0.875, and InOutCubic at
    // 0.75 is 1 - 4 * 0.25^3 = 0.9375.
    for (Case c :
         {Case{Ease::Type::Linear, 0.3f, 0.3f}, Case{Ease::Type::OutCubic, 0.5f, 0.875f},
          Case{Ease::Type::InCubic, 0.5f, 0.125f}, Case{Ease::Type::OutSine, 1.0f / 3.0f, 0.5f},
          Case{Ease::Type::InSine, 2.0f / 3.0f, 0.5f}, Case{Ease::Type::InOutSine, 0.5f, 0.5f},
          Case{Ease::Type::InOutSine, 0.25f, 0.1464466f}, Case{Ease::Type::InOutCubic, 0.25f, 0.0625f},
          Case{Ease::Type::InOutCubic, 0.75f, 0.9375f}}) {
        EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.type) << " at " << c.t;
    }
}

TEST(Ease, InOutSineIsSlowAtBothEndsAndFastestInTheMiddle) {
    const float h = 0.01f;
    auto speed = [&](float t) { return (Ease::InOutSine(t + h) - Ease::InOutSine(t)) / h; };
    EXPECT_LT(speed(0.0f), 0.05f);
    EXPECT_LT(speed(1.0f - h), 0.05f);
    // The interval is centred on 0.5, where the slope of (1 - cos(pi t)) / 2 peaks at pi / 2.
    EXPECT_NEAR(speed(0.5f - h / 2), 1.5708f, 1e-2f);
    // The slowing half mirrors the speeding half.
    for (float t : {0.1f, 0.2f, 0.35f})
        EXPECT_NEAR(Ease::InOutSine(1.0f - t), 1.0f - Ease::InOutSine(t), 1e-6f);
}

} // namespace
