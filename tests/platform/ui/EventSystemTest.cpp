/*
 * Feeds made-up pointer events and navigation moves into the fixture's event system and checks who
 * receives them. A press picks its target by raycast, later moves and the release go to that
 * target, and the outcome shows up in a click counter, in slider values, or in the fixture's log
 * as name.event#pointer entries. The navigation tests reuse the same counter and add a small
 * layout of buttons.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

struct ClickCounter : Component {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

class EventSystemTest : public UiFixture {
protected:
    // The base fixture is built before this member, so world is ready to use here.
    ClickCounter* counter = world.CreateGameObject("counter")->AddComponent<ClickCounter>();
    // Returns its argument so that a button can be made and wired up in one expression.
    Button* Counted(Button* b) {
        b->onClick.Add(counter, &ClickCounter::OnClick);
        return b;
    }
};

TEST_F(EventSystemTest, HitTestingPicksTheTopmostTakingTarget) {
    GameObject* back = ImageBox("back", {0, 0, 400, 400});
    GameObject* front = ImageBox("front", {100, 100, 100, 100});
    GameObject* child = ImageBox("child", {0, 0, 50, 50}, back); // drawn after back, before front
    EXPECT_EQ(events->Raycast({150, 150}), front);               // later sibling over earlier
    EXPECT_EQ(events->Raycast({20, 20}), child);                 // child over parent
    EXPECT_EQ(events->Raycast({300, 300}), back);
    EXPECT_EQ(events->Raycast({500, 500}), nullptr);

    // Pointers pass through what does not take them.
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(events->Raycast({150, 150}), back);
    front->GetComponent<Image>()->raycastTarget = true;
    front->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(events->Raycast({150, 150}), back);
    front->GetComponent<Image>()->SetEnabled(true);
    front->SetActive(false);
    EXPECT_EQ(events->Raycast({150, 150}), back);
    front->SetActive(true);
    // The group sits on the same object as the image and still makes it transparent to pointers.
    // It stays in place, so front takes nothing for the rest of the test.
    front->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
    EXPECT_EQ(events->Raycast({150, 150}), back);
    // Labels do not hide what is under them unless asked.
    GameObject* label = Box("label", {0, 0, 400, 400});
    // The label was created last and lies on top of back, so only the text's default setting lets
    // the pointer through.
    label->AddComponent<Text>();
    EXPECT_EQ(events->Raycast({300, 300}), back);

    // A canvas with a higher sorting order is on top whatever the creation order.
    GameObject* overlayRoot = world.CreateGameObject("overlay");
    overlayRoot->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = 3; });
    GameObject* overlay = ImageBox("overlay-image", {0, 0, 400, 400}, overlayRoot);
    // 10 beats the overlay's 3, so the older canvas wins; at 0 it loses again.
    canvas->sortingOrder = 10;
    EXPECT_EQ(events->Raycast({300, 300}), back);
    canvas->sortingOrder = 0;
    EXPECT_EQ(events->Raycast({300, 300}), overlay);
}

TEST_F(EventSystemTest, LockedControlsLetPointersThrough) {
    // Both buttons cover the same square; the later one is on top.
    Button* under = Counted(MakeButton("under", {0, 0, 200, 200}));
    Button* over = Counted(MakeButton("over", {0, 0, 200, 200}));
    over->SetInteractable(false);
    EXPECT_EQ(events->Raycast({50, 50}), under->gameObject());
    events->PointerDown(0, {50, 50});
    events->PointerUp(0, {50, 50});
    EXPECT_EQ(counter->clicks, 1);
    over->SetInteractable(true);
    EXPECT_EQ(events->Raycast({50, 50}), over->gameObject());
    // A canvas group that forbids interaction locks every control below it.
    over->gameObject()->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.interactable = false; });
    // The button's own flag is still true here; the group alone locks it.
    EXPECT_FALSE(over->IsInteractable());
    EXPECT_EQ(events->Raycast({50, 50}), under->gameObject());
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameButtonWithoutADrag) {
    Button* a = Counted(MakeButton("a", {0, 0, 200, 200}));
    MakeButton("b", {300, 0, 200, 200});
    // A label child of the button passes the click on to it.
    GameObject* label = Box("label", {10, 10, 50, 50}, a->gameObject());
    label->AddComponent<Text>([](Text& t) { t.raycastTarget = true; });

    events->PointerDown(PointerEventData::kMousePointerId, {20, 20});
    // The press landed on the label and moved 5 units, under the drag threshold of 10, so the
    // button still counts a click.
    events->PointerUp(PointerEventData::kMousePointerId, {25, 20}); // inside the threshold
    EXPECT_EQ(counter->clicks, 1);

    events->PointerDown(0, {100, 100});
    events->PointerUp(0, {350, 100}); // released over another button
    EXPECT_EQ(counter->clicks, 1);

    events->PointerDown(0, {100, 100});
    events->PointerMove(0, {150, 100}); // a drag; the button does not drag, so nothing starts
    events->PointerUp(0, {100, 100});
    // The pointer travelled 50 units, but with no drag to take over, the press remains a click.
    EXPECT_EQ(counter->clicks, 2);

    a->SetInteractable(false);
    // Pressing from code obeys the same lock as a pointer.
    a->Press();
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(EventSystemTest, ADragPastTheThresholdCancelsTheClick) {
    GameObject* pad = ImageBox("pad", {0, 0, 400, 400});
    // Button and drag handler share one object, so the same press could end as a click or as a
    // drag.
    Counted(pad->AddComponent<Button>());
    struct Draggable : Component, IDragHandler {
        int drags = 0;
        void OnDrag(const PointerEventData&) override { ++drags; }
    };
    auto* draggable = pad->AddComponent<Draggable>();
    Record(pad, "pad");

    events->PointerDown(0, {100, 100});
    events->PointerMove(0, {109, 100}); // 9 < 10: not yet
    EXPECT_EQ(draggable->drags, 0);
    // Reaching the threshold exactly is enough, and the move that starts the drag also delivers
    // the first OnDrag.
    events->PointerMove(0, {110, 100});
    EXPECT_EQ(draggable->drags, 1);
    events->PointerUp(0, {100, 100}); // back where it started: still no click
    EXPECT_EQ(counter->clicks, 0);
    // The release is reported before the end of the drag, and there is no click entry.
    EXPECT_EQ(log, (std::vector<std::string>{"pad.down#0", "pad.begin#0", "pad.up#0", "pad.end#0"}));
}

TEST_F(EventSystemTest, DragThresholdIsInCanvasUnits) {
    Canvas::SetScreenSize({1280, 720}); // 10 canvas units are 6.67 pixels
    GameObject* box = ImageBox("box", {0, 0, 400, 400});
    Record(box, "box");
    // An empty handler is enough to make the box draggable.
    struct Draggable : Component, IDragHandler {
        void OnDrag(const PointerEventData&) override {}
    };
    box->AddComponent<Draggable>();
    events->PointerDown(3, {50, 50});
    // 6.5 pixels are 9.75 canvas units at scale 2/3, just short of 10; 6.8 pixels are 10.2 and
    // start the drag.
    events->PointerMove(3, {50, 56.5f});
    EXPECT_FALSE(events->GetPointer(3)->dragging);
    events->PointerMove(3, {50, 56.8f});
    EXPECT_TRUE(events->GetPointer(3)->dragging);
    events->PointerUp(3, {50, 56.8f});
    EXPECT_EQ(log, (std::vector<std::string>{"box.down#3", "box.begin#3", "box.up#3", "box.end#3"}));
}

TEST_F(EventSystemTest, SliderFollowsItsPointerAndItsNeighboursHearTheRelease) {
    // The track runs from x = 100 to 500 for values -1 to 1, so x = 200 is a quarter of the way:
    // -1 + 0.25 * 2 = -0.5.
    Slider* slider = MakeSlider("aim", {100, 100, 400, 40}, -1, 1);
    Record(slider->gameObject(), "aim");
    events->PointerDown(0, {200, 120}); // off the handle: the value jumps to the finger
    EXPECT_FLOAT_EQ(slider->Value(), -0.5f);
    events->PointerMove(0, {300, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    events->PointerMove(0, {900, 900}); // captured: still dragging far outside, clamped
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    events->PointerUp(0, {400, 500});
    // x = 400 is three quarters along the track, which gives 0.5 even though y is far off the
    // slider.
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f); // the release point counts before the release
    EXPECT_EQ(log, (std::vector<std::string>{"aim.down#0", "aim.begin#0", "aim.up#0", "aim.end#0"}));

    // A tap is a pointer-up (and a click) without an end of drag.
    log.clear();
    // 50 of 400 units along gives -1 + 0.125 * 2 = -0.75.
    events->PointerDown(1, {150, 110});
    events->PointerUp(1, {150, 110});
    EXPECT_FLOAT_EQ(slider->Value(), -0.75f);
    EXPECT_EQ(log, (std::vector<std::string>{"aim.down#1", "aim.up#1", "aim.click#1"}));
}

TEST_F(EventSystemTest, GrabbingTheHandleKeepsItsOffset) {
    Slider* slider = MakeSlider("aim", {100, 100, 400, 40}, 0, 1, 40);
    slider->SetValue(0.5f); // handle centre at x = 300, 40 wide
    // The handle spans 280 to 320, so this press grabs it 10 units right of its centre and the
    // value must not jump to 0.525.
    events->PointerDown(0, {310, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    events->PointerMove(0, {350, 120});
    // The grab offset is taken off: 350 - 10 = 340, and (340 - 100) / 400 = 0.6.
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
}

TEST_F(EventSystemTest, TwoFingersDragTwoSlidersEachFollowingItsOwn) {
    Slider* left = MakeSlider("left", {0, 0, 800, 100}, 0, 1);
    Slider* right = MakeSlider("right", {1000, 0, 800, 100}, 0, 1);
    Record(left->gameObject(), "left");
    Record(right->gameObject(), "right");
    const int f0 = 0, f1 = 1;
    events->PointerDown(f0, {100, 50});
    events->PointerDown(f1, {1700, 50});
    // The fingers move in turn, so a slider that listened to the wrong pointer would show it in
    // the same round. The left value ends at 600 / 800 = 0.75 and the right at 200 / 800 = 0.25.
    for (int i = 1; i <= 5; ++i) {
        events->PointerMove(f0, {100.0f + 100 * i, 50});
        events->PointerMove(f1, {1700.0f - 100 * i, 90.0f + 100 * i}); // wanders off vertically too
        EXPECT_FLOAT_EQ(left->Value(), (100.0f + 100 * i) / 800);
        EXPECT_FLOAT_EQ(right->Value(), (700.0f - 100 * i) / 800);
    }
    events->PointerUp(f0, {600, 50});
    // Both drags begin in the first round, since each finger moves at least 100 units there.
    // Nothing of pointer 1 may end when pointer 0 lifts.
    EXPECT_EQ(log, (std::vector<std::string>{"left.down#0", "right.down#1", "left.begin#0", "right.begin#1",
                                             "left.up#0", "left.end#0"}));
    // The other finger is still dragging its slider.
    events->PointerMove(f1, {1100, 50});
    EXPECT_FLOAT_EQ(right->Value(), 100.0f / 800);
    EXPECT_FLOAT_EQ(left->Value(), 600.0f / 800);
    events->PointerUp(f1, {1100, 50});
    // The earlier entries were compared above, so just the last two are looked at.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"right.up#1", "right.end#1"}));
}

TEST_F(EventSystemTest, ASecondFingerOnAHeldSliderIsIgnored) {
    Slider* slider = MakeSlider("aim", {0, 0, 800, 100}, 0, 1);
    Record(slider->gameObject(), "aim");
    events->PointerDown(0, {200, 50});
    events->PointerDown(1, {600, 50});
    // 700 would mean 0.875; the value has to stay at the first finger's 200 / 800 = 0.25.
    events->PointerMove(1, {700, 50});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    events->PointerUp(1, {700, 50});
    events->PointerMove(0, {400, 50});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    events->PointerUp(0, {400, 50});
    // The ignored finger leaves no entries at all, not even a press or a release.
    EXPECT_EQ(log, (std::vector<std::string>{"aim.down#0", "aim.begin#0", "aim.up#0", "aim.end#0"}));
    // Free again: another finger takes it.
    events->PointerDown(1, {800 * 0.125f, 50});
    EXPECT_FLOAT_EQ(slider->Value(), 0.125f);
}

TEST_F(EventSystemTest, ALockedSliderStopsFollowingButStillHearsTheRelease) {
    Slider* slider = MakeSlider("aim", {0, 0, 800, 100}, 0, 1);
    Record(slider->gameObject(), "aim");
    events->PointerDown(0, {200, 50});
    events->PointerMove(0, {400, 50});
    slider->SetInteractable(false); // the hook was thrown
    // Following this move would give 0.75.
    events->PointerMove(0, {600, 50});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // The log must still get its up and end entries, so that whoever waits for the release is not
    // left hanging by the lock.
    events->PointerUp(0, {600, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"aim.down#0", "aim.begin#0", "aim.up#0", "aim.end#0"}));
    // While locked, touches do not reach it at all.
    log.clear();
    events->PointerDown(0, {100, 50});
    events->PointerUp(0, {100, 50});
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

TEST_F(EventSystemTest, CancelledTouchReleasesWithoutClick) {
    Counted(MakeButton("b", {0, 0, 200, 200}));
    events->PointerDown(0, {50, 50});
    // A cancel clears the pointer's pressed and hover state as a release would, but never clicks.
    events->PointerCancel(0);
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_FALSE(events->IsPointerDown(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, TargetsDestroyedMidGestureAreDroppedSafely) {
    Slider* slider = MakeSlider("aim", {0, 0, 800, 100}, 0, 1);
    Button* b = Counted(MakeButton("b", {0, 200, 200, 200}));
    events->PointerDown(0, {200, 50});
    events->PointerMove(0, {400, 50});
    // Two kinds of gesture are now open: a drag on the slider and a press on the button.
    events->PointerDown(1, {50, 250});
    world.DestroyImmediate(slider->gameObject());
    world.DestroyImmediate(b->gameObject());
    // The event system still has both pointers down while their targets are gone; the moves and
    // releases must find nothing to call and still close the gestures.
    events->PointerMove(0, {500, 50});
    events->PointerUp(0, {500, 50});
    events->PointerUp(1, {50, 250});
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_FALSE(events->IsPointerDown(0));
}

TEST_F(EventSystemTest, PressedAndHoveredStatesTintTheTargetGraphic) {
    Button* b = MakeButton("b", {0, 0, 200, 200});
    Image* image = b->GetComponent<Image>();
    ASSERT_EQ(b->targetGraphic.Get(), image);
    events->PointerMove(PointerEventData::kMousePointerId, {50, 50});
    // The mouse hovers without pressing, so the button is highlighted before any click.
    EXPECT_EQ(b->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image->Tint(), b->colors.highlightedColor);
    events->PointerDown(PointerEventData::kMousePointerId, {50, 50});
    EXPECT_EQ(image->Tint(), b->colors.pressedColor);
    events->PointerUp(PointerEventData::kMousePointerId, {50, 50});
    // Pressing selected it; the mouse is still over it.
    EXPECT_EQ(b->CurrentSelectionState(), Selectable::SelectionState::Selected);
    events->PointerMove(PointerEventData::kMousePointerId, {500, 500});
    // Both steps are needed to get back to the normal colour: the mouse has to leave and the
    // selection has to be cleared.
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(image->Tint(), b->colors.normalColor);
    // The game's colour is kept under the tint.
    image->color = Color(1, 0, 0, 1);
    b->SetInteractable(false);
    // The drawn colour is the product of the two, so the tint never overwrites the image's own
    // colour.
    EXPECT_EQ(image->DrawColor(), Color(1, 0, 0, 1) * b->colors.disabledColor);
}

class NavigationTest : public EventSystemTest {
protected:
    // A column of three buttons and one level with the middle one, to its right.
    Button* top = Counted(MakeButton("top", {100, 700, 300, 100}));
    // y grows upward, so Down leads from top at 700 to middle at 500 and bottom at 300.
    Button* middle = MakeButton("middle", {100, 500, 300, 100});
    Button* bottom = MakeButton("bottom", {100, 300, 300, 100});
    Button* side = MakeButton("side", {800, 500, 300, 100});
};

TEST_F(NavigationTest, MovesGoToTheNearestSelectableInThatDirection) {
    events->Move(MoveDirection::Down); // nothing selected and no first selection: nothing
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
    events->firstSelected = top->gameObject();
    // With nothing selected, the first move just selects firstSelected; it does not step on from
    // there.
    events->Move(MoveDirection::Down);
    EXPECT_EQ(events->CurrentSelectedGameObject(), top->gameObject());
    events->Move(MoveDirection::Down);
    EXPECT_EQ(events->CurrentSelectedGameObject(), middle->gameObject());
    events->Move(MoveDirection::Right);
    EXPECT_EQ(events->CurrentSelectedGameObject(), side->gameObject());
    events->Move(MoveDirection::Right); // nothing further right
    EXPECT_EQ(events->CurrentSelectedGameObject(), side->gameObject());
    events->Move(MoveDirection::Left);
    EXPECT_EQ(events->CurrentSelectedGameObject(), middle->gameObject());
    bottom->SetInteractable(false);
    // The locked button is skipped and nothing else lies below, so the selection stays put.
    events->Move(MoveDirection::Down);
    EXPECT_EQ(events->CurrentSelectedGameObject(), middle->gameObject());
    EXPECT_TRUE(middle->HasSelection());
    EXPECT_FALSE(side->HasSelection());
}

TEST_F(NavigationTest, ExplicitLinksAndSubmitAndCancel) {
    middle->navigation.mode = Selectable::Navigation::Mode::Explicit;
    // By position Down would lead to bottom; linking it to top shows that the explicit link wins.
    middle->navigation.selectOnDown = top;
    events->SetSelectedGameObject(middle->gameObject());
    events->Move(MoveDirection::Down);
    EXPECT_EQ(events->CurrentSelectedGameObject(), top->gameObject());
    // Submitting acts on the selected button as a click does, and top is the one wired to the
    // counter.
    events->Submit();
    EXPECT_EQ(counter->clicks, 1);
    // Static because the lambda below has no captures and becomes a plain function pointer. The
    // separate reset matters when the test runs again in the same process, as the initialiser runs
    // only once.
    static int cancels = 0;
    cancels = 0;
    events->onCancel.Add(+[] { ++cancels; });
    events->Cancel();
    EXPECT_EQ(cancels, 1);
    // Switching the selected object off clears the selection.
    top->gameObject()->SetActive(false);
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

} // namespace
} // namespace uitest
