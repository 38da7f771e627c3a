/*
 * Turns a bounded value into anchors for the fill and handle, and pointer or navigation input back
 * into a value. Every change of the value ends in Set, which fits it to the range, refreshes the
 * layout and then notifies. UpdateDrag and UpdateVisuals both go through GetAxis and IsReversed,
 * so the pointer and the picture agree on direction. A press stores dragOffset and later drags
 * read it, so OnPointerDown has to come before OnDrag.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace platform {

namespace {
float AxisOf(Vector2 v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}
void SetAxisOf(Vector2& v, RectTransform::Axis axis, float f) {
    (axis == RectTransform::Axis::Horizontal ? v.x : v.y) = f;
}
} // namespace

float Slider::NormalizedValue() const {
    // Guards the division when the bounds coincide. Reversed bounds still work, as both
    // differences change sign: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    if (std::abs(maxValue - minValue) < 1e-7f) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == minValue) return;
    minValue = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == maxValue) return;
    maxValue = v;
    Set(value, true);
    // Set returns early when the value still fits, yet its place in the range has moved: 0.5 is
    // halfway along 0 to 1 but a quarter of the way along 0 to 2. This refresh covers that case.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (wholeNumbers == v) return;
    wholeNumbers = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

float Slider::ClampValue(float v) const {
    float c = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) c = std::nearbyint(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    const float next = ClampValue(v);
    if (next == value) return;
    value = next;
    // The layout is refreshed before listeners run, so a handler finds the anchors already
    // matching the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

RectTransform::Axis Slider::GetAxis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft
               ? RectTransform::Axis::Horizontal
               : RectTransform::Axis::Vertical;
}

bool Slider::IsReversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const RectTransform::Axis axis = GetAxis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Both anchors start out spanning the whole parent, and only the slider's axis is
        // narrowed. With n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vector2 lo{0, 0}, hi{1, 1};
        if (IsReversed())
            SetAxisOf(lo, axis, 1.0f - n);
        else
            SetAxisOf(hi, axis, n);
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = IsReversed() ? 1.0f - n : n;
        SetAxisOf(lo, axis, at);
        SetAxisOf(hi, axis, at);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

RectTransform* Slider::ClickRect() const {
    // The parent is measured because the handle and fill themselves move with the value; a drag
    // measured against them would chase its own result.
    for (const Ref<RectTransform>* r : {&handleRect, &fillRect}) {
        if (const RectTransform* rt = r->Get()) {
            if (Transform* parent = rt->transform()->Parent())
                if (auto* p = parent->gameObject()->GetComponent<RectTransform>()) return p;
        }
    }
    return GetComponent<RectTransform>();
}

bool Slider::MayDrag() const {
    return IsAlive() && IsActiveAndEnabled() && IsInteractable();
}

void Slider::UpdateDrag(Vector2 screenPosition) {
    const RectTransform* area = ClickRect();
    if (!area) return;
    const RectTransform::Axis axis = GetAxis();
    const Rectangle r = area->ScreenRect();
    const float length = AxisOf(r.Size(), axis);
    if (!(length > 0.0f)) return;
    const float along = AxisOf(screenPosition - dragOffset, axis) - AxisOf(r.Min(), axis);
    // For an area starting at 100 and 200 long, a point at 150 gives 0.25, or 0.75 when reversed;
    // points beyond the ends stop at 0 or 1.
    float n = std::clamp(along / length, 0.0f, 1.0f);
    if (IsReversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    if (!MayDrag()) return;
    Selectable::OnPointerDown(eventData);
    // Cleared first, so a press beside the handle does not inherit the offset of an earlier grab.
    dragOffset = {};
    const RectTransform* handle = handleRect.Get();
    if (handle && handle->ContainsScreenPoint(eventData.position)) {
        // Grabbing the handle must not make it jump to the finger.
        dragOffset = eventData.position - handle->ScreenRect().Center();
    } else {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = useDragThreshold;
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (!MayDrag()) return;
    UpdateDrag(eventData.position);
}

float Slider::StepSize() const {
    return wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
}

void Slider::OnMove(MoveDirection move) {
    if (!MayDrag()) {
        Selectable::OnMove(move);
        return;
    }
    const bool horizontal = GetAxis() == RectTransform::Axis::Horizontal;
    const bool alongAxis = horizontal ? (move == MoveDirection::Left || move == MoveDirection::Right)
                                      : (move == MoveDirection::Up || move == MoveDirection::Down);
    // A neighbour found in that direction takes the move instead of a step. In Automatic mode the
    // overrides below return null along the slider's own axis, which leaves the move to the
    // slider.
    if (!alongAxis || FindSelectableOn(move)) {
        Selectable::OnMove(move);
        return;
    }
    const bool towardsMin = move == MoveDirection::Left || move == MoveDirection::Down;
    // Right on a RightToLeft slider compares false with true and steps by -1; Down on a
    // TopToBottom one compares true with true and steps by +1.
    const float sign = (towardsMin != IsReversed()) ? -1.0f : 1.0f;
    SetValue(value + sign * StepSize());
}

Selectable* Slider::FindSelectableOnLeft() const {
    if (navigation.mode == Navigation::Mode::Automatic && GetAxis() == RectTransform::Axis::Horizontal)
        return nullptr;
    return Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Automatic && GetAxis() == RectTransform::Axis::Horizontal)
        return nullptr;
    return Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp() const {
    if (navigation.mode == Navigation::Mode::Automatic && GetAxis() == RectTransform::Axis::Vertical)
        return nullptr;
    return Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Automatic && GetAxis() == RectTransform::Axis::Vertical)
        return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // direction, fillRect and handleRect are public fields without setters, so a change to one of
    // them reaches the anchors through this refresh.
    UpdateVisuals();
}

void Slider::OnSubmit() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (Button* button = submitButton.Get()) button->Press();
}

} // namespace platform
