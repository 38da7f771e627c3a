#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/EffectContainer.h"
#include "game/effects/IndexedSoundEffect.h"
#include "game/effects/TimedEffect.h"
#include "platform/app/Engine.h"

using namespace platform;
using game::Effect;
using game::EffectContainer;
using game::TimedEffect;

namespace {

// Stands in for the sound-effects container: records which sounds it was asked to play.
struct FakeSoundContainer : Effect, game::IndexedSoundEffect {
    using Effect::DoOnEnable;
    std::vector<int> played;
    void DoOnEnable(int index) override {
        Effect::DoOnEnable();
        played.push_back(index);
    }
};

class EffectContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Built the way a prefab recipe builds the explosion: children exist before any Awake.
        BuildScope scope(world);
        GameObject* root = world.CreateGameObject("explosion");
        flash = world.CreateGameObject("flash", root->transform())->AddComponent<Effect>([](Effect& e) {
            e.staysOnParent = true;
        });
        sound = world.CreateGameObject("sounds", root->transform())
                    ->AddComponent<FakeSoundContainer>([](FakeSoundContainer& e) { e.staysOnParent = true; });
        otherSound =
            world.CreateGameObject("more sounds", root->transform())
                ->AddComponent<FakeSoundContainer>([](FakeSoundContainer& e) { e.staysOnParent = true; });
        container = root->AddComponent<EffectContainer>([&](EffectContainer& c) {
            c.effects = {Ref<Effect>(flash), Ref<Effect>(sound), Ref<Effect>(), Ref<Effect>(otherSound)};
        });
    }
    Engine engine;
    World& world = engine.GetWorld();
    Ref<EffectContainer> container;
    Ref<Effect> flash;
    Ref<FakeSoundContainer> sound;
    Ref<FakeSoundContainer> otherSound;
};

TEST_F(EffectContainerTest, SwitchesTheWholeGroupOrOneChild) {
    EXPECT_EQ(container->effectCount, 4);
    EXPECT_EQ(container->lastContainerIndex, -1);
    EXPECT_FALSE(container->gameObject()->ActiveSelf());

    container->DoOnEnable(); // the missing element is skipped
    EXPECT_TRUE(container->IsEnabled());
    EXPECT_TRUE(flash->IsEnabled());
    EXPECT_TRUE(sound->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(sound->played.empty()); // the whole-group switch plays no particular sound

    container->DoOnDisable(0);
    EXPECT_TRUE(container->IsEnabled());
    EXPECT_FALSE(flash->IsEnabled());
    EXPECT_TRUE(sound->IsEnabled());

    container->DoOnDisable();
    EXPECT_FALSE(container->gameObject()->ActiveSelf());
    EXPECT_FALSE(sound->IsEnabled());

    container->DoOnEnable(0);
    EXPECT_TRUE(container->IsEnabled());
    EXPECT_TRUE(flash->IsEnabled());
    EXPECT_FALSE(sound->IsEnabled());

    container->DoOnEnable(7); // outside the list: the container goes on, nothing else happens
    container->DoOnDisable(-1);
    EXPECT_TRUE(container->IsEnabled());
}

TEST_F(EffectContainerTest, TheSoundElementIsLookedUpOncePerIndex) {
    container->DoOnEnable(1, 2);
    EXPECT_TRUE(container->IsEnabled());
    EXPECT_TRUE(container->hasSoundContainer);
    EXPECT_EQ(container->soundContainer.Get(), sound.Get());
    EXPECT_EQ(sound->played, (std::vector<int>{2}));

    // Swap the element behind the container's back: the same index keeps the remembered one.
    container->effects[1] = Ref<Effect>(otherSound);
    container->DoOnEnable(1, 0);
    EXPECT_EQ(sound->played, (std::vector<int>{2, 0}));
    EXPECT_TRUE(otherSound->played.empty());

    // Another index is looked up afresh.
    container->DoOnEnable(3, 5);
    EXPECT_EQ(container->lastContainerIndex, 3);
    EXPECT_EQ(otherSound->played, (std::vector<int>{5}));
}

TEST_F(EffectContainerTest, AMissingOrNonSoundElementSwitchesTheContainerOnAndPlaysNothing) {
    for (int index : {2, 0}) { // empty slot, then an effect that is no sound container
        SCOPED_TRACE("index " + std::to_string(index));
        container->DoOnDisable();
        container->DoOnEnable(index, 1);
        EXPECT_TRUE(container->IsEnabled());
        EXPECT_EQ(container->lastContainerIndex, index);
        EXPECT_FALSE(container->hasSoundContainer);
        EXPECT_FALSE(flash->IsEnabled()); // not switched on as a sound either
        container->DoOnEnable(index, 1);  // the same index again: still nothing
        EXPECT_FALSE(container->hasSoundContainer);
    }
    EXPECT_TRUE(sound->played.empty());
    EXPECT_TRUE(otherSound->played.empty());
}

TEST_F(EffectContainerTest, ASoundElementDestroyedSinceItWasLookedUpIsSkipped) {
    container->DoOnEnable(1, 0);
    world.DestroyImmediate(sound->gameObject());
    container->DoOnEnable(1, 1); // must not reach the dead element
    EXPECT_TRUE(container->IsEnabled());
}

// --- TimedEffect --------------------------------------------------------------------------------

class TimedEffectTest : public ::testing::Test {
protected:
    TimedEffect* Make(float maxLifeTime) {
        return world.CreateGameObject("timed")->AddComponent<TimedEffect>(
            [&](TimedEffect& e) { e.maxLifeTime = maxLifeTime; });
    }
    Engine engine;
    World& world = engine.GetWorld();
};

TEST_F(TimedEffectTest, SwitchesOffOnTheFirstFrameItsLifeIsStrictlyOver) {
    struct Case {
        float maxLifeTime;
        double frameTime;
        int framesOn; // frames after which it is still on
    };
    // 2 x 0.05 is exactly 0.1 in floats: equal is not over.
    for (Case c : {Case{0.0f, 1.0 / 60.0, 0}, Case{0.1f, 0.05, 2}, Case{0.02f, 0.01, 2}}) {
        SCOPED_TRACE("maxLifeTime " + std::to_string(c.maxLifeTime));
        TimedEffect* e = Make(c.maxLifeTime);
        EXPECT_FALSE(e->IsEnabled());
        e->DoOnEnable();
        for (int i = 0; i < c.framesOn; ++i) {
            engine.Frame(c.frameTime);
            EXPECT_TRUE(e->IsEnabled()) << "after frame " << i + 1;
        }
        engine.Frame(c.frameTime);
        EXPECT_FALSE(e->IsEnabled());
        EXPECT_FALSE(e->gameObject()->ActiveSelf());
    }
}

TEST_F(TimedEffectTest, TheLifeCountsGameTimeAndRestartsWhenSwitchedOn) {
    TimedEffect* e = Make(0.1f);
    e->SetCurLifeTime(5.0f); // before switching on: DoOnEnable starts again at 0
    e->DoOnEnable();
    EXPECT_EQ(e->curLifeTime, 0.0f);

    engine.GetTime().timeScale = 0.0; // paused: the life stands still
    for (int i = 0; i < 20; ++i) engine.Frame(0.05);
    EXPECT_TRUE(e->IsEnabled());
    EXPECT_EQ(e->curLifeTime, 0.0f);

    engine.GetTime().timeScale = 1.0;
    e->SetCurLifeTime(0.09f); // after switching on it counts
    engine.Frame(0.05);
    EXPECT_FALSE(e->IsEnabled());
}

} // namespace
