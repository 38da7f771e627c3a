/*
 * Checks three components that lay out or colour slider UI, by building small object trees in a
 * world and reading the results back from the rects and texts. One switches a rect between two
 * stored placements, one insets the slider area by measured widths, and one swaps two label
 * colours as a slider moves. Components get their references in the AddComponent callback. Only
 * the colour test steps the engine; the layout tests call the components directly.
 */
#include <gtest/gtest.h>

#include "game/input/PlayerSliders.h"
#include "game/input/PlayerSlidersSlide.h"
#include "game/input/SliderScaller.h"
#include "platform/app/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class SliderLayoutTest : public ::testing::Test {
protected:
    RectTransform* Rect(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                        Vector2 offsetMax) {
        return world.CreateGameObject(name)->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = anchorMin;
            rt.anchorMax = anchorMax;
            rt.SetOffsetMin(offsetMin);
            rt.SetOffsetMax(offsetMax);
        });
    }
    // Compares anchors as well as offsets, because offsets are measured from the anchors: equal
    // offsets under different anchors describe a different rectangle.
    static void ExpectPlacement(const RectTransform* rt, Vector2 aMin, Vector2 aMax, Vector2 oMin,
                                Vector2 oMax) {
        EXPECT_EQ(rt->anchorMin, aMin);
        EXPECT_EQ(rt->anchorMax, aMax);
        EXPECT_EQ(rt->OffsetMin(), oMin);
        EXPECT_EQ(rt->OffsetMax(), oMax);
    }

    Engine engine;
    World& world = engine.GetWorld();
};

TEST_F(SliderLayoutTest, SliderScallerPicksThePlacementForTheNumberOfViews) {
    // The starting placement differs from both configured ones in every value, so a field that
    // SetSplitScreen failed to write would show up.
    RectTransform* area = Rect("area", {0.2f, 0.2f}, {0.4f, 0.4f}, {7, 7}, {-7, -7});
    auto* scaller =
        world.CreateGameObject("scaller")->AddComponent<game::SliderScaller>([&](game::SliderScaller& s) {
            s.sliderRectTransform = area;
            s.anchorMinSlitScreen = {0, 0};
            s.anchorMaxSlitScreen = {1, 1};
            s.offsetMinSlitScreen = {10, 20};
            s.offsetMaxSlitScreen = {-30, -40};
            s.anchorMinNotSplitScreen = {-1, 0};
            s.anchorMaxNotSplitScreen = {1, 0.5f};
            s.offsetMinNotSplitScreen = {1, 2};
            s.offsetMaxNotSplitScreen = {3, 4};
        });
    scaller->SetSplitScreen(true);
    ExpectPlacement(area, {0, 0}, {1, 1}, {10, 20}, {-30, -40});
    scaller->SetSplitScreen(false);
    ExpectPlacement(area, {-1, 0}, {1, 0.5f}, {1, 2}, {3, 4});
    // Switching back shows that the stored placements survive a switch and that neither mode is a
    // one-time change.
    scaller->SetSplitScreen(true);
    ExpectPlacement(area, {0, 0}, {1, 1}, {10, 20}, {-30, -40});
}

// Adds the three rects that PlayerSliders reads or moves. Make is called by each test rather than
// from SetUp, because the width present at creation decides whether the area is adjusted at once.
class PlayerSlidersTest : public SliderLayoutTest {
protected:
    // The legend is inset 30 from the left; the no-player item is `noPlayerWidth` wide.
    game::PlayerSliders* Make(float noPlayerWidth) {
        legend = Rect("legend", {0, 0}, {1, 1}, {30, 0}, {-30, 0});
        noPlayer = world.CreateGameObject("no player")->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.sizeDelta = {noPlayerWidth, 50};
        });
        // These uneven offsets match no adjusted result expected below, so a test can tell an
        // untouched area from an adjusted one.
        sliders = Rect("sliders", {0, 0}, {1, 1}, {5, 6}, {-7, -8});
        return world.CreateGameObject("player sliders")
            ->AddComponent<game::PlayerSliders>([&](game::PlayerSliders& p) {
                p.thisRectTransform = sliders;
                p.noPlayerRectTransform = noPlayer;
                p.legendrectTransform = legend;
            });
    }
    RectTransform* legend = nullptr;
    RectTransform* noPlayer = nullptr;
    RectTransform* sliders = nullptr;
};

TEST_F(PlayerSlidersTest, TheSliderAreaIsInsetByTheLegendAndHalfTheNoPlayerItem) {
    game::PlayerSliders* p = Make(100); // adjusts when created
    // Legend inset plus half the item: 30 + 100 / 2 = 80, mirrored as -80 on the right. The
    // vertical offsets 6 and -8 are replaced by 0.
    EXPECT_EQ(sliders->OffsetMin(), Vector2(80, 0));
    EXPECT_EQ(sliders->OffsetMax(), Vector2(-80, 0));
    EXPECT_FLOAT_EQ(p->lastNoPlayerWidth, 100.0f);

    // Unchanged width: nothing is touched, even what someone else moved meanwhile.
    sliders->SetOffsetMin({1, 1});
    // The width is still 100, as at the last adjustment. Had the area been recomputed, its left
    // offset would be back at 80.
    p->AdjustRectTransform();
    EXPECT_EQ(sliders->OffsetMin(), Vector2(1, 1));

    // The new width triggers the adjustment, which then also picks up the moved legend: 10 + 60 /
    // 2 = 40. The right side mirrors this left inset; the legend's own right offset, given as -30,
    // would have led to -60.
    noPlayer->sizeDelta.x = 60;
    legend->SetOffsetMin({10, 0});
    p->AdjustRectTransform();
    EXPECT_EQ(sliders->OffsetMin(), Vector2(40, 0));
    EXPECT_EQ(sliders->OffsetMax(), Vector2(-40, 0));
    EXPECT_FLOAT_EQ(p->noPlayerWidth, 60.0f);
}

TEST_F(PlayerSlidersTest, ANoPlayerItemOfWidthZeroAtFirstLeavesTheAreaAlone) {
    // A recomputation at width 0 would have moved the left offset to 30 + 0 / 2 = 30; instead the
    // offsets given in Make remain.
    game::PlayerSliders* p = Make(0);
    EXPECT_EQ(sliders->OffsetMin(), Vector2(5, 6));
    EXPECT_EQ(sliders->OffsetMax(), Vector2(-7, -8));
    EXPECT_FLOAT_EQ(p->noPlayerWidth, 0.0f);
    noPlayer->sizeDelta.x = 20;
    p->AdjustRectTransform();
    // The first width other than zero starts the adjustment: 30 + 20 / 2 = 40.
    EXPECT_EQ(sliders->OffsetMin(), Vector2(40, 0));
}

// The two labels take opposite colours: text has the enabled colour while a player is chosen,
// infoText while none is.
TEST_F(SliderLayoutTest, PlayerSlidersSlideColoursItsLabelsByWhetherAPlayerIsChosen) {
    const Color on{0.9f, 0.8f, 0.1f, 1.0f};
    const Color off{0.2f, 0.2f, 0.2f, 0.5f};
    GameObject* go = world.CreateGameObject("player slider");
    auto* slider = go->AddComponent<Slider>([](Slider& s) {
        s.SetMaxValue(5);
        s.SetWholeNumbers(true);
    });
    auto* text = world.CreateGameObject("label")->AddComponent<Text>();
    auto* info = world.CreateGameObject("info")->AddComponent<Text>();
    auto* slide = go->AddComponent<game::PlayerSlidersSlide>([&](game::PlayerSlidersSlide& p) {
        p.slider = slider;
        p.text = text;
        p.infoText = info;
        p.enabledColor = on;
        p.disabledColor = off;
    });
    // The cast selects the OnSliderSlide that takes a float, matching the value the slider
    // reports.
    slider->onValueChanged.Add(slide, static_cast<void (game::PlayerSlidersSlide::*)(float)>(
                                          &game::PlayerSlidersSlide::OnSliderSlide));
    engine.Frame(1.0 / 60); // first coloured before its first frame
    EXPECT_EQ(text->color, off);
    EXPECT_EQ(info->color, on);

    struct Case {
        float value;
        bool chosen;
    } cases[] = {{1, true}, {4, true}, {0, false}, {5, true}};
    // Zero is the only value that counts as no player; the maximum, 5, is still a player. Starting
    // from 0, each case differs from the value before it, so every SetValue is a real change, and
    // the colours have to flip in both directions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->SetValue(c.value);
        EXPECT_EQ(text->color, c.chosen ? on : off);
        EXPECT_EQ(info->color, c.chosen ? off : on);
    }
}

} // namespace
