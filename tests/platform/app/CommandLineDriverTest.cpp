/*
 * Checks how --driver P=LEVEL options are parsed into one entry per player, and that malformed
 * ones make Parse return an error.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

namespace {

TEST(CommandLineDriver, ParsesRepeatedChoicesAndKeepsTheLastPerPlayer) {
    platform::CommandLine c;
    ASSERT_FALSE(platform::CommandLine::Parse(
        {"--driver", "1=casual", "--driver", "0=expert", "--driver", "1=none"}, c));
    // Three options leave two entries: player 1's "none" replaces its earlier "casual", and player
    // 0 comes first although it was given second.
    ASSERT_EQ(c.drivers.size(), 2u);
    EXPECT_EQ(c.drivers[0], (platform::CommandLine::Driver{0, "expert"}));
    EXPECT_EQ(c.drivers[1], (platform::CommandLine::Driver{1, "none"}));
}

TEST(CommandLineDriver, RefusesBadForms) {
    for (const char* bad : {"casual", "2=casual", "-1=expert", "x=casual", "0="}) {
        platform::CommandLine c;
        EXPECT_TRUE(platform::CommandLine::Parse({"--driver", bad}, c)) << bad;
    }
    platform::CommandLine c;
    EXPECT_TRUE(platform::CommandLine::Parse({"--driver"}, c));
    EXPECT_NE(platform::CommandLine::Usage().find("--driver P=LEVEL"), std::string::npos);
}

} // namespace
