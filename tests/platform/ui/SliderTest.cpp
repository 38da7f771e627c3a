/*
 * Checks a slider's value rules, its change notifications, the placement of its fill and handle,
 * and its keyboard steps. A listener component records each notified value, so the tests can tell
 * a silent call from one that changed something. The value is clamped to the range and optionally
 * rounded, and its normalised form then drives the anchors of the fill and handle. Tests that
 * adjust the slider first clear the record before the part they judge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"

namespace uitest {
namespace {

struct ValueLog : Component {
    std::vector<float> values;
    void OnValue(float v) { values.push_back(v); }
};

class SliderTest : public UiFixture {
protected:
    Slider* slider = MakeSlider("aim", {100, 100, 400, 40}, -1.0f, 1.0f);
    ValueLog* changes = world.CreateGameObject("listener")->AddComponent<ValueLog>();
    // Subscribed after the slider is built, so setting its initial range leaves nothing in the
    // record.
    void SetUp() override { slider->onValueChanged.Add(changes, &ValueLog::OnValue); }
};

TEST_F(SliderTest, ValueStaysInRangeAndNotifiesOnlyOnChange) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(7.0f);  // clamps to 1
    slider->SetValue(1.0f);  // no change
    slider->SetValue(-3.0f); // clamps to -1
    // Non-finite input is ignored, not clamped: infinity clamped to 1 would have changed the value
    // from -1 and added a fourth entry.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetValue(std::numeric_limits<float>::infinity());
    EXPECT_EQ(changes->values, (std::vector<float>{0.5f, 1.0f, -1.0f}));
    EXPECT_FLOAT_EQ(slider->Value(), -1.0f);

    slider->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(changes->values.size(), 3u);
    // (0.25 + 1) / 2 = 0.625 over the range -1 to 1.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.625f);
}

TEST_F(SliderTest, WholeNumbersRoundHalvesToEven) {
    slider->SetMinValue(0);
    slider->SetMaxValue(6);
    slider->SetWholeNumbers(true);
    changes->values.clear();
    // Halves go to the even neighbour, so 2.5 gives 2 where std::round would give 3.
    const struct {
        float in, out;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {5.7f, 6}, {9.0f, 6}, {-0.4f, 0}};
    for (const auto& c : cases) {
        slider->SetValue(c.in);
        EXPECT_FLOAT_EQ(slider->Value(), c.out) << c.in;
    }
    // 2.5 -> 2, 3.5 -> 4, 2.49 -> 2, 5.7 -> 6, 9 -> 6 (no change), -0.4 -> 0.
    EXPECT_EQ(changes->values, (std::vector<float>{2, 4, 2, 6, 0}));
}

TEST_F(SliderTest, ChangingTheRangeRefitsTheValue) {
    slider->SetValue(0.8f);
    changes->values.clear();
    // Shrinking the range moves the value and notifies too; the first 0.5 in the record comes from
    // here.
    slider->SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    slider->SetMinValue(0.7f); // bounds in either order still hold the value between them
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    slider->SetValue(0.9f);
    // The minimum is now above the maximum, and 0.9 is held to the larger bound, 0.7.
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    EXPECT_EQ(changes->values, (std::vector<float>{0.5f, 0.7f}));
}

TEST_F(SliderTest, FillAndHandleFollowTheNormalisedValue) {
    struct Case {
        Slider::Direction direction;
        float value;
        Vector2 fillMin, fillMax, handleAt;
    } cases[] = {
        {Slider::Direction::LeftToRight, 0.0f, {0, 0}, {0.5f, 1}, {0.5f, 0}},
        {Slider::Direction::LeftToRight, 1.0f, {0, 0}, {1, 1}, {1, 0}},
        {Slider::Direction::RightToLeft, 0.5f, {0.25f, 0}, {1, 1}, {0.25f, 0}},
        {Slider::Direction::BottomToTop, -0.5f, {0, 0}, {1, 0.25f}, {0, 0.25f}},
        {Slider::Direction::TopToBottom, -1.0f, {0, 1}, {1, 1}, {0, 1}},
    };
    // For right to left, 0.5 normalises to 0.75, so the fill starts at 1 - 0.75 = 0.25 and the
    // handle sits there. Only the handle's coordinate along the slider's axis is compared; the
    // other one in handleAt is a filler.
    for (const Case& c : cases) {
        slider->direction = c.direction;
        slider->SetValueWithoutNotify(c.value);
        slider->UpdateVisuals();
        EXPECT_EQ(slider->fillRect->anchorMin, c.fillMin);
        EXPECT_EQ(slider->fillRect->anchorMax, c.fillMax);
        const Vector2 h = slider->handleRect->anchorMin;
        if (slider->GetAxis() == RectTransform::Axis::Horizontal)
            EXPECT_FLOAT_EQ(h.x, c.handleAt.x);
        else
            EXPECT_FLOAT_EQ(h.y, c.handleAt.y);
    }
    // The handle is drawn where the value is: at -1 .. 1 over x = 100 .. 500.
    slider->direction = Slider::Direction::LeftToRight;
    slider->SetValue(0.5f);
    // 0.5 normalises to 0.75, and 100 + 0.75 * 400 = 400. UpdateVisuals is not called this time,
    // so SetValue itself has to move the handle.
    EXPECT_NEAR(slider->handleRect->ScreenRect().Center().x, 400, 1e-3f);
}

TEST_F(SliderTest, KeyboardMovesAlongItsAxisStepTheValue) {
    slider->SetValue(0.0f);
    // Moves go to the selected object, so the slider must be selected first.
    events->SetSelectedGameObject(slider->gameObject());
    events->Move(MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f); // a tenth of the range
    events->Move(MoveDirection::Left);
    events->Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->Value(), -0.2f);
    // A move along the axis is spent on the value and leaves the selection alone.
    EXPECT_EQ(events->CurrentSelectedGameObject(), slider->gameObject());
}

} // namespace
} // namespace uitest
