// Cost of the effect pools: taking smoke puffs from a warm pool, switching them on and handing them
// back, and the frames in which many puffs live out their life. Once the pool is filled neither
// may allocate; the counters report allocations seen during the timed loop.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "game/effects/SmokeEffect.h"
#include "game/effects/SmokePool.h"
#include "platform/app/Engine.h"
#include "platform/render/AnimationClipSet.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Prefab.h"

namespace {
using benchsupport::allocations;
}

namespace {

using namespace platform;

// A smoke pool as the boot scene makes it, with puffs of sprite, animator and smoke effect.
game::SmokePool* MakePool(World& world, int size, float lifeTime) {
    auto clips = std::make_shared<AnimationClipSet>();
    // Frames are only handed to the renderer here, never drawn: any distinct address will do.
    auto owner = std::make_shared<int>(0);
    clips->AddState("puff", {std::shared_ptr<Sprite>(owner, reinterpret_cast<Sprite*>(owner.get()))}, 8.0f,
                    false);
    std::shared_ptr<const AnimationClipSet> shared = clips;
    GameObject* go = world.CreateGameObject("effect pools");
    world.DontDestroyOnLoad(go);
    return go->AddComponent<game::SmokePool>([&](game::SmokePool& p) {
        p.thisTransform = go->transform();
        p._estimatedPoolSize = size;
        p.effectPrefab = Prefab("smoke puff", [shared, lifeTime](World& w, Transform* parent) {
            GameObject* puff = w.CreateGameObject("smoke puff", parent);
            auto* renderer = puff->AddComponent<SpriteRenderer>();
            auto* animator = puff->AddComponent<Animator>([&](Animator& a) { a.clips = shared; });
            puff->AddComponent<game::SmokeEffect>([&](game::SmokeEffect& e) {
                e.maxLifeTime = lifeTime;
                e.animator = animator;
                e.animationName = "puff";
                e.spriteRenderer = renderer;
            });
            return puff;
        });
    });
}

void TakeAll(game::SmokePool* pool, int count, std::vector<game::SmokeEffect*>& taken) {
    for (int i = 0; i < count; ++i) {
        game::SmokeEffect* puff = pool->Get();
        puff->SetTransform({static_cast<float>(i), 1.0f, 0.0f}, Quaternion::Identity());
        puff->SetTransformParent(nullptr);
        puff->SetScale({2.0f, 2.0f, 1.0f});
        puff->DoOnEnable();
        taken.push_back(puff);
    }
}

void BM_TakeAndReturnEffects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    game::SmokePool* pool = MakePool(engine.GetWorld(), count, 1.0f);
    engine.Frame(1.0 / 60.0); // the pool fills before its first frame
    std::vector<game::SmokeEffect*> taken;
    taken.reserve(static_cast<size_t>(count));
    // One warm round, so the first timed one is like every other.
    TakeAll(pool, count, taken);
    for (game::SmokeEffect* e : taken) e->DoOnDisable();
    taken.clear();

    const long before = allocations.load();
    for (auto _ : state) {
        TakeAll(pool, count, taken);
        for (game::SmokeEffect* e : taken) e->DoOnDisable();
        taken.clear();
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    state.counters["created"] = pool->createdCount;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TakeAndReturnEffects)->Arg(1000);

// Frames in which count puffs are on: their life times and animators advance, and the puffs whose
// life is over hand themselves back; they are taken again as soon as they are back.
void BM_FramesWithLivingPuffs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    game::SmokePool* pool = MakePool(engine.GetWorld(), count, 0.25f);
    engine.Frame(1.0 / 60.0);
    // Warm: every puff has been on, started and handed itself back once.
    while (pool->availableCount > 0) pool->Get()->DoOnEnable();
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);

    const long before = allocations.load();
    for (auto _ : state) {
        while (pool->availableCount > 0) pool->Get()->DoOnEnable();
        engine.Frame(1.0 / 60.0);
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    state.counters["created"] = pool->createdCount;
}
BENCHMARK(BM_FramesWithLivingPuffs)->Arg(1000);

} // namespace

TR_BENCHMARK_MAIN()
