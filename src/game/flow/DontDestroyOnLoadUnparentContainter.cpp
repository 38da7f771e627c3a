/*
 * Detaches itself first, then flattens the hierarchy from a finished list and destroys its own
 * object last.
 */
#include "game/flow/DontDestroyOnLoadUnparentContainter.h"

#include <vector>

#include "platform/scene/World.h"

namespace game {

void DontDestroyOnLoadUnparentContainter::Awake() {
    Detach();
    std::vector<platform::Transform*> hierarchy;
    transform()->CollectHierarchy(hierarchy);
    for (platform::Transform* t : hierarchy) t->SetParent(nullptr, true);
    world()->Destroy(gameObject());
}

} // namespace game
