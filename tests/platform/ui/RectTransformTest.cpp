/*
 * Checks how anchors, offsets, pivot and scale combine into a rectangle, mostly inside one parent
 * at (100, 50) sized 400 x 200. Tests build a child from a RectCase, sometimes change it through
 * the setters, and compare the result with numbers worked out by hand. No frame is run in between,
 * so a changed field has to show in the very next Rect call. Rect answers in canvas units and
 * ScreenRect in pixels; the two agree until the screen size differs from the reference.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace uitest {
namespace {

// Compares with a small tolerance, since anchor fractions and scale factors leave float rounding
// behind.
void ExpectRect(Rectangle actual, Rectangle expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Rectangle expected; // inside a parent at (100, 50) sized 400 x 200
};

class RectTransformTest : public UiFixture {
protected:
    GameObject* parent = Box("parent", {100, 50, 400, 200});
    // The expected rectangle is not applied to the child, so tests that call this directly leave
    // it as {}.
    RectTransform* Child(const RectCase& c) {
        GameObject* go = world.CreateGameObject(c.what, parent->transform());
        return go->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = c.anchorMin;
            rt.anchorMax = c.anchorMax;
            rt.anchoredPosition = c.anchoredPosition;
            rt.sizeDelta = c.sizeDelta;
            rt.pivot = c.pivot;
        });
    }
};

TEST_F(RectTransformTest, AnchorsOffsetsAndPivotPlaceTheRectangleInItsParent) {
    // Size is the anchor span times the parent's size plus sizeDelta; the pivot point then lands
    // at its place within the span plus anchoredPosition. For "moved from the centre", x = 100 +
    // 0.5 * 400 + 30 - 0.5 * 100 = 280 and y = 50 + 0.5 * 200 - 20 - 0.5 * 50 = 105.
    const RectCase cases[] = {
        {"centred point anchors", {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {.5f, .5f}, {250, 125, 100, 50}},
        {"moved from the centre",
         {.5f, .5f},
         {.5f, .5f},
         {30, -20},
         {100, 50},
         {.5f, .5f},
         {280, 105, 100, 50}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {.5f, .5f}, {110, 55, 380, 190}},
        {"lower-left corner, pivot there", {0, 0}, {0, 0}, {5, 7}, {30, 40}, {0, 0}, {105, 57, 30, 40}},
        {"upper-right corner, pivot there", {1, 1}, {1, 1}, {-5, -5}, {20, 20}, {1, 1}, {475, 225, 20, 20}},
        {"pivot shifts a point-anchored box",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {0, 1},
         {300, 100, 100, 50}},
        {"horizontal band", {0, .5f}, {1, .5f}, {0, 0}, {0, 30}, {.5f, .5f}, {100, 135, 400, 30}},
        {"middle half, stretched pivot offset",
         {.25f, 0},
         {.75f, 1},
         {10, 0},
         {0, 0},
         {0, 0},
         {210, 50, 200, 200}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Child(c);
        ExpectRect(rt->Rect(), c.expected);
        ExpectRect(rt->ScreenRect(), c.expected); // the canvas is at scale 1 here
        // Size is the resulting size, not sizeDelta: the inset case has a sizeDelta of -20 but a
        // width of 380.
        EXPECT_NEAR(rt->Size().x, c.expected.width, 1e-3f);
        EXPECT_NEAR(rt->Size().y, c.expected.height, 1e-3f);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    // The off-centre pivot makes the offset setters correct anchoredPosition as well as sizeDelta;
    // a mistake there would move the corner meant to stay.
    RectTransform* rt = Child({"stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {.3f, .8f}, {}});
    // The order designers set them in: anchors, then lower-left offset, then upper-right offset.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Left 100 + 10, bottom 50 + 20, right 500 - 30 = 470 and top 250 - 40 = 210, which leaves 360
    // x 140.
    ExpectRect(rt->Rect(), {110, 70, 360, 140});
    EXPECT_EQ(rt->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-30, -40}));
    rt->SetOffsetMin({0, 0});
    ExpectRect(rt->Rect(), {100, 50, 370, 160}); // upper-right corner stayed
    EXPECT_NEAR(rt->sizeDelta.x, -30, 1e-4f);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform* rt = Child({"half", {.25f, 0}, {.75f, 1}, {0, 0}, {0, 0}, {.5f, .5f}, {}});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    // The anchors already span half of 400, so a width of 50 needs 50 - 200 = -150. The centred
    // pivot stays at x = 300, which puts the left edge at 275.
    EXPECT_NEAR(rt->sizeDelta.x, -150, 1e-4f);
    ExpectRect(rt->Rect(), {275, 110, 50, 80});
}

TEST_F(RectTransformTest, LocalScaleScalesTheSubtreeAboutThePivot) {
    RectTransform* mid = Child({"mid", {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {.5f, .5f}, {}});
    GameObject* leaf = Box("leaf", {0, 0, 10, 10}, mid->gameObject());
    mid->transform()->SetLocalScale({2, 0.5f, 1});
    // mid: centre (300, 150), 200 x 50; the leaf sits at mid's lower-left corner, scaled too.
    ExpectRect(mid->Rect(), {200, 125, 200, 50});
    // Unscaled, the leaf's corner is (-50, -50) from mid's pivot; scaling by (2, 0.5) makes that
    // (-100, -25), hence (200, 125).
    ExpectRect(leaf->GetComponent<RectTransform>()->Rect(), {200, 125, 20, 5});
}

TEST_F(RectTransformTest, ObjectsWithoutARectPassTheirParentsRectThrough) {
    // The holder gets no RectTransform, so the stretched leaf must fill the rectangle of its
    // grandparent.
    GameObject* holder = world.CreateGameObject("holder", parent->transform());
    GameObject* leaf = world.CreateGameObject("leaf", holder->transform());
    auto* rt = leaf->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    ExpectRect(rt->Rect(), {100, 50, 400, 200});
}

TEST_F(RectTransformTest, CanvasUnitsAndPixelsDifferByTheScaleFactor) {
    // The screen size is static state shared by all canvases; the fixture's destructor puts the
    // reference size back for the next test.
    Canvas::SetScreenSize({1280, 720});
    RectTransform* rt = Child({"box", {0, 0}, {0, 0}, {30, 60}, {90, 30}, {0, 0}, {}});
    ExpectRect(rt->Rect(), {130, 110, 90, 30});
    const float s = 1280.0f / 1920.0f;
    ExpectRect(rt->ScreenRect(), {130 * s, 110 * s, 90 * s, 30 * s});
    // Points one canvas unit either side of the left edge, given in pixels. Compared without
    // scaling, 131 * s is about 87 and would fall outside a box starting at 130.
    EXPECT_TRUE(rt->ContainsScreenPoint({131 * s, 111 * s}));
    EXPECT_FALSE(rt->ContainsScreenPoint({129 * s, 111 * s}));
}

} // namespace
} // namespace uitest
