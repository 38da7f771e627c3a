/*
 * Checks the reading of settings from JSON text or a file through Tuning, and the messages it logs
 * for values it refuses. The tests load a Tuning, then wrap the calls they judge in
 * Log::StartCapture and Log::StopCapture, so the value returned and the text logged are checked
 * together. A refused value leaves the caller's default in place, and a missing key does the same
 * without a message. The tests that need a real file write it to the temporary folder and remove
 * it at the end.
 */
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
    // The process id in the name keeps test processes that run at the same time from writing over
    // each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("tr-tuning-" + std::to_string(getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file. 2000000000 still fits an int and can only be refused by a bound, while
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if cast to
    // a signed type.
    std::ofstream(file) << R"({"highScore": {"length": 2000000000},
        "rope": {"nodePoolSize": 2000000000, "maxNodeCount": 1000000000, "ropePoolSize": 1000000,
                 "growPoolStep": 18446744073709551615},
        "car": {"big": 10000000000}})";
    Tuning tuning;
    ASSERT_TRUE(tuning.Load(file));
    const RopePrefabs::RopeSettings defaults;
    Log::StartCapture();
    const RopePrefabs::RopeSettings rope = RopePrefabs::LoadRopeSettings(tuning);
    // 10 is the fallback and 100 the bound, so the 2000000000 in the file must come back as 10,
    // not cut down to 100.
    const int length = tuning.IntAtMost("highScore.length", 10, 100);
    const std::string log = Log::StopCapture();
    EXPECT_EQ(rope.nodePoolSize, defaults.nodePoolSize);
    EXPECT_EQ(rope.maxNodeCount, defaults.maxNodeCount);
    EXPECT_EQ(rope.ropePoolSize, defaults.ropePoolSize);
    EXPECT_EQ(rope.growPoolStep, defaults.growPoolStep);
    EXPECT_EQ(length, 10);
    for (const char* field : {"rope.nodePoolSize", "rope.maxNodeCount", "rope.ropePoolSize",
                              "rope.growPoolStep", "highScore.length"})
        EXPECT_NE(log.find(file.string() + ": " + field + ": "), std::string::npos) << field << "\n" << log;
    // Beyond int a plain read gives the fallback, never a wrapped number.
    EXPECT_EQ(tuning.Int("car.big", 7), 7);
    std::filesystem::remove(file);
}

// The checked reader: a good value is taken; a missing key keeps the default silently; a value of
// the wrong type or out of its bounds keeps the default and is reported with its key and value.
TEST(TuningTest, TheCheckedReaderTakesGoodValuesAndNamesTheKeyAndValueOfABadOne) {
    Tuning tuning;
    tuning.LoadFromString(R"({"a": {"fine": 2.5, "zero": 0, "negative": -1, "text": "fast", "big": 1e300,
        "whole": 7, "fraction": 7.5, "huge": 18446744073709551615, "yes": true, "pair": [1, 2],
        "short": [1], "red": [1, 0, 0], "bright": [2, 0, 0], "name": "x", "blank": ""}})");
    struct Case {
        const char* path;
        scenes::Bounds bounds;
        float expected; // the default 9 where the value is refused
        // Text the log must contain; nullptr means the log must stay empty.
        const char* reported;
    };
    // a.zero is tried with both kinds of bound because Between accepts its lower end and Above
    // does not. 1e300 is a valid double but far beyond what a float can hold.
    const Case floats[] = {
        {"a.fine", scenes::Bounds::Above(0, 10), 2.5f, nullptr},
        {"a.zero", scenes::Bounds::Between(0, 10), 0.0f, nullptr},
        {"a.zero", scenes::Bounds::Above(0, 10), 9.0f, "a.zero: 0 must be a number above 0"},
        {"a.negative", scenes::Bounds::Between(0, 10), 9.0f, "a.negative: -1 must be a number from 0 to 10"},
        {"a.text", scenes::Bounds::Between(0, 10), 9.0f, "a.text: \"fast\" must be a number"},
        {"a.big", scenes::Bounds::Between(0, 10), 9.0f, "a.big: "},
        {"a.fine", scenes::Bounds::Between(3, 10), 9.0f, "; 9 is used"},
        {"a.missing", scenes::Bounds::Between(0, 10), 9.0f, nullptr},
    };
    for (const Case& c : floats) {
        // 9 marks a refusal, so no row may expect 9 as a value that was read: the check on the
        // returned bool below is derived from it.
        float value = 9.0f;
        Log::StartCapture();
        const bool taken = tuning.Read(c.path, value, c.bounds);
        const std::string log = Log::StopCapture();
        EXPECT_FLOAT_EQ(value, c.expected) << c.path;
        EXPECT_EQ(taken, c.expected != 9.0f) << c.path;
        if (c.reported)
            EXPECT_NE(log.find(c.reported), std::string::npos) << c.path << ": " << log;
        else
            EXPECT_TRUE(log.empty()) << c.path << ": " << log;
    }

    // 3 is the default here, so 7.5 must be refused as a whole, not truncated to 7.
    const std::pair<const char*, int> wholes[] = {
        {"a.whole", 7}, {"a.fraction", 3}, {"a.huge", 3}, {"a.text", 3}};
    for (const auto& [path, expected] : wholes) {
        int value = 3;
        Log::StartCapture();
        tuning.Read(path, value, scenes::Bounds::Between(0, 100));
        const std::string log = Log::StopCapture();
        EXPECT_EQ(value, expected) << path;
        // A message must appear exactly when the default survived: none for a.whole, one for each
        // of the others.
        EXPECT_EQ(log.find(std::string(path) + ": ") != std::string::npos, expected == 3)
            << path << ": " << log;
    }
    int outside = 3;
    tuning.Read("a.whole", outside, scenes::Bounds::Between(0, 5));
    EXPECT_EQ(outside, 3);

    // A number is not taken as a truth value: 7 is refused for a bool.
    bool flag = false;
    EXPECT_TRUE(tuning.Read("a.yes", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(tuning.Read("a.whole", flag));

    // The bounds apply to both components, and a refused read leaves the earlier {1, 2} as it was.
    platform::Vector2 pair{5, 5};
    EXPECT_TRUE(tuning.Read("a.pair", pair, scenes::Bounds::Between(0, 10)));
    EXPECT_EQ(pair, (platform::Vector2{1, 2}));
    EXPECT_FALSE(tuning.Read("a.short", pair, scenes::Bounds::Between(0, 10)));
    EXPECT_FALSE(tuning.Read("a.pair", pair, scenes::Bounds::Above(1, 10))); // 1 is not above 1
    EXPECT_EQ(pair, (platform::Vector2{1, 2}));

    // Three numbers are enough for a colour, and alpha then becomes 1. The 2 in a.bright is
    // refused, so the red read before it stays.
    platform::Color colour = platform::Color::White();
    EXPECT_TRUE(tuning.Read("a.red", colour));
    EXPECT_EQ(colour, (platform::Color{1, 0, 0, 1}));
    EXPECT_FALSE(tuning.Read("a.bright", colour));
    EXPECT_EQ(colour, (platform::Color{1, 0, 0, 1}));

    std::string text = "default";
    EXPECT_TRUE(tuning.Read("a.name", text));
    EXPECT_EQ(text, "x");
    // One capture spans both refused reads, so the log must hold a message for each key.
    Log::StartCapture();
    EXPECT_FALSE(tuning.Read("a.blank", text));
    EXPECT_FALSE(tuning.Read("a.whole", text));
    EXPECT_EQ(text, "x");
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("a.blank"), std::string::npos) << log;
    EXPECT_NE(log.find("a.whole: 7"), std::string::npos) << log;
}

TEST(TuningTest, AFileLargerThanTheCapIsNotRead) {
    const auto file =
        std::filesystem::temp_directory_path() / ("tr-tuning-big-" + std::to_string(getpid()) + ".json");
    // Spaces between tokens are valid JSON, so size is the only ground for refusal: 7 characters,
    // kMaxFileBytes spaces and the closing brace make 8 bytes more than the cap.
    std::ofstream(file) << "{\"a\": 1" << std::string(Tuning::kMaxFileBytes, ' ') << "}";
    Tuning tuning;
    Log::StartCapture();
    EXPECT_FALSE(tuning.Load(file));
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find(file.string() + ": is too large"), std::string::npos) << log;
    // The file says 1, so getting the fallback 5 shows that nothing of it was stored.
    EXPECT_EQ(tuning.Int("a", 5), 5);
    std::filesystem::remove(file);
}

} // namespace
