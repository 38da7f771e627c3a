/*
 * Clicks and submits both go through Press, so one set of checks guards onClick.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Press() {
    if (!IsAlive() || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::OnSubmit() {
    Press();
}

} // namespace platform
