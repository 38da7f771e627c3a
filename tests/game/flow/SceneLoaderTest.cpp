/*
 * Checks how scenes are replaced through the loader, and the small components that run at
 * start-up. In the loader tests an observer, a scene probe and an end-of-frame probe write to one
 * shared journal, so the order of events across components, scenes and the engine can be compared
 * as a list of strings. The fixture registers its scenes but loads none: a test must load scene 0
 * before it runs a frame, since that creates the loader and the loading screen the frame probe
 * reads. The start-up tests build their own engine and look at the objects that are left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/DestroyContainer.h"
#include "game/flow/DontDestroyOnLoadOnce.h"
#include "game/flow/DontDestroyOnLoadUnparentContainter.h"
#include "game/flow/GetCommitText.h"
#include "game/flow/LoadLevel.h"
#include "game/flow/SceneLoader.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"

using namespace platform;
using game::SceneLoader;

namespace {

// Shared by all the writers and outliving each fixture, so SetUp empties it; tests empty it again
// to drop the entries of their preparation.
std::vector<std::string> journal;

// Watches the loader's events.
struct Observer : Component {
    Ref<SceneLoader> loader;
    void Before() { journal.push_back("BeforeSceneLoad"); }
    void Loaded(int i) { journal.push_back("OnSceneLoad " + std::to_string(i)); }
    // Needs loader to be set already, which is why it is assigned in the function passed to
    // AddComponent and not afterwards.
    void Awake() override {
        loader->OnSceneLoad.Add(this, &Observer::Loaded);
        loader->BeforeSceneLoad.Add(this, &Observer::Before);
    }
};

// Marks the end of every frame (after the end-of-frame routines) with the loading screen's state.
struct FrameEndProbe : EngineSystem {
    // Points at the fixture's Ref, not at the object, because the probe is added before the boot
    // scene has made the screen.
    Ref<GameObject>* screen = nullptr;
    int lastGc = 0;
    void EndOfFrame() override {
        int gc = Application::GarbageCollectionCount();
        // Compares with the count at the last frame end, so several collections within one frame
        // still give a single entry.
        if (gc != lastGc) journal.push_back("garbage");
        lastGc = gc;
        journal.push_back(std::string("end of frame, screen ") + ((*screen)->ActiveSelf() ? "on" : "off"));
    }
};

struct SceneProbe : Component {
    std::string label;
    void Awake() override { journal.push_back("scene replaced: " + label); }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Application::ResetForTests();
        auto probe = std::make_unique<FrameEndProbe>();
        probe->screen = &screen;
        engine.AddSystem(std::move(probe));
        auto& scenes = engine.Scenes();
        // Scene indices follow the order of registration: boot 0, menu 1, track A 2, track B 3.
        scenes.Register("boot", [this](World& w, int) {
            GameObject* root = w.CreateGameObject("loader");
            // The loading screen is a child of this root, so loader, observer and screen all
            // outlast the scene changes.
            w.DontDestroyOnLoad(root);
            GameObject* screenObject = w.CreateGameObject("loading screen", root->transform());
            // Switched off before the loader is added, so a screen found on after the load was
            // turned on by the loader.
            screenObject->SetActive(false);
            loader = root->AddComponent<SceneLoader>([&](SceneLoader& l) { l.loadingScreen = screenObject; });
            root->AddComponent<Observer>([&](Observer& o) { o.loader = loader; });
            screen = screenObject;
            return true;
        });
        for (const char* name : {"menu", "track A", "track B"}) {
            std::string label = name;
            scenes.Register(name, [label](World& w, int) {
                w.CreateGameObject(label)->AddComponent<SceneProbe>([&](SceneProbe& p) { p.label = label; });
                return true;
            });
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    Engine engine;
    Ref<SceneLoader> loader;
    Ref<GameObject> screen;
};

TEST_F(SceneLoaderTest, FirstSceneNotificationHidesTheLoadingScreenWithoutALoad) {
    engine.Scenes().LoadScene(0);
    EXPECT_TRUE(screen->ActiveSelf()); // on from creation
    EXPECT_EQ(loader->currentSceneIndex, 0);
    Frames(1);
    // No BeforeSceneLoad here, as the scene was loaded directly and not through the loader.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnSceneLoad 0", "garbage", "end of frame, screen off"}));
}

TEST_F(SceneLoaderTest, OneSceneChangeRunsInTheDocumentedOrder) {
    engine.Scenes().LoadScene(0);
    Frames(2);
    journal.clear();

    struct Asker : Component {
        Ref<SceneLoader> loader;
        bool asked = false;
        void Update() override {
            // The asker persists, so its Update goes on in the new scene; without this flag it
            // would ask for another load each frame.
            if (asked) return;
            asked = true;
            loader->LoadScene(2);
            journal.push_back("LoadScene returned");
        }
    };
    GameObject* askerObject = engine.GetWorld().CreateGameObject("asker");
    engine.GetWorld().DontDestroyOnLoad(askerObject);
    askerObject->AddComponent<Asker>([&](Asker& a) { a.loader = loader; });
    Frames(3);
    // The first three entries are frame one: BeforeSceneLoad is raised inside LoadScene, before it
    // returns, and the screen is on for one whole frame end before the scene is replaced. The next
    // four are frame two, and the last is frame three, where nothing remains to be done.
    const std::vector<std::string> expected{
        "BeforeSceneLoad",          "LoadScene returned",      "end of frame, screen on",
        "scene replaced: track A",  "OnSceneLoad 2",           "garbage",
        "end of frame, screen off", "end of frame, screen off"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(loader->currentSceneIndex, 2);
    EXPECT_EQ(loader->GetActiveSceneIndex(), 2);
}

TEST_F(SceneLoaderTest, ASecondLoadBeforeTheFirstReachedItsLoadStepWins) {
    engine.Scenes().LoadScene(0);
    Frames(2);
    journal.clear();
    loader->LoadScene(2);
    loader->LoadScene(3);
    Frames(2);
    // Each request announces itself, so a listener can hear BeforeSceneLoad twice for a single
    // replacement.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "BeforeSceneLoad"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scene replaced: track A"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scene replaced: track B"), 1);
    EXPECT_EQ(loader->currentSceneIndex, 3);
    EXPECT_FALSE(screen->ActiveSelf());
}

TEST_F(SceneLoaderTest, ReloadLoadsTheCurrentSceneAgain) {
    engine.Scenes().LoadScene(0);
    loader->LoadScene(2);
    Frames(2);
    // Drops the entry of the first visit to track A, so the one counted below comes from the
    // reload.
    journal.clear();
    loader->ReloadScene();
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scene replaced: track A"), 1);
    EXPECT_EQ(loader->currentSceneIndex, 2);
}

TEST(StartUpComponents, DestroyContainerLeavesItsChildrenAtTopLevel) {
    Engine engine;
    World& world = engine.GetWorld();
    GameObject* container = world.CreateGameObject("container");
    // Kept off while it is filled, so that the component first runs with all three children in
    // place.
    container->SetActive(false);
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        GameObject* c = world.CreateGameObject("child" + std::to_string(i), container->transform());
        c->transform()->SetLocalPosition({float(i), 1, 0});
        children.emplace_back(c);
    }
    // Moved after the children were attached, so child i, at local x = i, lies at world x = 10 +
    // i. Had only the local position survived the unparenting, x would be i.
    container->transform()->SetPosition({10, 0, 0});
    container->AddComponent<game::DestroyContainer>();
    // A Ref tests false once its object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> containerRef(container);
    container->SetActive(true);
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(containerRef);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(children[i]);
        EXPECT_EQ(children[i]->transform()->Parent(), nullptr);
        EXPECT_FLOAT_EQ(children[i]->transform()->Position().x, 10.0f + i); // world position kept
    }
}

TEST(StartUpComponents, PersistentUnparentContainerHandsPersistenceToEveryDescendant) {
    Engine engine;
    World& world = engine.GetWorld();
    engine.Scenes().Register("boot", [](World& w, int) {
        GameObject* container = w.CreateGameObject("persistent");
        GameObject* manager = w.CreateGameObject("manager", container->transform());
        w.CreateGameObject("manager child", manager->transform());
        container->AddComponent<game::DontDestroyOnLoadOnce>();
        container->AddComponent<game::DontDestroyOnLoadUnparentContainter>(
            [&](game::DontDestroyOnLoadUnparentContainter& c) { c.thisTransform = container->transform(); });
        // Not made persistent, so it goes away with the boot scene it leaves.
        GameObject* jump = w.CreateGameObject("jump");
        jump->AddComponent<game::LoadLevel>([](game::LoadLevel& l) { l.loadLevel = 1; });
        return true;
    });
    engine.Scenes().Register("menu", [](World& w, int) {
        w.CreateGameObject("menu thing");
        return true;
    });
    engine.Scenes().LoadScene(0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1); // LoadLevel moved on at once
    std::vector<std::string> names;
    // Destroyed objects can still be listed, so they are skipped. The container and the jump
    // object are gone, while the manager keeps its child.
    for (const auto& o : world.Objects())
        if (!o->IsDestroyed()) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"manager", "manager child", "menu thing"}));
}

TEST(StartUpComponents, CommitTextFallsBackWithoutTheResource) {
    Application::ResetForTests();
    // The resource directory is static state shared with later tests, so it is put back; the check
    // in between is an EXPECT, which lets the test go on to that line even when it fails.
    auto saved = Application::ResourceDir();
    Application::SetResourceDir("/nonexistent-resource-dir");
    EXPECT_EQ(game::GetCommitText::GetGitCommit(), "Error GetGitCommit failed");
    Application::SetResourceDir(saved);
    EXPECT_NE(game::GetCommitText::GetGitCommit(), "Error GetGitCommit failed"); // the build wrote it
}

} // namespace
