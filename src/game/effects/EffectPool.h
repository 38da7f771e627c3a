// EffectPool<T>: makes copies of one template effect ahead of time, hands them out first-in
// first-out and takes them back, growing by growPoolStep when none is waiting. A pool never shrinks
// and never destroys an effect. Before each scene change (the scene loader's BeforeSceneLoad) it
// gathers its effects under its own object and switches off those still on, so the next scene starts
// with every effect waiting in the queue.
//
// The effects are copied under the pool's object (thisTransform), so an effect that stays on parents
// is as persistent as its pool from the start; one that does not moves itself to the top of the
// hierarchy when it is created. The scene loader is the designer's sceneLoader, or, when that is
// unset, the one loaded SceneLoader found when the pool is initialised.
//
// A concrete pool fixes T, adds _estimatedPoolSize, reserves createdEffects in Awake, calls
// InitializePool(_estimatedPoolSize) in Start and stores a back-reference to itself in each new
// effect in its CreateEffect override.
#pragma once

#include <type_traits>
#include <vector>

#include "game/effects/Effect.h"
#include "game/effects/EffectQueue.h"
#include "game/flow/SceneLoader.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace game {

template <typename T> class EffectPool : public platform::Component {
    static_assert(std::is_base_of_v<Effect, T>, "a pool holds effects");

public:
    platform::Ref<platform::Transform> thisTransform; // designer; this object's transform when unset
    platform::Ref<SceneLoader> sceneLoader;           // designer
    platform::Prefab effectPrefab;                    // designer: the template every effect is copied from
    int growPoolStep = 1;                             // designer
    EffectQueue<T> effectQueue;
    int availableCount = 0;                       // always effectQueue.Count()
    std::vector<platform::Ref<T>> createdEffects; // every effect made, in the order made; only grows
    int createdCount = 0;
    platform::Ref<T> lastCreated;

    virtual void InitializePool(int size) {
        SceneLoader* loader =
            sceneLoader ? sceneLoader.Get() : world()->template FindObjectOfType<SceneLoader>(true);
        if (SceneLoader* previous = subscribedLoader.Get())
            previous->BeforeSceneLoad.Remove(this, &EffectPool::SavePool);
        subscribedLoader = loader;
        if (loader) loader->BeforeSceneLoad.Add(this, &EffectPool::SavePool);
        effectQueue.Clear();
        effectQueue.Reserve(size);
        availableCount = 0;
        createdCount = 0;
        GrowPool(size);
    }

    // Makes one copy of the template into lastCreated; the copy is already off when this returns.
    virtual void CreateEffect() {
        lastCreated = nullptr;
        platform::World* w = world();
        if (!w) return;
        platform::GameObject* copy = effectPrefab.Instantiate(*w, PoolTransform());
        if (!copy) return;
        lastCreated = copy->GetComponentInChildren<T>(true);
        // A template without the pool's effect type is of no use; its copy is not kept around.
        if (!lastCreated) w->Destroy(copy);
    }

    void GrowPool(int n) {
        for (int i = 0; i < n; ++i) {
            CreateEffect();
            AddCreatedEffect();
        }
    }

    void AddCreatedEffect() {
        if (!lastCreated) return;
        ++availableCount;
        ++createdCount;
        effectQueue.Enqueue(lastCreated);
        createdEffects.push_back(lastCreated);
    }

    // The next waiting effect, still off; the caller switches it on and places it. Grows the pool
    // first when none is waiting. Null only when the template makes no effect (or the step is 0).
    T* Get() {
        bool grown = false;
        for (;;) {
            if (availableCount <= 0 || effectQueue.Empty()) {
                if (grown) return nullptr;
                GrowPool(growPoolStep);
                grown = true;
                if (effectQueue.Empty()) return nullptr;
            }
            --availableCount;
            // An effect destroyed with a scene it was attached to is dropped, not handed out.
            if (T* effect = effectQueue.Dequeue().Get()) return effect;
        }
    }

    // Puts the effect at the back of the queue. Not checked for being queued already: pooled kinds
    // return only while their flag is still on, so switching one off twice queues it once.
    void ReturnToPool(T* effect) {
        if (!effect) return;
        ++availableCount;
        effectQueue.Enqueue(platform::Ref<T>(effect));
    }

    EffectPool* GetEffectPool() { return this; }

    // Gathers every effect (under the pool's object when it stays on parents, at the top otherwise)
    // and switches off those still on, in creation order.
    void SavePool() {
        platform::Transform* parent = PoolTransform();
        for (int i = 0; i < createdCount && static_cast<size_t>(i) < createdEffects.size(); ++i) {
            T* effect = createdEffects[static_cast<size_t>(i)].Get();
            if (!effect) continue;
            effect->SetTransformParent(parent);
            if (effect->IsEnabled()) effect->DoOnDisable();
        }
    }

    void OnDestroy() override {
        if (SceneLoader* loader = subscribedLoader.Get())
            loader->BeforeSceneLoad.Remove(this, &EffectPool::SavePool);
        subscribedLoader = nullptr;
    }

protected:
    platform::Transform* PoolTransform() const {
        return thisTransform.RawUnchecked() ? thisTransform.Get() : transform();
    }

private:
    platform::Ref<SceneLoader> subscribedLoader;
};

} // namespace game
