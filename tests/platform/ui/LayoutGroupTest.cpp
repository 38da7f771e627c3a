#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/LayoutGroup.h"

namespace uitest {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    // A 300 x 400 table at (100, 100) with three rows of different heights.
    GameObject* table = Box("table", {100, 100, 300, 400});
    LayoutGroup* group = table->AddComponent<LayoutGroup>([](LayoutGroup& g) {
        g.axis = RectTransform::Axis::Vertical;
        g.spacing = 10;
        g.padding = {5, 15, 20, 0};
    });
    GameObject* a = Box("a", {0, 0, 100, 50}, table);
    GameObject* b = Box("b", {0, 0, 120, 60}, table);
    GameObject* c = Box("c", {0, 0, 80, 40}, table);
    Rectangle R(GameObject* go) { return go->GetComponent<RectTransform>()->Rect(); }
};

TEST_F(LayoutGroupTest, ColumnFollowsSiblingOrderFromTheTop) {
    Canvas::ForceUpdateCanvases(world);
    // Top of the room: 500 - 20 = 480; left: 100 + 5.
    EXPECT_EQ(R(a), (Rectangle{105, 430, 100, 50}));
    EXPECT_EQ(R(b), (Rectangle{105, 360, 120, 60}));
    EXPECT_EQ(R(c), (Rectangle{105, 310, 80, 40}));

    // Reordering is seen without being told (at the next frame's late update).
    c->transform()->SetSiblingIndex(0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(R(c), (Rectangle{105, 440, 80, 40}));
    EXPECT_EQ(R(a), (Rectangle{105, 380, 100, 50}));
    EXPECT_EQ(R(b), (Rectangle{105, 310, 120, 60}));

    // A switched-off row leaves no gap; a new row joins at the end.
    a->SetActive(false);
    GameObject* d = Box("d", {0, 0, 50, 30}, table);
    Canvas::ForceUpdateCanvases(world);
    EXPECT_EQ(R(b), (Rectangle{105, 370, 120, 60}));
    EXPECT_EQ(R(d), (Rectangle{105, 330, 50, 30}));
    world.DestroyImmediate(c);
    Canvas::ForceUpdateCanvases(world);
    EXPECT_EQ(R(b), (Rectangle{105, 420, 120, 60}));
}

TEST_F(LayoutGroupTest, AlignmentAndControlledSizes) {
    group->childAlignment = Alignment::LowerRight;
    Canvas::ForceUpdateCanvases(world);
    // Block of 150 + 20 spacing = 170 sits on the bottom of the room (y = 100), right edge 385.
    EXPECT_EQ(R(c), (Rectangle{305, 100, 80, 40}));
    EXPECT_EQ(R(a), (Rectangle{285, 220, 100, 50}));

    group->childAlignment = Alignment::MiddleCenter;
    group->controlChildWidth = true;
    group->controlChildHeight = true;
    group->CalculateLayout();
    // Room 280 x 380: three rows of (380 - 20) / 3 = 120, full width.
    EXPECT_EQ(R(a), (Rectangle{105, 360, 280, 120}));
    EXPECT_EQ(R(b), (Rectangle{105, 230, 280, 120}));
    EXPECT_EQ(R(c), (Rectangle{105, 100, 280, 120}));
}

TEST_F(LayoutGroupTest, RowsRunLeftToRightAndFollowTheGroupsSize) {
    group->axis = RectTransform::Axis::Horizontal;
    group->padding = {};
    group->childAlignment = Alignment::MiddleLeft;
    Canvas::ForceUpdateCanvases(world);
    EXPECT_EQ(R(a), (Rectangle{100, 275, 100, 50}));
    EXPECT_EQ(R(b), (Rectangle{210, 270, 120, 60}));
    EXPECT_EQ(R(c), (Rectangle{340, 280, 80, 40}));
    EXPECT_FALSE(group->NeedsLayout());
    table->GetComponent<RectTransform>()->sizeDelta.y = 200;
    EXPECT_TRUE(group->NeedsLayout());
    Canvas::ForceUpdateCanvases(world);
    EXPECT_EQ(R(b), (Rectangle{210, 170, 120, 60}));
}

} // namespace
} // namespace uitest
