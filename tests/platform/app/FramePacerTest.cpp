#include <gtest/gtest.h>

#include <chrono>

#include "platform/app/CommandLine.h"
#include "platform/app/FramePacer.h"

using platform::CommandLine;
using platform::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacer, SleepsTheRestOfAPeriodOnlyAfterAFrameThatDidNotWaitForTheDisplay) {
    struct Case {
        double hz;
        std::chrono::microseconds took;
        std::chrono::microseconds sleep;
    };
    const Case cases[] = {
        {60.0, 2000us, 14666us}, // present returned at once: sleep the rest of 1/60 s
        {60.0, 0us, 16666us},
        {60.0, 16000us, 0us},    // the present waited for the display (or the frame is slow): no sleep
        {60.0, 16700us, 0us},    // a 59.94 Hz display advertised as 60
        {60.0, 40000us, 0us},    // a slow frame is never made slower
        {144.0, 1000us, 5944us}, // the display's own rate
        {30.0, 10000us, 23333us},
        {0.0, 1000us, 0us}, // unpaced
    };
    const FramePacer::Clock::time_point start{};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, frame of " << c.took.count() << " us");
        FramePacer pacer(c.hz);
        const auto sleep = pacer.SleepAfter(start, start + c.took);
        const double micros = std::chrono::duration<double, std::micro>(sleep).count();
        EXPECT_NEAR(micros, static_cast<double>(c.sleep.count()), 2.0);
    }
}

TEST(FramePacer, EndFrameKeepsAnIdleLoopToItsRate) {
    FramePacer pacer(100.0);
    const auto begin = FramePacer::Clock::now();
    auto start = begin;
    for (int frame = 0; frame < 10; ++frame) {
        pacer.EndFrame(start);
        start = FramePacer::Clock::now();
    }
    // Ten frames of 10 ms; sleeping can only overshoot.
    EXPECT_GE(start - begin, 100ms);
}

TEST(CommandLine, FpsChoosesThePaceOrTurnsItOff) {
    struct Case {
        const char* value;
        bool ok;
        double fps;
    };
    const Case cases[] = {{"30", true, 30.0},     {"144", true, 144.0}, {"0", true, 0.0},
                          {"59.94", true, 59.94}, {"-1", false, 0.0},   {"1001", false, 0.0},
                          {"fast", false, 0.0},   {"nan", false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CommandLine options;
        const auto error = CommandLine::Parse({"--fps", c.value}, options);
        EXPECT_EQ(!error.has_value(), c.ok) << error.value_or("");
        if (c.ok) {
            EXPECT_DOUBLE_EQ(options.fps, c.fps);
        }
    }
    CommandLine defaults;
    EXPECT_FALSE(CommandLine::Parse({}, defaults).has_value());
    EXPECT_LT(defaults.fps, 0.0); // the display's rate
    EXPECT_TRUE(CommandLine::Parse({"--fps"}, defaults).has_value());
}
