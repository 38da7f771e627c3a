// Shared pieces of the effects tests: a smoke-puff template like the game's and a world with a
// persistent pool object.
#pragma once

#include <memory>
#include <string>

#include "game/effects/SmokeEffect.h"
#include "game/effects/SmokePool.h"
#include "platform/app/Engine.h"
#include "platform/render/AnimationClipSet.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Prefab.h"

namespace effects_test {

// Sprites are only compared, never drawn here, so a frame is any distinct address kept alive.
inline std::shared_ptr<platform::Sprite> FrameToken() {
    auto owner = std::make_shared<int>(0);
    return std::shared_ptr<platform::Sprite>(owner, reinterpret_cast<platform::Sprite*>(owner.get()));
}

inline std::shared_ptr<platform::AnimationClipSet> PuffClips() {
    auto clips = std::make_shared<platform::AnimationClipSet>();
    clips->AddState("puff", {FrameToken(), FrameToken(), FrameToken(), FrameToken()}, 8.0f, false);
    return clips;
}

// A puff as the designer builds it: sprite, animator, smoke effect on one object.
inline platform::Prefab SmokePrefab(float maxLifeTime, bool staysOnParent = false) {
    std::shared_ptr<const platform::AnimationClipSet> clips = PuffClips();
    return platform::Prefab("smoke puff", [=](platform::World& w, platform::Transform* parent) {
        platform::GameObject* go = w.CreateGameObject("smoke puff", parent);
        auto* renderer = go->AddComponent<platform::SpriteRenderer>();
        auto* animator =
            go->AddComponent<platform::Animator>([&](platform::Animator& a) { a.clips = clips; });
        go->AddComponent<game::SmokeEffect>([&](game::SmokeEffect& e) {
            e.thisGameObject = go;
            e.thisTransform = go->transform();
            e.staysOnParent = staysOnParent;
            e.maxLifeTime = maxLifeTime;
            e.animator = animator;
            e.animationName = "puff";
            e.normalizedtime = 0.25f;
            e.spriteRenderer = renderer;
        });
        return go;
    });
}

struct PoolOptions {
    int estimatedSize = 3;
    int growStep = 1;
    float lifeTime = 1.0f;
    bool staysOnParent = false;
};

// A persistent pool object holding a smoke pool; its effects are made on the first frame.
inline game::SmokePool* MakeSmokePool(platform::World& world, const PoolOptions& o,
                                      game::SceneLoader* loader = nullptr) {
    platform::GameObject* go = world.CreateGameObject("effect pools");
    world.DontDestroyOnLoad(go);
    return go->AddComponent<game::SmokePool>([&](game::SmokePool& p) {
        p.thisTransform = go->transform();
        p.sceneLoader = loader;
        p.effectPrefab = SmokePrefab(o.lifeTime, o.staysOnParent);
        p.growPoolStep = o.growStep;
        p._estimatedPoolSize = o.estimatedSize;
    });
}

} // namespace effects_test
