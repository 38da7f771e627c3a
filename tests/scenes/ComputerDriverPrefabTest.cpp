#include <gtest/gtest.h>

#include <array>
#include <set>

#include "game/input/ComputerDriver.h"
#include "platform/core/Log.h"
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
        // The expert's aims are at most half a metre apart: at least twice the casual's choice.
        EXPECT_GE(expert.AimValues(minAim, maxAim, values), 2 * n);
        for (size_t i = 1; i < 2 * n; ++i) EXPECT_LE(values[i] - values[i - 1], 0.5f + 1e-4f);
    }
    game::ComputerDriverLevel unknown;
    EXPECT_FALSE(scenes::ComputerDriverPrefab::LoadLevel(tuning, "none", unknown));
    EXPECT_TRUE(scenes::ComputerDriverPrefab::IsLevelName("none"));
    EXPECT_FALSE(scenes::ComputerDriverPrefab::IsLevelName("pro"));
}

// A value out of its range is named in the log and leaves the built-in one; the good values beside it
// are taken.
TEST(ComputerDriverPrefab, OutOfRangeValuesAreReportedAndKeepTheirDefaults) {
    scenes::Tuning tuning;
    tuning.LoadFromString(R"({"drivers": {
        "casual": {"aimLevels": 999, "anticipation": 1.5, "reactionDelay": 0.5, "throwsPerCorner": "two"},
        "planner": {"narrowView": 40, "wideView": 35, "maxTurnDegrees": 5, "sampleStep": 0.75}
    }})");
    const game::ComputerDriverLevel builtInLevel;
    const game::SwingPlanner::Settings builtInPlanner;
    game::ComputerDriverLevel level;
    platform::Log::StartCapture();
    ASSERT_TRUE(scenes::ComputerDriverPrefab::LoadLevel(tuning, "casual", level));
    const game::SwingPlanner::Settings planner = scenes::ComputerDriverPrefab::LoadPlanner(tuning, "");
    const std::string log = platform::Log::StopCapture();
    for (const char* key :
         {"drivers.casual.aimLevels", "drivers.casual.anticipation", "drivers.casual.throwsPerCorner",
          "drivers.planner.wideView", "drivers.planner.maxTurnDegrees"})
        EXPECT_NE(log.find(key), std::string::npos) << key << " in\n" << log;
    EXPECT_EQ(log.find("reactionDelay"), std::string::npos) << log;
    EXPECT_EQ(level.aimLevels, builtInLevel.aimLevels);
    EXPECT_FLOAT_EQ(level.anticipation, builtInLevel.anticipation);
    EXPECT_EQ(level.throwsPerCorner, builtInLevel.throwsPerCorner);
    EXPECT_FLOAT_EQ(level.reactionDelay, 0.5f);
    EXPECT_FLOAT_EQ(planner.narrowView, 40.0f);
    EXPECT_FLOAT_EQ(planner.wideView, builtInPlanner.wideView); // never narrower than the narrow view
    EXPECT_FLOAT_EQ(planner.maxTurnDegrees, builtInPlanner.maxTurnDegrees);
    EXPECT_FLOAT_EQ(planner.sampleStep, 0.75f);
}

// A level's own planner block overrides the shared values for that level alone; a bad value in it is
// named with its block and leaves the shared value, and a name the planner does not have is named too.
TEST(ComputerDriverPrefab, LevelPlannerBlockOverridesTheSharedValuesForThatLevel) {
    scenes::Tuning tuning;
    tuning.LoadFromString(R"({"drivers": {
        "planner": {"openRoad": 30, "sideRoom": 4, "coastTime": 0.6},
        "expert": {"planner": {"openRoad": 45, "sideRoom": -1, "sideRom": 2, "preAim": true}},
        "casual": {"planner": 3}
    }})");
    platform::Log::StartCapture();
    const game::SwingPlanner::Settings shared = scenes::ComputerDriverPrefab::LoadPlanner(tuning, "");
    const game::SwingPlanner::Settings expert = scenes::ComputerDriverPrefab::LoadPlanner(tuning, "expert");
    const game::SwingPlanner::Settings casual = scenes::ComputerDriverPrefab::LoadPlanner(tuning, "casual");
    const std::string log = platform::Log::StopCapture();
    for (const char* key :
         {"drivers.expert.planner.sideRoom", "drivers.expert.planner.sideRom", "drivers.casual.planner"})
        EXPECT_NE(log.find(key), std::string::npos) << key << " in\n" << log;
    EXPECT_EQ(log.find("openRoad"), std::string::npos) << log;
    EXPECT_FLOAT_EQ(expert.openRoad, 45.0f);
    EXPECT_FLOAT_EQ(expert.sideRoom, 4.0f); // the shared value stands for a refused one
    EXPECT_FLOAT_EQ(expert.coastTime, 0.6f);
    EXPECT_TRUE(expert.preAim);
    for (const game::SwingPlanner::Settings* other : {&shared, &casual}) {
        EXPECT_FLOAT_EQ(other->openRoad, 30.0f);
        EXPECT_EQ(other->preAim, game::SwingPlanner::Settings{}.preAim);
    }
}

} // namespace
