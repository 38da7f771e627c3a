// Prefab: a named recipe that builds a fresh object hierarchy with its components and designer
// values. Instantiate runs the recipe inside a build scope, so every Awake of the copy runs once the
// whole copy is built (unless an outer build scope is open, in which case they wait for its end).
// A prefab holds no objects itself; copying a Prefab copies the recipe.
#pragma once

#include <functional>
#include <string>

namespace platform {

class GameObject;
class Transform;
class World;

class Prefab {
public:
    // Builds the copy under parent (null: at the top of the hierarchy) and returns its root.
    using Recipe = std::function<GameObject*(World&, Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Recipe recipe);

    std::string name;
    Recipe recipe;

    bool IsValid() const { return static_cast<bool>(recipe); }

    // The root of the new copy, or null (after logging why) when there is no recipe, the recipe
    // built nothing, or the copy destroyed itself while waking up.
    GameObject* Instantiate(World& world, Transform* parent = nullptr) const;
};

} // namespace platform
