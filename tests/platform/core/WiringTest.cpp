/*
 * Checks that a missing reference is logged once for each owner and field pair and that debug
 * builds stop on one; the fixture turns the shared fatal setting off, so that misses can be
 * counted in the captured log, and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Wiring.h"

using platform::Log;
using platform::Wiring;

namespace {

struct Thing : platform::Object {};

class WiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        fatal = Wiring::Fatal();
        Wiring::SetFatal(false);
        Wiring::ForgetReports();
    }
    void TearDown() override { Wiring::SetFatal(fatal); }
    bool fatal = true;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(WiringTest, AMissingReferenceIsReportedOncePerOwnerAndField) {
    Thing thing;
    platform::Ref<Thing> set(&thing), unset;
    Log::StartCapture();
    EXPECT_TRUE(Wiring::Require(set, "Car", "engine"));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(Wiring::Require(unset, "Car", "engine"));
        EXPECT_FALSE(Wiring::Require(static_cast<const Thing*>(nullptr), "Car", "tracker"));
        EXPECT_FALSE(Wiring::Require(unset, "Truck", "engine"));
    }
    const std::string log = Log::StopCapture();
    EXPECT_EQ(Count(log, "Car: engine is not set"), 1u) << log;
    EXPECT_EQ(Count(log, "Car: tracker is not set"), 1u) << log;
    EXPECT_EQ(Count(log, "Truck: engine is not set"), 1u) << log;
}

#ifndef NDEBUG
// Uses no fixture, because SetUp would turn off the fatal setting whose initial value is asserted
// here.
TEST(WiringDeathTest, TheDevBuildStopsOnAMissingReference) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(Wiring::Fatal());
    EXPECT_DEATH(Wiring::Missing("Car", "engine"), "");
}
#endif

} // namespace
