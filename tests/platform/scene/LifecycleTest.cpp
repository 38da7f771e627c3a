/*
 * Pins down the order in which component callbacks run as objects are created, switched on and
 * off, stepped through frames and destroyed. Recorder components append "tag.Callback" strings to
 * one shared list, and the tests compare that list with the exact sequence expected. Most tests
 * clear the list between phases, so a comparison covers only what the latest step caused. Changing
 * the engine's pass order, or when Awake, Start or destruction happens, will break these
 * expectations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

using namespace platform;

namespace {

// Shared by the components of this file and outliving the fixtures, so SetUp empties it to keep
// one test's entries out of the next.
std::vector<std::string> calls;

struct Recorder : Component {
    std::string tag;
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { calls.push_back(tag + ".FixedUpdate"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { calls.push_back(tag + ".Quit"); }
};

Recorder* Add(GameObject* go, const std::string& tag) {
    // The tag is set in the initialiser, which runs before Awake. Set after AddComponent returned,
    // it would be missing from the Awake and OnEnable entries of an active object.
    return go->AddComponent<Recorder>([&](Recorder& r) { r.tag = tag; });
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine engine;
    // Bound from engine, so it must be declared after it: members are initialised in declaration
    // order.
    World& world = engine.GetWorld();
};

TEST_F(LifecycleTest, OneFrameRunsCallbacksInTheStatedOrder) {
    GameObject* go = world.CreateGameObject("car");
    Add(go, "a");
    Add(go, "b");
    // Awake and OnEnable run inside AddComponent, so they come in pairs per component, while the
    // frame below runs each callback as a pass over both components.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    calls.clear();
    engine.Frame(1.0 / 60.0);
    // A frame of 1/60 s is expected to hold exactly one fixed step, and Start comes before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                               "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    calls.clear();
    engine.Shutdown();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Quit", "b.Quit", "a.OnDisable", "b.OnDisable",
                                               "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsAndChildrenFollowTheirParent) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", parent->transform());
    Add(parent, "p");
    Add(child, "c");
    // Awake is held back too, not just OnEnable: the child is active itself, but its inactive
    // parent keeps it inactive in the hierarchy.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    calls.clear();
    // A child switched off on its own stays off when the parent comes back, and Awake never repeats.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable"}));
    calls.clear();
    child->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
    GameObject* go = world.CreateGameObject("x");
    auto* r = go->AddComponent<Recorder>([](Recorder& rec) {
        rec.tag = "r";
        // Disabling inside the initialiser takes effect before Awake, so OnEnable is never
        // triggered by the add itself.
        rec.SetEnabled(false);
    });
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
    calls.clear();
    r->SetEnabled(true);
    engine.Frame(1.0 / 60.0);
    // Start was only postponed: it runs in the first frame after enabling, and Awake is not
    // repeated.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredDestroyWaitsForTheEndOfTheFrameImmediateDoesNot) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* child = world.CreateGameObject("a-child", a->transform());
    Add(a, "a");
    Add(child, "ac");
    GameObject* b = world.CreateGameObject("b");
    Add(b, "b");
    // Refs turn false once their object is destroyed, which lets the test ask about objects whose
    // raw pointers may no longer be used.
    Ref<GameObject> refA(a), refChild(child), refB(b);
    engine.Frame(1.0 / 60.0);
    calls.clear();

    world.Destroy(a);
    EXPECT_TRUE(refA); // still there until the frame ends
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild); // children go with their parent
    // It still ran its whole last frame, then OnDisable and OnDestroy, parent first.
    std::vector<std::string> expectTail{"a.OnDisable", "ac.OnDisable", "a.OnDestroy", "ac.OnDestroy"};
    ASSERT_GE(calls.size(), expectTail.size());
    // Only the last four entries are compared, because the list also holds the callbacks of the
    // frame that ran before the destruction.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()), expectTail);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a.LateUpdate"), calls.end());

    calls.clear();
    world.DestroyImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    calls.clear();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(calls.empty());
}

struct SelfDestroyer : Component {
    Ref<GameObject> other;
    void Update() override {
        calls.push_back("destroyer.Update");
        // Destroys another object, then its own, then creates one, all while the Update pass is
        // running. The last call still goes through this component, so it has to stay usable until
        // Update returns.
        world()->DestroyImmediate(other.Get());
        world()->DestroyImmediate(gameObject());
        world()->CreateGameObject("spawned");
    }
};

TEST_F(LifecycleTest, DestroyingAndCreatingDuringUpdateIsSafe) {
    GameObject* victim = world.CreateGameObject("victim");
    Add(victim, "v");
    // The destroyer is created after the victim, so the victim already ran its Update this frame.
    GameObject* d = world.CreateGameObject("d");
    d->AddComponent<SelfDestroyer>([&](SelfDestroyer& s) { s.other = victim; });
    GameObject* late = world.CreateGameObject("late");
    Add(late, "late");
    engine.Frame(1.0 / 60.0);
    // 'late' still updates after the destroyer removed two objects in the middle of the pass.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "late.Update"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "v.OnDestroy"), calls.end());
    engine.Frame(1.0 / 60.0);
    // Four objects were created in total (victim, d, late, spawned) and two destroyed, which
    // leaves 2.
    EXPECT_EQ(world.LiveObjectCount(), 2u); // late and spawned
}

TEST_F(LifecycleTest, BuildScopeRunsAwakesAfterEverythingIsBuilt) {
    {
        BuildScope scope(world);
        GameObject* a = world.CreateGameObject("a");
        Add(a, "a");
        GameObject* b = world.CreateGameObject("b", a->transform());
        Add(b, "b");
        EXPECT_TRUE(calls.empty());
    }
    // Leaving the scope releases the callbacks in creation order, still paired per component.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesOnlyActiveObjectsUnlessAsked) {
    GameObject* off = world.CreateGameObject("off");
    off->SetActive(false);
    auto* hidden = Add(off, "hidden");
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), hidden);
    auto* shown = Add(world.CreateGameObject("on"), "shown");
    // The hidden recorder was added first but is skipped, so the result is the active one.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), shown);
}

} // namespace
