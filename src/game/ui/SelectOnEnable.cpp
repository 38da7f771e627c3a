#include "game/ui/SelectOnEnable.h"

#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace game {

void SelectOnEnable::OnEnable() {
    platform::EventSystem* events = platform::EventSystem::Current();
    if (!events || !firstSelected) return;
    events->SetSelectedGameObject(firstSelected->gameObject());
}

void SelectOnEnable::OnDisable() {
    platform::EventSystem* events = platform::EventSystem::Current();
    if (!events) return;
    const platform::GameObject* selected = events->CurrentSelectedGameObject();
    if (selected && selected->transform()->IsChildOf(transform())) events->SetSelectedGameObject(nullptr);
}

} // namespace game
