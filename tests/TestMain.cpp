#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Expected error reports of the tests stay out of the test output; tests capture what they check.
    platform::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
