// World: owns every GameObject, drives the component callbacks in creation order, and destroys
// objects. Creation and destruction while components are being iterated are safe: new components
// join the next pass, destroyed ones are skipped, and memory is given back only at the end of the
// frame (FreeGarbage), never under an iterator.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/time/RoutineRunner.h"

namespace platform {

class Component;
class Transform;
class Collider2D;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine.
    static World* Current();
    static void SetCurrent(World* world);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Deferred: takes effect at the end of the frame (ProcessDeferredDestroy).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once: OnDisable then OnDestroy run now, Refs read null on return. Children go too.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // Marks the object's root to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // The one loaded (active) component of type T, the first in creation order. The world keeps a
    // list per type asked for (built by one scan the first time, then kept up to date as components
    // are made and freed), so a lookup walks only the components of that type: cheap enough for
    // every frame.
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    // While a build scope is open, Awake and OnEnable of new or activated components are queued;
    // closing the outermost scope runs them in creation order. Scene and prefab builds use this so
    // designer values are all set before any Awake runs.
    void BeginBuild();
    void EndBuild();

    // Frame passes (called by the engine).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDeferredDestroy();
    void FreeGarbage();
    void BroadcastApplicationQuit();
    // Trigger callbacks to every component of the object (enabled or not) while it is active.
    void SendTriggerEnter(GameObject* target, Collider2D* other);
    void SendTriggerExit(GameObject* target, Collider2D* other);

    // Destroys every object not marked to survive (scene unload).
    void DestroySceneObjects();
    // Destroys everything (shutdown).
    void DestroyAll();

    // Scene index new root objects are put in.
    int ActiveSceneIndex() const { return activeScene; }
    void SetActiveSceneIndex(int index) { activeScene = index; }

    RoutineRunner& Routines() { return routines; }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    size_t LiveObjectCount() const;

    // Internal: called by GameObject / Component.
    void RegisterComponent(Component* component);
    void ActivateComponent(Component* component);
    void DeactivateComponent(Component* component);
    void UpdateActiveState(GameObject* root);

private:
    void DestroyHierarchy(GameObject* object);
    void ReleaseComponent(Component* component);
    template <typename F> void ForEachBehaviour(F&& f);

    // Components of one type (T and everything derived from it), in creation order. Entries of
    // destroyed components stay until FreeGarbage, like those of the main list; readers skip them.
    struct TypeIndex {
        const void* key;
        bool (*matches)(const Component*);
        std::vector<Component*> list;
    };
    template <typename T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <typename T> const std::vector<Component*>& ComponentsOfType() const;
    // The index already proved the type; only an interface beside Component needs a real cast.
    template <typename T> static T* ComponentCast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    const std::vector<Component*>& BuildTypeIndex(const void* key, bool (*matches)(const Component*)) const;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components; // creation order; null where destroyed
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<Component>> pendingAwake;
    RoutineRunner routines;
    int iterating = 0;
    int buildDepth = 0;
    int activeScene = 0;
    bool componentsDirty = false;
    mutable std::vector<std::unique_ptr<TypeIndex>> typeIndexes;
};

template <typename T> const std::vector<Component*>& World::ComponentsOfType() const {
    const void* key = TypeKey<T>();
    for (const auto& index : typeIndexes)
        if (index->key == key) return index->list;
    return BuildTypeIndex(key, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

template <typename T> T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : ComponentsOfType<T>()) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->gameObject()->ActiveInHierarchy()) continue;
        return ComponentCast<T>(c);
    }
    return nullptr;
}

template <typename T> void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Component* c : ComponentsOfType<T>()) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->gameObject()->ActiveInHierarchy()) continue;
        out.push_back(ComponentCast<T>(c));
    }
}

// RAII form of BeginBuild/EndBuild.
class BuildScope {
public:
    explicit BuildScope(World& w) : world(w) { world.BeginBuild(); }
    ~BuildScope() { world.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    World& world;
};

} // namespace platform
