// SliderDelegate: one player's touch controls, the aim slider and the flip button, turned into three
// requests tagged with the player's index: aim (DragSlider), throw or release the hook (EndSlider)
// and flip the car (FlipBUtton). When it wakes it hands all three to the input router, so the
// router must exist before the controls are first switched on. The keyboard input drives the same
// entry points, so touch and keys share one road to the car.
//
// The slider's value changes are expected to reach OnDragSlider and the flip button's click
// OnFlipCarClicked (the control cluster's recipe wires both); the pointer-up and end-of-drag of the
// slider arrive here because this component sits on the slider's object. A finger lifting raises
// DragSlider with the final value first, then, if it had dragged, EndSlider: the aim is exact before
// anything is thrown. A tap without a drag aims and raises TapSlider, which the router turns into a
// release when the car's ropes are out (a tap never throws).
//
// The hook's reload feedback is written into the slider silently: a value shown is never taken back
// as an aim, so the gauge falls exactly as the hook thrower computes it.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Slider.h"

namespace game {

class SliderDelegate : public platform::Component,
                       public platform::IPointerUpHandler,
                       public platform::IEndDragHandler {
public:
    int playerID = 0;                                      // designer: carried by every event
    platform::Ref<platform::Slider> throwHookSlider;       // designer: the aim slider
    platform::Ref<platform::Button> throwHookSliderButton; // designer: locked with the slider

    platform::Event<int, float> DragSlider; // (playerID, value): the aim changed or was confirmed
    platform::Event<int> EndSlider;         // (playerID): let go after a drag: throw or release
    platform::Event<int> FlipBUtton;        // (playerID): the flip button was pressed
    platform::Event<int> TapSlider;         // (playerID): the slider was tapped without a drag

    // Subscribes the router's DoMoveSlider, DoThrowHook, OnFlipButton and DoReleaseHook, in that order.
    void Awake() override;

    void OnPointerUp(const platform::PointerEventData& eventData) override;
    void OnEndDrag(const platform::PointerEventData& eventData) override;

    // Raises DragSlider with the slider's current value.
    void OnDragSlider();
    // The same, as the handler of the slider's value change, with the value it reports.
    void OnDragSlider(float value);
    // Raises EndSlider.
    void OnSliderRelease();
    // Raises FlipBUtton.
    void OnFlipCarClicked();

    void SetSliderInteractive(bool interactive);
    // 0 without a slider.
    float GetSliderMaxValue() const;
    // Shows a value on the slider without raising DragSlider; the slider keeps it inside its range.
    void SetSliderValue(float value);
};

} // namespace game
