#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "scenes/RopePrefabs.h"
#include "scenes/Tuning.h"

using platform::Log;
using scenes::RopePrefabs;
using scenes::Tuning;

namespace {

// Counts that size memory at boot: a slip of the keyboard in tuning.json must cost a message, not
// gigabytes or a start that never ends.
TEST(TuningTest, CountsAboveTheirBoundGiveTheDefaultWithAMessageNamingFileAndField) {
    const auto file = std::filesystem::temp_directory_path() / ("tr-tuning-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"highScore": {"length": 2000000000},
        "rope": {"nodePoolSize": 2000000000, "maxNodeCount": 1000000000, "ropePoolSize": 1000000,
                 "growPoolStep": 18446744073709551615},
        "car": {"big": 10000000000}})";
    Tuning tuning;
    ASSERT_TRUE(tuning.Load(file));
    const RopePrefabs::RopeSettings defaults;
    Log::StartCapture();
    const RopePrefabs::RopeSettings rope = RopePrefabs::LoadRopeSettings(tuning);
    const int length = tuning.IntAtMost("highScore.length", 10, 100);
    const std::string log = Log::StopCapture();
    EXPECT_EQ(rope.nodePoolSize, defaults.nodePoolSize);
    EXPECT_EQ(rope.maxNodeCount, defaults.maxNodeCount);
    EXPECT_EQ(rope.ropePoolSize, defaults.ropePoolSize);
    EXPECT_EQ(rope.growPoolStep, defaults.growPoolStep);
    EXPECT_EQ(length, 10);
    for (const char* field : {"rope.nodePoolSize", "rope.maxNodeCount", "rope.ropePoolSize", "rope.growPoolStep",
                              "highScore.length"})
        EXPECT_NE(log.find(file.string() + ": " + field + ": "), std::string::npos) << field << "\n" << log;
    // Beyond int a plain read gives the fallback, never a wrapped number.
    EXPECT_EQ(tuning.Int("car.big", 7), 7);
    std::filesystem::remove(file);
}

TEST(TuningTest, AFileLargerThanTheCapIsNotRead) {
    const auto file = std::filesystem::temp_directory_path() / ("tr-tuning-big-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << "{\"a\": 1" << std::string(Tuning::kMaxFileBytes, ' ') << "}";
    Tuning tuning;
    Log::StartCapture();
    EXPECT_FALSE(tuning.Load(file));
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find(file.string() + ": is too large"), std::string::npos) << log;
    EXPECT_EQ(tuning.Int("a", 5), 5);
    std::filesystem::remove(file);
}

} // namespace
