/*
 * Links a component to the rest of the scene through its owner: transform and world are looked up
 * there, and enable changes and routines are handed to that world. Without an owner the lookups
 * give null and nothing is forwarded.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

World* Component::world() const {
    return owner ? owner->world() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) return;
    enabledSelf = enabled;
    if (!owner || !owner->ActiveInHierarchy() || !IsAlive()) return;
    if (enabled)
        owner->world()->ActivateComponent(this);
    else
        owner->world()->DeactivateComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner || !IsAlive()) return {};
    return owner->world()->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (owner && handle.Valid()) owner->world()->Routines().Stop(handle);
    // The caller's handle is emptied even when there was nothing to stop.
    handle = {};
}

} // namespace platform
