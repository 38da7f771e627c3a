/*
 * Exercises scene loading through builder functions that fill the world. Loading a scene removes
 * the objects of the previous one, except those marked to persist, and then reports the index to
 * the listener. A load requested between frames takes effect at once, while one requested inside
 * Update waits for the end of the frame. Refs held across a load show which objects survived it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

using namespace platform;

namespace {

struct Marker : Component {};

struct LoadsOnUpdate : Component {
    int index = -1;
    bool sawTrackAfterAsking = false;
    Ref<GameObject> watch;
    void Update() override {
        // -1 means nothing to load. Update resets the index after asking, so a component that
        // persists across the load does not ask again every frame.
        if (index < 0) return;
        world()->CreateGameObject("asker-side effect");
        Engine::Current()->Scenes().LoadScene(index);
        // Read straight after the request: a live watched object shows that the old scene has not
        // been torn down yet.
        sawTrackAfterAsking = static_cast<bool>(watch);
        index = -1;
    }
};

struct Listener : Object {
    std::vector<int> loaded;
    void OnLoaded(int index) { loaded.push_back(index); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scenes are numbered in registration order: boot is 0, menu 1 and track 2. The tests load
        // by these numbers, so reordering the calls would break them.
        engine.Scenes().Register("boot", [](World& w, int) {
            GameObject* keep = w.CreateGameObject("persistent");
            keep->AddComponent<Marker>();
            w.DontDestroyOnLoad(keep);
            return true;
        });
        engine.Scenes().Register("menu", [](World& w, int) {
            w.CreateGameObject("menu object")->AddComponent<Marker>();
            return true;
        });
        engine.Scenes().Register("track", [](World& w, int) {
            w.CreateGameObject("track object")->AddComponent<Marker>();
            return true;
        });
        engine.Scenes().sceneLoaded.Add(&listener, &Listener::OnLoaded);
    }
    Engine engine;
    World& world = engine.GetWorld();
    Listener listener;
};

TEST_F(SceneManagerTest, LoadReplacesSceneObjectsAndKeepsPersistentOnes) {
    engine.Scenes().LoadScene(0);
    engine.Scenes().LoadScene(2);
    std::vector<Marker*> markers;
    world.FindObjectsOfType(markers);
    // One marker is left from boot and one comes from track, found in that order; the indices
    // below rely on it.
    ASSERT_EQ(markers.size(), 2u);
    GameObject* trackObject = markers[1]->gameObject();
    EXPECT_EQ(trackObject->name, "track object");
    EXPECT_EQ(trackObject->SceneIndex(), 2);
    Ref<GameObject> trackRef(trackObject);
    Ref<Marker> persistentRef(markers[0]);

    // Asked for during a frame, the load waits for the frame's end.
    auto* asker = world.CreateGameObject("asker")->AddComponent<LoadsOnUpdate>([&](LoadsOnUpdate& l) {
        l.index = 1;
        l.watch = trackRef;
    });
    world.DontDestroyOnLoad(asker->gameObject());
    engine.Frame(0.016);
    EXPECT_TRUE(asker->sawTrackAfterAsking);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1);
    EXPECT_FALSE(trackRef);
    EXPECT_TRUE(persistentRef);
    EXPECT_EQ(listener.loaded, (std::vector<int>{0, 2, 1}));
}

TEST_F(SceneManagerTest, ObjectMovedUnderASceneObjectBelongsToThatScene) {
    engine.Scenes().LoadScene(0);
    engine.Scenes().LoadScene(2);
    std::vector<Marker*> markers;
    world.FindObjectsOfType(markers);
    GameObject* rig = markers[0]->gameObject();
    Transform* trackAnchor = markers[1]->transform();
    // Attach under a track object and detach again: the rig is now a top-level track object.
    rig->transform()->SetParent(trackAnchor);
    rig->transform()->SetParent(nullptr);
    // Detaching does not restore the persistent status the rig had from boot, so the next load
    // destroys it.
    EXPECT_EQ(rig->SceneIndex(), 2);
    Ref<GameObject> rigRef(rig);
    engine.Scenes().LoadScene(1);
    EXPECT_FALSE(rigRef);
}

TEST_F(SceneManagerTest, UnknownIndexIsRefusedWithAMessage) {
    Log::StartCapture();
    engine.Scenes().LoadScene(7);
    EXPECT_NE(Log::StopCapture().find("cannot load scene 7"), std::string::npos);
    // The index stays at -1, its value before any scene has loaded.
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), -1);
}

} // namespace
