/*
 * Runs a prefab's recipe inside a build scope and returns the root of the copy, telling a recipe
 * that built nothing from a copy that did not survive waking up.
 */
#include "platform/scene/Prefab.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

Prefab::Prefab(std::string prefabName, Recipe prefabRecipe)
    : name(std::move(prefabName)), recipe(std::move(prefabRecipe)) {}

GameObject* Prefab::Instantiate(World& world, Transform* parent) const {
    if (!recipe) {
        Log::Error("Prefab '" + name + "' has no recipe; nothing was made");
        return nullptr;
    }
    // Awakes queued by the scope may run when it closes and destroy the root, so a Ref is held
    // across that point instead of a plain pointer.
    Ref<GameObject> root;
    {
        BuildScope scope(world);
        root = recipe(world, parent);
        // A recipe that ignored the parent still hands back a copy where the caller asked for it.
        if (GameObject* go = root.Get(); go && parent && go->transform()->Parent() != parent)
            go->transform()->SetParent(parent, false);
    }
    if (!root.RawUnchecked())
        Log::Error("Prefab '" + name + "' built no object");
    else if (!root)
        Log::Warning("Prefab '" + name + "': the copy destroyed itself while waking up");
    return root.Get();
}

} // namespace platform
