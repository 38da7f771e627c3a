/*
 * Turns pointer, selection and interactable state into a tint, and finds the control that
 * navigation moves to. Event handlers update the stored pointer ids or the selection flag, then
 * RefreshState works out the state afresh and tints the target graphic. Requests to select go
 * through the EventSystem, while the flag itself changes in OnSelect, OnDeselect and OnDisable. A
 * move runs from OnMove through FindSelectableOn to the method for its direction, which follows an
 * explicit link or searches the world.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <limits>

#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

Vector2 CenterOf(const Selectable* s) {
    const RectTransform* rt = s->GetComponent<RectTransform>();
    return rt ? rt->ScreenRect().Center() : Vector2{};
}

// Filters the candidates of FindSelectable. A control with mode None is therefore never found by
// the search, though an explicit link can still name it.
bool Navigable(const Selectable* s) {
    return s && s->IsAlive() && s->IsActiveAndEnabled() && s->IsInteractable() &&
           s->navigation.mode != Selectable::Navigation::Mode::None;
}

} // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    if (!value) {
        // A locked control lets go of its pointers; they must not press it when it unlocks.
        pointersDown.clear();
    }
    RefreshState();
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order of the tests is the priority: a selected control under the pointer shows as
    // Selected, and a locked one as Disabled even while pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (IsPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (CurrentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha too, so an alpha of 0.5 with multiplier 2 becomes 1.
    g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(gameObject());
}

Selectable* Selectable::FindSelectable(Vector2 direction) const {
    const Vector2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return nullptr;
    const Vector2 from = CenterOf(this);
    std::vector<Selectable*> all;
    world()->FindObjectsOfType<Selectable>(all);
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : all) {
        if (s == this || !Navigable(s)) continue;
        const Vector2 to = CenterOf(s) - from;
        const float along = Vector2::Dot(dir, to);
        // Drops whatever lies behind or exactly sideways. It also drops a control with the same
        // centre, which would make the score below 0 / 0.
        if (along <= 0.0f) continue;
        // Favours what is both close and in line: dot / distance^2.
        const float score = along / to.SqrMagnitude();
        // Moving right, a control at (100, 0) scores 100 / 10000 = 0.01 and beats a nearer one at
        // (60, 60) with 60 / 7200 = 0.0083. On equal scores the one found first stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// Goes through the virtual methods, so a derived control that overrides one of them also changes
// where OnMove leads.
Selectable* Selectable::FindSelectableOn(MoveDirection direction) const {
    switch (direction) {
    case MoveDirection::Left: return FindSelectableOnLeft();
    case MoveDirection::Right: return FindSelectableOnRight();
    case MoveDirection::Up: return FindSelectableOnUp();
    case MoveDirection::Down: return FindSelectableOnDown();
    case MoveDirection::None: break;
    }
    return nullptr;
}

namespace {
using Mode = Selectable::Navigation::Mode;
bool AllowsHorizontal(Mode m) {
    return m == Mode::Horizontal || m == Mode::Automatic;
}
bool AllowsVertical(Mode m) {
    return m == Mode::Vertical || m == Mode::Automatic;
}
} // namespace

Selectable* Selectable::FindSelectableOnLeft() const {
    // An explicit link is returned as it stands, without the Navigable test that searched
    // candidates pass.
    if (navigation.mode == Mode::Explicit) return navigation.selectOnLeft.Get();
    return AllowsHorizontal(navigation.mode) ? FindSelectable({-1, 0}) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation.mode == Mode::Explicit) return navigation.selectOnRight.Get();
    return AllowsHorizontal(navigation.mode) ? FindSelectable({1, 0}) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation.mode == Mode::Explicit) return navigation.selectOnUp.Get();
    return AllowsVertical(navigation.mode) ? FindSelectable({0, 1}) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation.mode == Mode::Explicit) return navigation.selectOnDown.Get();
    return AllowsVertical(navigation.mode) ? FindSelectable({0, -1}) : nullptr;
}

// An id that is not in the list changes nothing, so a release is accepted even when its press was
// refused.
void Selectable::Remove(std::vector<int>& ids, int id) {
    std::erase(ids, id);
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
    if (!IsInteractable()) return;
    if (navigation.mode != Navigation::Mode::None) Select();
    if (std::find(pointersDown.begin(), pointersDown.end(), eventData.pointerId) == pointersDown.end())
        pointersDown.push_back(eventData.pointerId);
    RefreshState();
}

// Does not ask IsInteractable as OnPointerDown does: a press begun before a canvas group locked
// the control must still be released, or the control would show as pressed after unlocking.
void Selectable::OnPointerUp(const PointerEventData& eventData) {
    Remove(pointersDown, eventData.pointerId);
    RefreshState();
}

void Selectable::OnPointerEnter(const PointerEventData& eventData) {
    if (std::find(pointersInside.begin(), pointersInside.end(), eventData.pointerId) == pointersInside.end())
        pointersInside.push_back(eventData.pointerId);
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData& eventData) {
    Remove(pointersInside, eventData.pointerId);
    RefreshState();
}

void Selectable::OnSelect() {
    hasSelection = true;
    RefreshState();
}

void Selectable::OnDeselect() {
    hasSelection = false;
    RefreshState();
}

void Selectable::OnMove(MoveDirection direction) {
    Selectable* target = FindSelectableOn(direction);
    // The active check matters for explicit links; the search has already left out inactive
    // controls.
    if (target && target->IsActiveAndEnabled()) target->Select();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RefreshState();
}

void Selectable::OnDisable() {
    pointersInside.clear();
    pointersDown.clear();
    // Clears the selection only when this object holds it; otherwise disabling one control would
    // deselect another.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    // Reset here as well, so the flag is cleared even when there is no current event system.
    hasSelection = false;
    // Sets the normal colour directly, because RefreshState would choose the disabled colour for a
    // control that is not interactable.
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic.Get()) g->SetTint(colors.normalColor);
}

void Selectable::LateUpdate() {
    RefreshState();
}

} // namespace platform
