/*
 * Takes a full list of the hierarchy first, so unparenting cannot disturb the walk, and destroys
 * its own object last.
 */
#include "game/flow/DestroyContainer.h"

#include <vector>

#include "platform/scene/World.h"

namespace game {

void DestroyContainer::Awake() {
    std::vector<platform::Transform*> hierarchy;
    transform()->CollectHierarchy(hierarchy);
    for (platform::Transform* t : hierarchy) t->SetParent(nullptr, true);
    world()->Destroy(gameObject());
}

} // namespace game
