#include <gtest/gtest.h>

#include <array>
#include <set>

#include "game/input/ComputerDriver.h"
#include "scenes/ComputerDriverPrefab.h"
#include "scenes/Tuning.h"

namespace {

TEST(ComputerDriverPrefab, ShippedCasualChoosesFromAtMostFiveAimsAndExpertFromMany) {
    const scenes::Tuning& tuning = scenes::Tuning::Game();
    game::ComputerDriver casual, expert;
    ASSERT_TRUE(scenes::ComputerDriverPrefab::LoadLevel(tuning, "casual", casual.level));
    ASSERT_TRUE(scenes::ComputerDriverPrefab::LoadLevel(tuning, "expert", expert.level));
    EXPECT_GE(casual.level.reactionDelay, 0.25f);
    EXPECT_EQ(casual.level.throwsPerCorner, 1);
    std::array<float, game::ComputerDriver::maxAimValues> values{};
    // Today's hook and the longer one that is coming.
    for (auto [minAim, maxAim] : {std::pair{1.0f, 6.0f}, std::pair{1.5f, 9.0f}}) {
        const size_t n = casual.AimValues(minAim, maxAim, values);
        EXPECT_LE(n, 5u);
        EXPECT_GE(n, 2u);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_GT(values[i], minAim) << "every aim counts";
            EXPECT_LE(values[i], maxAim);
        }
        EXPECT_GT(expert.AimValues(minAim, maxAim, values), 10u);
    }
    game::ComputerDriverLevel unknown;
    EXPECT_FALSE(scenes::ComputerDriverPrefab::LoadLevel(tuning, "none", unknown));
    EXPECT_TRUE(scenes::ComputerDriverPrefab::IsLevelName("none"));
    EXPECT_FALSE(scenes::ComputerDriverPrefab::IsLevelName("pro"));
}

} // namespace
