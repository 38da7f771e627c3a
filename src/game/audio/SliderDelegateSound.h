// SliderDelegateSound: watches a slider and its handle and says when they should sound: the user
// changed the value (DragSliderSound), a drag ended (EndSliderSound), the handle was clicked or the
// system took the slider over (EndSliderSoundAlways), or the drag sound is to be cut without a
// release sound (AbortSound). PlayUISliderSound turns these into sounds.
//
// While the system moves the slider (isSystemSet: a race slider showing its hook's reload) value
// changes are followed but stay silent. It sits on the slider's object, where the pointer release
// and the end of a drag arrive.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Slider.h"

namespace game {

class SliderDelegateSound : public platform::Component,
                            public platform::IPointerUpHandler,
                            public platform::IEndDragHandler {
public:
    platform::Ref<platform::Slider> slider;       // designer: the slider watched
    platform::Ref<platform::Button> sliderHandle; // designer: the slider's clickable handle

    platform::Event<> DragSliderSound;
    platform::Event<> EndSliderSound;
    platform::Event<> EndSliderSoundAlways;
    platform::Event<> AbortSound;

    // designer: set on menu sliders. A keyboard or pad step (a change while no pointer holds the
    // slider) sounds as a grab and a release at once, and lifting a finger ends the sound even
    // when it did not drag, so a menu slider never keeps a drag sound running. Race sliders leave
    // it off: their keys aim every frame and the hook decides when the sound ends.
    bool endsOnRelease = false;

    float currentValue = 0.0f; // the slider value read last
    float lastValue = 0.0f;    // the value at the last reported change
    bool isSystemSet = false;  // the system, not the user, moves the slider

    // Subscribes the value check to the slider's value changes and OnButtonRelease to the handle's click.
    void Awake() override;
    void OnDestroy() override;

    void OnPointerUp(const platform::PointerEventData& eventData) override;
    void OnEndDrag(const platform::PointerEventData& eventData) override;

    // The value check, under the names the screen wiring may use.
    void OnDragSlider();
    void OnDragSlider(float value);
    void UserDragSlider();
    void DOOnDragSliderSound();
    // Raises EndSliderSound.
    void OnSliderRelease();
    // Raises EndSliderSoundAlways.
    void OnButtonRelease();
    // Raises AbortSound.
    void OnAbortSound();
    // With systemSet and not skipEndSound, the taking over also ends a sounding drag (EndSliderSoundAlways).
    void SetSystemSet(bool systemSet, bool skipEndSound);

private:
    void CheckValue();
};

} // namespace game
