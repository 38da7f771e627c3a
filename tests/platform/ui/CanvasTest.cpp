/*
 * Checks how a canvas turns screen size into a scale factor and a size in canvas units, and how
 * root canvases are ordered. The tests change the screen through a static setter and the scaling
 * fields on the fixture's canvas, then read the results straight back without running a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace uitest {
namespace {

using CanvasTest = UiFixture;

TEST_F(CanvasTest, SixteenByNineScreensShowTheReferenceCanvas) {
    struct Case {
        Vector2 screen;
        float scale;
    } cases[] = {{{1920, 1080}, 1.0f}, {{1280, 720}, 2.0f / 3.0f}, {{3840, 2160}, 2.0f}};
    // A corner widget: pinned 20 units in from the upper-right corner.
    GameObject* corner = world.CreateGameObject("corner", canvas->transform());
    // With both anchors and the pivot at the upper-right corner, the offset is measured from that
    // corner. At 1280x720 the scale is 2/3, so the right edge lands at 1280 - 13.33 and the width
    // is 133.33 pixels.
    auto* rt = corner->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = r.pivot = {1, 1};
        r.anchoredPosition = {-20, -20};
        r.sizeDelta = {200, 100};
    });
    // Width and height ratios are equal at 16:9, so the blend weight must make no difference.
    for (float match : {0.0f, 0.5f, 1.0f}) {
        canvas->matchWidthOrHeight = match;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << match);
            Canvas::SetScreenSize(c.screen);
            EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
            EXPECT_NEAR(canvas->CanvasSize().x, 1920, 1e-2f);
            EXPECT_NEAR(canvas->CanvasSize().y, 1080, 1e-2f);
            const Rectangle px = rt->ScreenRect();
            EXPECT_NEAR(px.x + px.width, c.screen.x - 20 * c.scale, 1e-2f);
            EXPECT_NEAR(px.y + px.height, c.screen.y - 20 * c.scale, 1e-2f);
            EXPECT_NEAR(px.width, 200 * c.scale, 1e-2f);
        }
    }
}

TEST_F(CanvasTest, OtherAspectsBlendWidthAndHeightInLogSpace) {
    Canvas::SetScreenSize({1280, 1024}); // width ratio 2/3, height ratio 0.948
    const float w = 1280.0f / 1920.0f, h = 1024.0f / 1080.0f;
    // Half way in log space is the geometric mean, about 0.795 here, where a linear blend would
    // give 0.807. Weights outside 0 to 1 act like the nearest end.
    struct Case {
        float match, scale;
    } cases[] = {{0.0f, w}, {1.0f, h}, {0.5f, std::sqrt(w * h)}, {-3.0f, w}, {7.0f, h}};
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << "match " << c.match;
    }
    // This mode ignores the reference resolution; the canvas size is just the screen divided by
    // the factor.
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    EXPECT_NEAR(canvas->CanvasSize().x, 1280 / 1.5f, 1e-3f);
}

TEST_F(CanvasTest, DegenerateScreensAndSettingsKeepTheScaleUsable) {
    Canvas::SetScreenSize({0, 0}); // a minimised window
    EXPECT_GT(canvas->ScaleFactor(), 0.0f);
    EXPECT_TRUE(std::isfinite(canvas->CanvasSize().x));
    Canvas::SetScreenSize({1280, 720});
    // A zero reference width has no usable ratio, so the scale falls back to 1, as it does for the
    // negative factor below.
    canvas->referenceResolution = {0, 1080};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = -2.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

TEST_F(CanvasTest, RootCanvasesSortByOrderThenCreation) {
    GameObject* a = world.CreateGameObject("A");
    Canvas* ca = a->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = 5; });
    GameObject* b = world.CreateGameObject("B");
    Canvas* cb = b->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = -1; });
    GameObject* nested = world.CreateGameObject("nested", a->transform());
    nested->AddComponent<Canvas>();
    GameObject* off = world.CreateGameObject("off");
    off->AddComponent<Canvas>();
    off->SetActive(false);
    std::vector<Canvas*> order;
    Canvas::CollectRootCanvases(world, order);
    // The nested canvas is left out because it is not a root, and the other missing one because
    // its object is inactive.
    EXPECT_EQ(order, (std::vector<Canvas*>{cb, canvas, ca}));
    // The object has a canvas of its own, yet the answer is the outermost one.
    EXPECT_EQ(Canvas::RootCanvasOf(nested), ca);
}

} // namespace
} // namespace uitest
