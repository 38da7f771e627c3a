/*
 * Compares the race helpers for clock text, ordinal endings, distance and road colours with fixed
 * expected values; each test stands alone.
 */
#include <gtest/gtest.h>

#include "game/race/GameConstants.h"
#include "game/race/GameMath.h"
#include "game/race/TimeFormatter.h"

using game::GameMath;
using game::TimeFormatter;

TEST(TimeFormatter, WritesMinutesSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hundredths are cut, not rounded: 83.456 ends in 45, and 59.999 stays 00:59:99 instead of
    // rolling over to 01:00:00. Minutes may pass 99, so 6000 s reads 100:00:00.
    const Case cases[] = {
        {83.456f, "01:23:45"}, {5.0f, "00:05:00"},    {3599.999f, "59:59:99"}, {6000.0f, "100:00:00"},
        {0.0f, "00:00:00"},    {59.999f, "00:59:99"}, {60.0f, "01:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeFormatter::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(TimeFormatter, BufferFormReusesTheCallersString) {
    // The second call must replace the first text, not append to it.
    std::string buffer;
    TimeFormatter::FormatTime(83.456f, buffer);
    EXPECT_EQ(buffer, "01:23:45");
    TimeFormatter::FormatTime(5.0f, buffer);
    EXPECT_EQ(buffer, "00:05:00");
}

TEST(GameMath, OrdinalSuffixes) {
    struct Case {
        int n;
        const char* suffix;
    };
    // 11 to 13 take "th" despite their last digit, and so do 111 and 112, while 121 is back to
    // "st". Zero and negative numbers take "th".
    const Case cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},  {4, "th"},  {11, "th"},  {12, "th"},
                          {13, "th"},  {21, "st"},  {22, "nd"}, {23, "rd"}, {101, "st"}, {111, "th"},
                          {112, "th"}, {121, "st"}, {0, "th"},  {-1, "th"}, {-3, "th"}};
    for (const Case& c : cases) EXPECT_EQ(GameMath::OrdinalSuffix(c.n), c.suffix) << c.n;
}

TEST(GameMath, SquaredDistance) {
    // The differences are 3, 4 and 0, so the sum is 9 + 16 = 25.
    platform::Vector3 a{1, 2, 3}, b{4, 6, 3};
    EXPECT_FLOAT_EQ(GameMath::SquaredDistance(a, b), 25.0f);
    EXPECT_FLOAT_EQ(GameMath::SquaredDistance(b, a), 25.0f);
    EXPECT_FLOAT_EQ(GameMath::SquaredDistance(a, a), 0.0f);
}

TEST(GameConstants, RoadColours) {
    EXPECT_EQ(game::GameConstants::roadColors[0], platform::Color(1, 1, 1, 1));
    EXPECT_NEAR(game::GameConstants::roadColors[1].r * 255.0f, 45.0f, 1e-3f);
    EXPECT_NEAR(game::GameConstants::roadColors[1].g * 255.0f, 52.0f, 1e-3f);
    EXPECT_NEAR(game::GameConstants::roadColors[1].b * 255.0f, 54.0f, 1e-3f);
}
