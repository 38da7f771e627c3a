/*
 * Builds a scene object around its Transform, attaches further components and reports activity
 * changes to the world. Parent and child lookups go through the Transform, which holds the
 * hierarchy.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

GameObject::GameObject(World* world, std::string objectName)
    : name(std::move(objectName)), owningWorld(world) {
    // The Transform goes into the list directly, without AddComponentInternal, so it comes first
    // and is not registered or activated here.
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Component* GameObject::AddComponentInternal(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    components.push_back(std::move(component));
    // The list still owns a component added to a destroyed object, but it is neither registered
    // nor activated.
    if (destroyed) {
        raw->ReleaseHandle();
        return raw;
    }
    owningWorld->RegisterComponent(raw);
    if (activeInHierarchy) owningWorld->ActivateComponent(raw);
    return raw;
}

int GameObject::ChildObjectCount() const {
    return transformComponent->ChildCount();
}

GameObject* GameObject::ChildObject(int index) const {
    return transformComponent->GetChild(index)->gameObject();
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transformComponent->Parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active || destroyed) return;
    activeSelf = active;
    owningWorld->UpdateActiveState(this);
}

int GameObject::SceneIndex() const {
    const Transform* t = transformComponent;
    while (t->Parent()) t = t->Parent();
    // Only the root's sceneIndex counts; a child's own value may be stale.
    return t->gameObject()->sceneIndex;
}

} // namespace platform
