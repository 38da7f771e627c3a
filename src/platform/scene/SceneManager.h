// Scene registry and loading by build index. Scenes are registered in build order (0 the boot
// scene, 1 the menu scene, 2... the tracks). LoadScene destroys every object not marked to survive,
// builds the scene (its objects get Awake and OnEnable once the whole scene is built), then raises
// sceneLoaded with the index. Asked for during a frame, the load happens at the frame's end, after
// the end-of-frame routines; asked for outside a frame it happens at once. A load asked for while
// another one builds or notifies follows right after it (outside a frame) or at the next frame's
// end (inside one); the last request wins.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

class World;

class SceneManager {
public:
    // Builds the scene's objects into the world; returns false (after logging why) when it cannot,
    // in which case whatever it built is left as an empty scene.
    using Builder = std::function<bool(World&, int buildIndex)>;

    explicit SceneManager(World& world);

    int Register(std::string name, Builder builder);
    void Clear();
    int SceneCount() const { return static_cast<int>(scenes.size()); }
    const std::string& SceneName(int index) const;

    void LoadScene(int index);
    int ActiveSceneIndex() const { return activeIndex; }
    // False when the active scene's builder refused (the scene is empty); sceneLoaded is still raised.
    bool ActiveSceneBuilt() const { return activeBuilt; }
    bool HasPendingLoad() const { return pending >= 0; }

    Event<int> sceneLoaded;

    // Engine hooks.
    void SetInFrame(bool inFrame) { this->inFrame = inFrame; }
    void ProcessPendingLoad();

private:
    void LoadNow(int index);

    struct Entry {
        std::string name;
        Builder builder;
    };
    World& world;
    std::vector<Entry> scenes;
    int activeIndex = -1;
    bool activeBuilt = true;
    int pending = -1;
    bool inFrame = false;
    bool loading = false;
};

} // namespace platform
