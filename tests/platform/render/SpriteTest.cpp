/*
 * Checks how a sprite turns points in its local space into texture pixels and colours, using its
 * rectangle, pivot and pixels per metre. The sprites share one 64 x 32 texture, so a pixel written
 * to the texture shows up when a sprite samples it. A packed copy then shows when pixel reads are
 * refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Sprite.h"

using namespace platform;

namespace {

void ExpectColor(Color a, Color b, float eps = 1.0f / 255.0f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

TEST(SpriteTest, LocalPointsMapToPixelsOfTheSpriteRectangle) {
    auto texture = std::make_shared<Texture>(64, 32);
    // The right half of the texture, pivot at its bottom-left, 16 pixels per metre.
    Sprite sprite(texture, {32, 0, 32, 32}, {0, 0}, 16.0f);
    ASSERT_TRUE(sprite.IsPixelReadable());
    EXPECT_EQ(sprite.Size().x, 2.0f);
    int x = -1, y = -1;
    ASSERT_TRUE(sprite.LocalPointToPixel({0.0f, 0.0f}, x, y));
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 0);
    // 1.99 * 16 = 31.84 falls in pixel 31, and the rectangle's left edge adds 32, giving x = 63.
    ASSERT_TRUE(sprite.LocalPointToPixel({1.99f, 1.99f}, x, y));
    EXPECT_EQ(x, 63);
    EXPECT_EQ(y, 31);
    EXPECT_FALSE(sprite.LocalPointToPixel({-0.01f, 0.5f}, x, y));
    // The far edge is exclusive: 2.0 * 16 = 32 is one past the last column.
    EXPECT_FALSE(sprite.LocalPointToPixel({2.0f, 0.5f}, x, y));

    // Centre pivot: the local origin is the middle of the rectangle.
    Sprite centred(texture, 16.0f);
    ASSERT_TRUE(centred.LocalPointToPixel({0.0f, 0.0f}, x, y));
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(centred.LocalMin().x, -2.0f);
    EXPECT_EQ(centred.LocalMin().y, -1.0f);

    texture->SetPixel(32, 16, {0, 0, 1, 1});
    Color c;
    ASSERT_TRUE(centred.SampleLocalPoint({0.01f, 0.01f}, c));
    ExpectColor(c, {0, 0, 1, 1});

    Sprite tight = centred;
    tight.packed = true;
    tight.packingMode = Sprite::PackingMode::Tight;
    EXPECT_FALSE(tight.IsPixelReadable());
    EXPECT_FALSE(tight.LocalPointToPixel({0, 0}, x, y));
    tight.packingMode = Sprite::PackingMode::Rectangle;
    EXPECT_TRUE(tight.IsPixelReadable());
    EXPECT_FALSE(Sprite().IsPixelReadable());
}

} // namespace
