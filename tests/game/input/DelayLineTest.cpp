/*
 * Pushes time-stamped values into a buffer of reserved capacity and reads them back by age,
 * covering the empty, overfull and too-short-history cases.
 */
#include <gtest/gtest.h>

#include "game/input/DelayLine.h"

namespace {

TEST(DelayLine, GivesTheNewestSightAtLeastTheDelayOld) {
    game::DelayLine<int> line;
    line.Reserve(8);
    // Nothing pushed yet, so there is no oldest value to fall back on.
    EXPECT_EQ(line.Delayed(0.0f, 0.25f), nullptr);
    for (int frame = 0; frame <= 30; ++frame) line.Push(frame / 60.0f, frame);
    // At 0.5 s, 0.25 s ago is frame 15.
    ASSERT_NE(line.Delayed(30 / 60.0f, 0.25f), nullptr);
    EXPECT_EQ(*line.Delayed(30 / 60.0f, 0.25f), 23) << "only 8 sights fit: the oldest kept is frame 23";
    // Room for all 31 pushes, so age alone decides the result.
    game::DelayLine<int> roomy;
    roomy.Reserve(64);
    for (int frame = 0; frame <= 30; ++frame) roomy.Push(frame / 60.0f, frame);
    EXPECT_EQ(*roomy.Delayed(30 / 60.0f, 0.25f), 15);
    EXPECT_EQ(*roomy.Delayed(30 / 60.0f, 0.0f), 30);
    EXPECT_EQ(*roomy.Delayed(30 / 60.0f, 5.0f), 0) << "before the first sight, the first one";
}

TEST(DelayLine, NeverGrowsPastItsCapacity) {
    game::DelayLine<int> line;
    line.Reserve(4);
    for (int i = 0; i < 100; ++i) line.Push(static_cast<float>(i), i);
    EXPECT_EQ(line.Count(), 4u);
    EXPECT_EQ(line.Capacity(), 4u);
    // Times 96 to 99 remain; 98 is exactly 1 old, so the delay bound is inclusive.
    EXPECT_EQ(*line.Delayed(99.0f, 1.0f), 98);
}

} // namespace
