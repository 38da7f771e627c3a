/*
 * Owns the game objects and a flat list of behaviour components, and turns activation, frame
 * passes and destruction into component callbacks. Activation runs from UpdateActiveState to
 * ActivateComponent, or waits in pendingAwake while a build is open. Destruction runs callbacks
 * and releases handles at once, but leaves memory and list positions in place and sets
 * componentsDirty. FreeGarbage later compacts the lists and frees that memory, and does nothing
 * while iterating is above zero.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
World* currentWorld = nullptr;

// Counts an iteration pass so that nothing frees memory under it.
struct IterationGuard {
    int& counter;
    explicit IterationGuard(int& c) : counter(c) { ++counter; }
    ~IterationGuard() { --counter; }
};
} // namespace

World* World::Current() {
    return currentWorld;
}
void World::SetCurrent(World* world) {
    currentWorld = world;
}

World::World() {
    objects.reserve(1024);
    components.reserve(4096);
    pendingDestroy.reserve(256);
    pendingAwake.reserve(256);
}

// Routines stop first, so their frames are destroyed while the game objects still exist.
// DestroyAll then runs the callbacks, and FreeGarbage frees what it marked.
World::~World() {
    routines.StopAll();
    DestroyAll();
    FreeGarbage();
    if (currentWorld == this) currentWorld = nullptr;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = objects.back().get();
    go->sceneIndex = activeScene;
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

size_t World::LiveObjectCount() const {
    size_t n = 0;
    for (const auto& o : objects)
        if (!o->destroyed) ++n;
    return n;
}

// Only behaviours enter the list, so the type lookups find no other components. The component must
// be fully constructed by now, because matches tests its dynamic type.
void World::RegisterComponent(Component* component) {
    if (!component->IsBehaviour()) return;
    component->worldSlot = static_cast<uint32_t>(components.size());
    components.push_back(component);
    for (auto& index : typeIndexes)
        if (index->matches(component)) index->list.push_back(component);
}

const std::vector<Component*>& World::BuildTypeIndex(const void* key,
                                                     bool (*matches)(const Component*)) const {
    auto index = std::make_unique<TypeIndex>();
    index->key = key;
    index->matches = matches;
    for (Component* c : components)
        if (c && matches(c)) index->list.push_back(c);
    // Each index sits behind a unique_ptr, so the returned list reference stays valid when
    // typeIndexes grows. An empty list is kept too, and RegisterComponent adds to it later.
    typeIndexes.push_back(std::move(index));
    return typeIndexes.back()->list;
}

void World::ActivateComponent(Component* c) {
    if (!c->IsBehaviour() || !c->IsAlive() || c->destroying) return;
    if (buildDepth > 0) {
        if (!c->awakePending) {
            // Keeps the component from being queued twice in one build.
            c->awakePending = true;
            pendingAwake.push_back(Ref<Component>(c));
        }
        return;
    }
    if (!c->awoken) {
        // Set before the call, so an activation from inside Awake cannot run Awake again.
        c->awoken = true;
        c->Awake();
        // Awake may have destroyed the component or deactivated its object, and then OnEnable must
        // not follow.
        if (!c->IsAlive() || !c->owner->ActiveInHierarchy()) return;
    }
    if (c->enabledSelf && !c->enabledNow) {
        c->enabledNow = true;
        c->OnEnable();
    }
}

void World::DeactivateComponent(Component* c) {
    if (!c->enabledNow) return;
    c->enabledNow = false;
    c->OnDisable();
}

void World::UpdateActiveState(GameObject* go) {
    if (go->destroyed) return;
    Transform* parent = go->transform()->Parent();
    // Uses the parent's computed state, not its own flag: activeSelf true under an inactive parent
    // gives false. An unchanged result ends the walk, since the children depend on this object
    // only through that value.
    const bool now = go->activeSelf && (!parent || parent->gameObject()->activeInHierarchy);
    if (now == go->activeInHierarchy) return;
    go->activeInHierarchy = now;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i].get();
        if (!c->IsAlive()) continue;
        if (now)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
        if (go->activeInHierarchy != now) return; // a callback flipped it back; that call handled the rest
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) UpdateActiveState(t->GetChild(i)->gameObject());
}

void World::BeginBuild() {
    ++buildDepth;
}

void World::EndBuild() {
    // With two nested scopes, the inner close takes buildDepth from 2 to 1 and returns; the outer
    // one reaches 0 and drains the queue. From then on, components activated by an Awake are no
    // longer queued.
    if (buildDepth == 0 || --buildDepth > 0) return;
    for (size_t i = 0; i < pendingAwake.size(); ++i) {
        Component* c = pendingAwake[i].Get();
        if (!c) continue;
        // Cleared even if the object is inactive, so that a later build can queue the component
        // again.
        c->awakePending = false;
        if (c->owner->ActiveInHierarchy()) ActivateComponent(c);
    }
    pendingAwake.clear();
}

void World::Destroy(GameObject* object) {
    if (object && object->IsAlive()) pendingDestroy.push_back(Ref<Object>(object));
}

void World::Destroy(Component* component) {
    if (component && component->IsAlive()) pendingDestroy.push_back(Ref<Object>(component));
}

void World::ProcessDeferredDestroy() {
    // The size is read again at each step, so objects queued by an OnDestroy go in this same call.
    // An object queued twice resolves to null the second time.
    for (size_t i = 0; i < pendingDestroy.size(); ++i) {
        Object* o = pendingDestroy[i].Get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyImmediate(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyImmediate(c);
    }
    pendingDestroy.clear();
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed) return;
    std::vector<Transform*> hierarchy;
    object->transform()->CollectHierarchy(hierarchy);
    // Marking the whole hierarchy before any callback makes nested DestroyImmediate and
    // UpdateActiveState calls on these objects return at once.
    for (Transform* t : hierarchy) t->gameObject()->destroyed = true;

    // OnDisable for everything that was running, parents first.
    for (Transform* t : hierarchy) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy) continue;
        go->activeInHierarchy = false;
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c->IsAlive()) DeactivateComponent(c);
        }
    }
    // OnDestroy for everything that was ever awake.
    for (Transform* t : hierarchy) {
        GameObject* go = t->gameObject();
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (!c->IsAlive() || c->destroying) continue;
            // From here on ActivateComponent refuses the component, so no callback can enable it
            // again.
            c->destroying = true;
            if (c->awoken) c->OnDestroy();
        }
    }
    // Only the top object has to leave a surviving parent's list. Handles are released after all
    // the callbacks, so those still run on live components.
    object->transform()->DetachFromParentList();
    for (Transform* t : hierarchy) {
        GameObject* go = t->gameObject();
        for (auto& c : go->components) ReleaseComponent(c.get());
        go->ReleaseHandle();
    }
    componentsDirty = true;
}

void World::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || component->destroying) return;
    GameObject* go = component->owner;
    // An object cannot exist without its transform, so destroying the transform destroys the
    // object and its children.
    if (component == go->transform()) {
        DestroyImmediate(go);
        return;
    }
    DeactivateComponent(component);
    component->destroying = true;
    if (component->awoken) component->OnDestroy();
    ReleaseComponent(component);
    // The entry stays in its object's list (someone may be iterating it) until FreeGarbage.
    go->hasDeadComponents = true;
    componentsDirty = true;
}

void World::ReleaseComponent(Component* c) {
    // The slot is nulled, not erased, so a pass in progress keeps its indexes. UINT32_MAX means
    // the component has no slot.
    if (c->worldSlot != UINT32_MAX && c->worldSlot < components.size() && components[c->worldSlot] == c)
        components[c->worldSlot] = nullptr;
    c->worldSlot = UINT32_MAX;
    c->enabledNow = false;
    c->ReleaseHandle();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed) return;
    // DestroySceneObjects looks at the index of roots only, so the mark goes on the root and the
    // whole tree survives.
    object->transform()->Root()->gameObject()->sceneIndex = GameObject::kPersistentScene;
}

void World::DestroySceneObjects() {
    // Indexed because an OnDestroy may create objects and make the vector reallocate. Children are
    // skipped, as they go with their root.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].get();
        if (go->destroyed || go->transform()->Parent()) continue;
        if (go->sceneIndex != GameObject::kPersistentScene) DestroyImmediate(go);
    }
}

void World::DestroyAll() {
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].get();
        if (!go->destroyed && !go->transform()->Parent()) DestroyImmediate(go);
    }
}

void World::FreeGarbage() {
    // componentsDirty stays set here, so a later call still does the work.
    if (iterating > 0) return;
    if (!componentsDirty) return;
    componentsDirty = false;
    // Components list: drop the empty slots and renumber.
    size_t w = 0;
    for (size_t r = 0; r < components.size(); ++r) {
        Component* c = components[r];
        if (!c) continue;
        // Slots A, null, B become A, B, and B's worldSlot changes from 2 to 1. ReleaseComponent
        // relies on this number.
        c->worldSlot = static_cast<uint32_t>(w);
        components[w++] = c;
    }
    components.resize(w);
    // The per-type lists lose their dead entries before the memory goes.
    for (auto& index : typeIndexes)
        std::erase_if(index->list, [](const Component* c) { return !c->IsAlive(); });
    // Must follow the pruning of the type lists, whose test reads the components that are freed
    // here.
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
    for (auto& o : objects) {
        if (!o->hasDeadComponents) continue;
        o->hasDeadComponents = false;
        std::erase_if(o->components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
}

template <typename F> void World::ForEachBehaviour(F&& f) {
    IterationGuard guard(iterating);
    // The count is fixed up front, so components added by a callback wait for the next pass. The
    // list is indexed afresh each time because such an addition may move it.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->enabledNow) f(c);
    }
}

void World::RunStarts() {
    ForEachBehaviour([](Component* c) {
        if (!c->started) {
            c->started = true;
            c->Start();
        }
    });
}

void World::RunFixedUpdate() {
    ForEachBehaviour([](Component* c) {
        // A component enabled since the last RunStarts is skipped, so Start comes before its first
        // update of any kind.
        if (c->started) c->FixedUpdate();
    });
}

void World::RunUpdate() {
    ForEachBehaviour([](Component* c) {
        if (c->started) c->Update();
    });
}

void World::RunLateUpdate() {
    ForEachBehaviour([](Component* c) {
        if (c->started) c->LateUpdate();
    });
}

void World::BroadcastApplicationQuit() {
    IterationGuard guard(iterating);
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        // Disabled components are told too, which is why this does not go through
        // ForEachBehaviour.
        if (c && c->IsAlive() && c->awoken) c->OnApplicationQuit();
    }
}

void World::SendTriggerEnter(GameObject* target, Collider2D* other) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy) return;
    // Callbacks may destroy components of the target; the guard keeps FreeGarbage from shrinking
    // this list during the loop.
    IterationGuard guard(iterating);
    for (size_t i = 0; i < target->components.size(); ++i) {
        Component* c = target->components[i].get();
        if (c->IsAlive() && c->IsBehaviour() && c->awoken) c->OnTriggerEnter(other);
    }
}

void World::SendTriggerExit(GameObject* target, Collider2D* other) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy) return;
    IterationGuard guard(iterating);
    for (size_t i = 0; i < target->components.size(); ++i) {
        Component* c = target->components[i].get();
        if (c->IsAlive() && c->IsBehaviour() && c->awoken) c->OnTriggerExit(other);
    }
}

} // namespace platform
