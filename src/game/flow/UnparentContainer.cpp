#include "game/flow/UnparentContainer.h"

#include "platform/scene/World.h"

namespace game {

void UnparentContainer::Detach() {
    if (platform::Transform* t = thisTransform.Get()) t->SetParent(nullptr, true);
}

void UnparentContainer::Awake() {
    Detach();
    // Removed at the end of the frame: the world may be walking this object's components now.
    world()->Destroy(this);
}

} // namespace game
