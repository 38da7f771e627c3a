/*
 * Follows pooled smoke effects through their whole cycle, then checks the base effect, prefab
 * copying and the gathering before a scene change. The pool makes its effects on the first frame,
 * Get takes the front of the queue and grows the pool when it is empty, and DoOnDisable puts an
 * effect back at the end. SavePool switches off the effects still on, which sends them home the
 * same way. The queue, its separate count and the list of created effects must stay in step
 * through all of this.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/Effect.h"
#include "game/effects/EffectTestKit.h"
#include "game/effects/SmokeEffect.h"
#include "game/effects/SmokePool.h"
#include "game/flow/SceneLoader.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Prefab.h"

using namespace platform;
using effects_test::MakeSmokePool;
using effects_test::PoolOptions;
using game::SmokeEffect;
using game::SmokePool;

namespace {

class EffectPoolTest : public ::testing::Test {
protected:
    // May be called more than once in a test: each call adds another pool to the same world and
    // points the pool member at the new one.
    SmokePool* Pool(PoolOptions o) {
        pool = MakeSmokePool(world, o);
        engine.Frame(1.0 / 60.0); // Start fills the pool
        return pool.Get();
    }
    // The pool's count and its queue may never disagree.
    void ExpectCountsAgree() const {
        // Ends only this helper when it fails, not the test that called it, and needs the helper
        // to return void.
        ASSERT_TRUE(pool);
        EXPECT_EQ(pool->availableCount, pool->effectQueue.Count());
        EXPECT_EQ(pool->createdCount, static_cast<int>(pool->createdEffects.size()));
    }
    Engine engine;
    World& world = engine.GetWorld();
    Ref<SmokePool> pool;
};

TEST_F(EffectPoolTest, FillsBeforeTheFirstFrameWithEffectsThatAreOff) {
    pool = MakeSmokePool(world, {.estimatedSize = 4});
    EXPECT_EQ(pool->createdCount, 0);
    EXPECT_EQ(pool->createdEffects.capacity(), 4u); // reserved on creation, so filling does not grow it
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(pool->createdCount, 4);
    EXPECT_EQ(pool->createdEffects.capacity(), 4u);
    ExpectCountsAgree();
    for (int i = 0; i < 4; ++i) {
        SmokeEffect* e = pool->createdEffects[i].Get();
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->IsEnabled());
        EXPECT_FALSE(e->gameObject()->ActiveSelf());
        EXPECT_EQ(e->SmokePool(), pool.Get());        // the back-reference every puff needs to return
        EXPECT_EQ(e->transform()->Parent(), nullptr); // does not stay on parents: lives at the top
        // Detached effects belong to no loaded scene, so a scene change does not take them along.
        EXPECT_EQ(e->gameObject()->SceneIndex(), GameObject::kPersistentScene);
        EXPECT_EQ(pool->effectQueue.At(i).Get(), e); // queued in the order made
    }
}

// With 3 effects and a step of 3, the fourth Get finds the queue empty, makes three more (6 in
// all), hands out number 3 and leaves 2 waiting. With a step of 1 it makes one and leaves none.
TEST_F(EffectPoolTest, HandsOutInCreationOrderAndGrowsByTheStepWhenEmpty) {
    for (int step : {1, 3}) {
        SCOPED_TRACE("growPoolStep " + std::to_string(step));
        Pool({.estimatedSize = 3, .growStep = step});
        for (int i = 0; i < 3; ++i) {
            SmokeEffect* e = pool->Get();
            EXPECT_EQ(e, pool->createdEffects[i].Get());
            EXPECT_FALSE(e->IsEnabled()); // the caller switches it on
            ExpectCountsAgree();
        }
        EXPECT_EQ(pool->availableCount, 0);
        SmokeEffect* fourth = pool->Get();
        EXPECT_EQ(pool->createdCount, 3 + step);
        EXPECT_EQ(fourth, pool->createdEffects[3].Get()); // the first of the new ones
        EXPECT_EQ(pool->availableCount, step - 1);
        ExpectCountsAgree();
    }
}

// Starting from 2, the third Get grows the pool to 4 and the fifth to 6, so effects 0 to 4 are out
// and 5 is still queued. After the returns the queue reads 5, 0, 1, 2, 3, 4.
TEST_F(EffectPoolTest, ReturningAndTakingAgainAfterGrowthNeverTakesFromAnEmptyQueue) {
    Pool({.estimatedSize = 2, .growStep = 2});
    std::vector<SmokeEffect*> out;
    for (int i = 0; i < 5; ++i) { // 2 made first, then two growths of 2
        out.push_back(pool->Get());
        // Switched on so that the DoOnDisable below is a real switch-off, the step that returns
        // the effect.
        out.back()->DoOnEnable();
        ExpectCountsAgree();
    }
    EXPECT_EQ(pool->createdCount, 6);
    for (SmokeEffect* e : out) {
        e->DoOnDisable(); // a pooled kind hands itself back
        ExpectCountsAgree();
    }
    EXPECT_EQ(pool->availableCount, 6);
    // The queue order is: the one never taken, then the returned ones in the order returned.
    EXPECT_EQ(pool->Get(), pool->createdEffects[5].Get());
    for (SmokeEffect* e : out) {
        EXPECT_EQ(pool->Get(), e);
        ExpectCountsAgree();
    }
    EXPECT_EQ(pool->createdCount, 6); // every one came from the queue, nothing new was made
}

// An effect queued twice would be handed to two holders at once, each moving and switching the
// same object.
TEST_F(EffectPoolTest, AnEffectSwitchedOffTwiceIsQueuedOnce) {
    Pool({.estimatedSize = 2});
    SmokeEffect* e = pool->Get();
    e->DoOnEnable();
    e->DoOnDisable();
    e->DoOnDisable();
    EXPECT_EQ(pool->effectQueue.CountOf(e), 1);
    pool->SavePool(); // a later gathering finds it off and leaves it be
    EXPECT_EQ(pool->effectQueue.CountOf(e), 1);
    ExpectCountsAgree();
    // The effect that was never taken plus this one, once.
    EXPECT_EQ(pool->availableCount, 2);
}

TEST_F(EffectPoolTest, SavePoolSwitchesOffOnlyTheEffectsThatAreOn) {
    Pool({.estimatedSize = 4});
    SmokeEffect* on1 = pool->Get();
    SmokeEffect* on2 = pool->Get();
    SmokeEffect* takenButOff = pool->Get();
    on1->DoOnEnable();
    on2->DoOnEnable();
    // Effects leave in creation order, so after three Gets the fourth one made is the one still
    // queued.
    SmokeEffect* waiting = pool->createdEffects[3].Get();
    ASSERT_EQ(pool->availableCount, 1);

    pool->SavePool();
    EXPECT_FALSE(on1->IsEnabled());
    EXPECT_FALSE(on2->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->effectQueue.CountOf(waiting), 1);
    EXPECT_EQ(pool->effectQueue.CountOf(on1), 1);
    EXPECT_EQ(pool->effectQueue.CountOf(on2), 1);
    // Taken but never switched on: its holder still has it, so the pool does not take it back.
    EXPECT_EQ(pool->effectQueue.CountOf(takenButOff), 0);
    // One was waiting and two came back. The fourth effect is still out, so the available count
    // stays below the created count of 4.
    EXPECT_EQ(pool->availableCount, 3);
    ExpectCountsAgree();
}

// A pool of one forces the second Get to return the same object. Whether the scale is reset on
// return or on hand-out is left open; only the result counts.
TEST_F(EffectPoolTest, APuffBackFromThePoolHasUnitScaleUntilItIsSized) {
    Pool({.estimatedSize = 1});
    SmokeEffect* e = pool->Get();
    e->SetScale({3, 3, 1});
    e->DoOnEnable();
    e->DoOnDisable();
    SmokeEffect* again = pool->Get();
    ASSERT_EQ(again, e);
    EXPECT_EQ(again->transform()->LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(EffectPoolTest, ATemplateWithoutTheEffectGivesNothingAndLeavesNoObjectBehind) {
    GameObject* go = world.CreateGameObject("pools");
    pool = go->AddComponent<SmokePool>([&](SmokePool& p) {
        p._estimatedPoolSize = 2;
        // The recipe succeeds but its object carries no SmokeEffect, so the pool has to drop each
        // copy it made while filling and again in Get.
        p.effectPrefab = Prefab("not smoke", [](World& w, Transform* parent) {
            return w.CreateGameObject("plain object", parent);
        });
    });
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(pool->createdCount, 0);
    // The queue is empty and growing yields nothing, so Get must give null instead of taking from
    // an empty queue.
    EXPECT_EQ(pool->Get(), nullptr);
    ExpectCountsAgree();
    // One more frame gives removals put off until the end of a frame time to happen before the
    // objects are counted.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(world.LiveObjectCount(), 1u); // only the pool object
}

// The holder is at x 4 and the effect at local x 1, so its world x is 5. Detaching must keep that
// 5, not turn the local 1 into the new position.
TEST(EffectBase, WithoutStaysOnParentAnyParentLeavesItAtTheTop) {
    Engine engine;
    World& world = engine.GetWorld();
    GameObject* holder = world.CreateGameObject("holder");
    holder->transform()->SetPosition({4, 0, 0});
    for (bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "stays on parent" : "does not stay on parent");
        GameObject* go = world.CreateGameObject("effect", holder->transform());
        go->transform()->SetLocalPosition({1, 0, 0});
        auto* e = go->AddComponent<game::Effect>([&](game::Effect& fx) { fx.staysOnParent = stays; });
        // Creation: off, and detached (keeping its place) unless it stays on parents.
        EXPECT_FALSE(e->IsEnabled());
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_EQ(go->transform()->Parent(), stays ? holder->transform() : nullptr);
        EXPECT_FLOAT_EQ(go->transform()->Position().x, 5.0f);
        EXPECT_EQ(go->SceneIndex(), stays ? 0 : GameObject::kPersistentScene);
        // Attach, detach, attach again: an effect that stays on parents follows each step, while
        // the other ignores every parent and remains at the top.
        for (Transform* parent :
             {holder->transform(), static_cast<Transform*>(nullptr), holder->transform()}) {
            e->SetTransformParent(parent);
            EXPECT_EQ(go->transform()->Parent(), stays ? parent : nullptr);
        }
        e->SetTransform({2, 3, 0}, Quaternion::FromZAngle(90));
        EXPECT_FLOAT_EQ(go->transform()->Position().y, 3.0f);
        EXPECT_NEAR(go->transform()->Rotation().ZAngle(), 90.0f, 1e-4f);
    }
}

// The creation step switches an effect off. If it runs only because DoOnEnable activates the
// object, it falls in the middle of that call, and the request to switch on must still win.
TEST(EffectBase, AnEffectFirstWokenBySwitchingItOnEndsOn) {
    Engine engine;
    World& world = engine.GetWorld();
    GameObject* parent = world.CreateGameObject("inactive parent");
    // An object under an inactive parent is not woken, which holds the creation step back until
    // the parent is switched on.
    parent->SetActive(false);
    GameObject* go = world.CreateGameObject("effect", parent->transform());
    auto* e = go->AddComponent<game::Effect>([](game::Effect& fx) { fx.staysOnParent = true; });
    ASSERT_FALSE(e->IsAwake());
    parent->SetActive(true); // wakes it: off
    EXPECT_FALSE(go->ActiveSelf());

    GameObject* lateGo = world.CreateGameObject("template switched off by its designer");
    lateGo->SetActive(false);
    auto* late = lateGo->AddComponent<game::Effect>();
    late->DoOnEnable(); // wakes and is switched off by its creation step inside the call
    EXPECT_TRUE(late->IsEnabled());
    EXPECT_TRUE(lateGo->ActiveSelf());
}

TEST(PrefabCopy, AwakeRunsOnceTheWholeCopyIsBuilt) {
    // Records what Awake could see. If Awake ran as soon as the component was added, the root
    // would have no child yet and seen would stay "nothing".
    struct SeesChild : Component {
        std::string seen = "nothing";
        void Awake() override {
            if (transform()->ChildCount() > 0) seen = transform()->GetChild(0)->gameObject()->name;
        }
    };
    Engine engine;
    World& world = engine.GetWorld();
    Prefab prefab("two parts", [](World& w, Transform* parent) {
        GameObject* root = w.CreateGameObject("root", parent);
        root->AddComponent<SeesChild>(); // before its child exists
        w.CreateGameObject("child", root->transform());
        return root;
    });
    GameObject* holder = world.CreateGameObject("holder");
    GameObject* copy = prefab.Instantiate(world, holder->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<SeesChild>()->seen, "child");
    EXPECT_EQ(copy->transform()->Parent(), holder->transform());

    Log::StartCapture();
    // Two ways to get no copy: a prefab without a recipe, and a recipe that returns null. Both
    // give null and log their own message, the second with the prefab's name.
    EXPECT_EQ(Prefab().Instantiate(world), nullptr);
    EXPECT_EQ(Prefab("empty", [](World&, Transform*) -> GameObject* { return nullptr; }).Instantiate(world),
              nullptr);
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("has no recipe"), std::string::npos);
    EXPECT_NE(log.find("'empty' built no object"), std::string::npos);
}

// --- Gathering before a scene change -----------------------------------------------------------

class PoolAcrossScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = engine.Scenes();
        // Scenes are numbered in the order registered: boot 0, menu 1, track 2. The tests load
        // them by these numbers.
        scenes.Register("boot", [this](World& w, int) {
            GameObject* root = w.CreateGameObject("loader");
            // The loader is made by the boot scene but drives the later loads, so it has to
            // outlive that scene.
            w.DontDestroyOnLoad(root);
            loader = root->AddComponent<game::SceneLoader>();
            return true;
        });
        for (const char* name : {"menu", "track"}) {
            scenes.Register(name, [this, name](World& w, int) {
                // Overwritten by each load, so it refers to the scenery of the scene loaded last.
                sceneObject = w.CreateGameObject(std::string(name) + " scenery");
                return true;
            });
        }
        scenes.LoadScene(0);
        // Usable right here because LoadScene(0) has already run the boot recipe, which sets
        // loader. A load through the loader is given frames to finish instead.
        loader->LoadScene(2);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    Engine engine;
    World& world = engine.GetWorld();
    Ref<game::SceneLoader> loader;
    Ref<GameObject> sceneObject;
};

TEST_F(PoolAcrossScenesTest, GatheringKeepsPooledEffectsAliveAndWaitingAcrossALoad) {
    struct Case {
        const char* name;
        bool designerSetsLoader;
    };
    for (Case c : {Case{"loader set by the designer", true}, Case{"loader found in the world", false}}) {
        SCOPED_TRACE(c.name);
        // Staying on parents lets an effect really ride on a scene object, and the life of 100
        // seconds rules out that one switches itself off. With a null loader the pool must find
        // the loader itself.
        Ref<SmokePool> pool =
            MakeSmokePool(world, {.estimatedSize = 2, .lifeTime = 100.0f, .staysOnParent = true},
                          c.designerSetsLoader ? loader.Get() : nullptr);
        Frames(1);
        ASSERT_EQ(pool->createdCount, 2);
        // Held as Ref, so an effect destroyed by the load shows up as false below instead of a
        // dangling pointer.
        Ref<SmokeEffect> attached = pool->Get();
        Ref<SmokeEffect> loose = pool->Get();
        // One rides on an object of the track scene, the other is on and detached.
        attached->DoOnEnable();
        attached->SetTransformParent(sceneObject->transform());
        loose->DoOnEnable();
        loose->SetTransformParent(nullptr);
        ASSERT_EQ(attached->transform()->Parent(), sceneObject->transform());

        // The gathering must come before the old scene is destroyed, or the attached effect would
        // go with its parent. The second round starts in the menu, where the first ended, so it
        // rides on menu scenery and asks for scene 1 again.
        loader->LoadScene(1);
        Frames(2);
        ASSERT_EQ(engine.Scenes().ActiveSceneIndex(), 1);
        ASSERT_TRUE(attached) << "destroyed with the scene it was attached to";
        ASSERT_TRUE(loose);
        // Moved under the pool, whose object persists, and so out of reach of the scene being
        // unloaded.
        EXPECT_EQ(attached->transform()->Parent(), pool->transform());
        EXPECT_FALSE(attached->IsEnabled());
        EXPECT_FALSE(loose->IsEnabled());
        EXPECT_EQ(pool->availableCount, 2);
        EXPECT_EQ(pool->effectQueue.CountOf(attached.Get()), 1);
        EXPECT_EQ(pool->effectQueue.CountOf(loose.Get()), 1);
        // Removes this round's pool, so the next round's load is not heard by two pools.
        world.DestroyImmediate(pool->gameObject());
    }
}

TEST_F(PoolAcrossScenesTest, ADestroyedPoolNoLongerListensToTheLoader) {
    Ref<SmokePool> pool = MakeSmokePool(world, {.estimatedSize = 1}, loader.Get());
    Frames(1);
    // SavePool is registered through the base class, so the handler is looked up with a base
    // pointer and the base's member function.
    auto* base = static_cast<game::EffectPool<SmokeEffect>*>(pool.Get());
    EXPECT_EQ(loader->BeforeSceneLoad.CountOf(base, &game::EffectPool<SmokeEffect>::SavePool), 1u);
    const size_t before = loader->BeforeSceneLoad.HandlerCount();
    world.DestroyImmediate(pool->gameObject());
    // Exactly one handler fewer: the pool takes its own off the list and leaves the others.
    EXPECT_EQ(loader->BeforeSceneLoad.HandlerCount(), before - 1);
    loader->LoadScene(1); // nothing may reach the destroyed pool
    Frames(2);
}

} // namespace
