// GameObject: a named object of a scene with one Transform and an ordered list of components.
// Objects are created by the World (World::CreateGameObject) and owned by it.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Component;
class Transform;
class World;

class GameObject : public Object {
public:
    static constexpr int kPersistentScene = -1;

    GameObject(World* world, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0; // 0..31

    Transform* transform() const { return transformComponent; }
    World* world() const { return owningWorld; }

    // Adds a component. On an active object its Awake and OnEnable run before this returns (unless
    // a build scope is open, which queues them). Designer values that Awake needs are given through
    // the optional init function, which runs before Awake.
    template <typename T, typename Init> T* AddComponent(Init&& init);
    template <typename T> T* AddComponent() {
        return AddComponent<T>([](T&) {});
    }

    template <typename T> T* GetComponent() const;
    template <typename T> void GetComponents(std::vector<T*>& out) const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // The build index of the scene this object belongs to (its root's), or kPersistentScene.
    int SceneIndex() const;
    bool IsDestroyed() const { return destroyed; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    Component* AddComponentInternal(std::unique_ptr<Component> component);
    // Hierarchy walks for the templates below, which must not need Transform's definition.
    int ChildObjectCount() const;
    GameObject* ChildObject(int index) const;
    GameObject* ParentObject() const;

    World* owningWorld;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
    bool hasDeadComponents = false;
    int sceneIndex = 0; // meaningful on root objects
};

} // namespace platform

#include "platform/scene/Component.h"

namespace platform {

template <typename T, typename Init> T* GameObject::AddComponent(Init&& init) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>();
    T* raw = component.get();
    raw->owner = this;
    init(*raw);
    AddComponentInternal(std::move(component));
    return raw->IsAlive() ? raw : nullptr;
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (!c->IsAlive()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components) {
        if (!c->IsAlive()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < ChildObjectCount(); ++i) {
        if (T* t = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    GetComponents<T>(out);
    for (int i = 0; i < ChildObjectCount(); ++i)
        ChildObject(i)->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace platform
