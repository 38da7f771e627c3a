/*
 * Tries to select a control as soon as the page is enabled and, if none is found, tries again in
 * Update until one is found or something else holds the selection. Disabling the page undoes only
 * a selection that lies inside it.
 */
#include "game/ui/SelectOnEnable.h"

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace game {

void SelectOnEnable::OnEnable() {
    pending = !SelectFirst();
}

void SelectOnEnable::Update() {
    if (!pending) return;
    const platform::EventSystem* events = platform::EventSystem::Current();
    // Cleared first, so a selection made elsewhere ends the retries; only another failed
    // SelectFirst sets it again.
    pending = false;
    if (events && !events->CurrentSelectedGameObject()) pending = !SelectFirst();
}

bool SelectOnEnable::SelectFirst() {
    platform::EventSystem* events = platform::EventSystem::Current();
    // Without an event system this counts as done, so no retry is scheduled.
    if (!events) return true;
    platform::Selectable* first = firstSelected.Get();
    if (!first) {
        // Controls made at run time (the player sliders) cannot be named in advance: then the
        // first navigable control of the page, in hierarchy order.
        std::vector<platform::Selectable*> controls;
        gameObject()->GetComponentsInChildren(controls);
        for (platform::Selectable* c : controls)
            if (c->navigation.mode != platform::Selectable::Navigation::Mode::None && c->IsInteractable()) {
                first = c;
                break;
            }
    }
    if (!first) return false;
    events->SetSelectedGameObject(first->gameObject());
    return true;
}

void SelectOnEnable::OnDisable() {
    platform::EventSystem* events = platform::EventSystem::Current();
    if (!events) return;
    const platform::GameObject* selected = events->CurrentSelectedGameObject();
    // The parent check leaves alone a selection that has already moved to another page.
    if (selected && selected->transform()->IsChildOf(transform())) events->SetSelectedGameObject(nullptr);
}

} // namespace game
