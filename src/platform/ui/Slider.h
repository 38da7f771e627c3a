// Slider: a value between minValue and maxValue, shown by a fill rectangle and a handle rectangle
// whose anchors follow the normalised value along the slider's direction, and set by dragging a
// pointer along the slider.
//
// The value is always inside the range (either order of the bounds) and, with wholeNumbers,
// rounded to the nearest integer (halves to even). onValueChanged is raised only when the value
// actually changes; SetValueWithoutNotify changes it silently. Changing the range or wholeNumbers
// re-fits the value (and notifies if that changes it).
//
// Pointers: a pointer going down on the slider moves the value to it, unless it landed on the
// handle, which then keeps its offset to the pointer; dragging moves the value with the pointer
// along the click area (the handle's parent rectangle, else the fill's parent, else the slider).
// Only the pointer that holds the slider drags it; another finger on the same slider is ignored.
// Components next to the slider receive the same pointer-up and end-of-drag notifications.
//
// Navigation: moves along the slider's own axis step the value (1 with wholeNumbers, a tenth of
// the range otherwise) instead of leaving the slider, in Automatic mode.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/ISubmitHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button;

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler,
               public ISubmitHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Designer values.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // With the threshold a short tap that wobbles a little stays a tap (no drag starts).
    bool useDragThreshold = true;
    // Submit (Enter, a pad's A) while the slider is selected presses this button, e.g. the button
    // of a menu page that goes on, so a page whose values can stay as they are is left with one
    // key. Unset: Submit does nothing here.
    Ref<Button> submitButton;

    Event<float> onValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    bool WholeNumbers() const { return wholeNumbers; }
    float Value() const { return value; }
    float NormalizedValue() const;

    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    // Non-finite values are ignored.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetNormalizedValue(float n);

    RectTransform::Axis GetAxis() const;
    bool IsReversed() const;
    // Lays the fill and the handle out for the present value.
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnMove(MoveDirection direction) override;
    void OnSubmit() override;
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    bool MayDrag() const;
    void UpdateDrag(Vector2 screenPosition);
    RectTransform* ClickRect() const;
    float StepSize() const;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    Vector2 dragOffset;
};

} // namespace platform
