/*
 * Checks that an error logged during a capture comes back from StopCapture, newline included.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

TEST(Log, CaptureReceivesMessagesWhileQuiet) {
    platform::Log::StartCapture();
    platform::Log::Error("track file broken");
    EXPECT_EQ(platform::Log::StopCapture(), "track file broken\n");
}
