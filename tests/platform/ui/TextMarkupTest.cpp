/*
 * Checks how underline tags split a string into runs, and that Text parses them only while
 * richText is on.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/ui/TextMarkup.h"

namespace {

using platform::TextMarkup;
using Runs = std::vector<TextMarkup::Run>;

TEST(TextMarkupTest, SplitsUnderlinedSpans) {
    // Nested tags do not stack up as runs: the inner pair is dropped and a, b and c join into one
    // underlined run until the outer tag closes.
    const struct {
        const char* in;
        Runs out;
    } cases[] = {
        {"", {}},
        {"plain", {{"plain", false}}},
        {"1. <u>Red</u> 01:02:03", {{"1. ", false}, {"Red", true}, {" 01:02:03", false}}},
        {"<u>all</u>", {{"all", true}}},
        {"<u>open to the end", {{"open to the end", true}}},
        {"stray </u> stays", {{"stray </u> stays", false}}},
        {"<u>a<u>b</u>c</u>d", {{"abc", true}, {"d", false}}},
        {"<u></u>empty", {{"empty", false}}},
        {"<b>bold</b> <U>x</U>", {{"<b>bold</b> <U>x</U>", false}}},
        {"a <u", {{"a <u", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextMarkup::Parse(c.in), c.out) << c.in;
    EXPECT_EQ(TextMarkup::StripTags("1. <u>Red</u> 01"), "1. Red 01");
}

TEST(TextMarkupTest, TextWithoutRichTextShowsTheTagsAsWritten) {
    platform::Text text;
    text.text = "<u>x</u>";
    EXPECT_EQ(text.Runs(), (Runs{{"x", true}}));
    // The same object is reused, so Runs must follow the changed flag.
    text.richText = false;
    EXPECT_EQ(text.Runs(), (Runs{{"<u>x</u>", false}}));
}

} // namespace
