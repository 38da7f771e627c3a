/*
 * Keeps the list of scenes and switches between them. A request either loads at once or waits in a
 * single pending slot, which is emptied by the loop in LoadScene or by ProcessPendingLoad.
 */
#include "platform/scene/SceneManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace platform {

SceneManager::SceneManager(World& w) : world(w) {}

int SceneManager::Register(std::string name, Builder builder) {
    scenes.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes.size() - 1);
}

void SceneManager::Clear() {
    scenes.clear();
    pending = -1;
}

const std::string& SceneManager::SceneName(int index) const {
    static const std::string none;
    return index >= 0 && index < SceneCount() ? scenes[static_cast<size_t>(index)].name : none;
}

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("cannot load scene " + std::to_string(index) + ": there are " +
                   std::to_string(SceneCount()) + " scenes");
        return;
    }
    if (inFrame || loading) {
        pending = index;
        return;
    }
    // For example, if the builder of scene 0 calls LoadScene(1) and then LoadScene(2), both find
    // loading set and only 2 stays pending; the loop below then loads scene 2.
    LoadNow(index);
    // Loads asked for by the scene just built (a start-up component that jumps on) follow now.
    while (!inFrame && pending >= 0) {
        int next = pending;
        // Cleared before loading, so that a request made during LoadNow is kept for the next
        // round.
        pending = -1;
        LoadNow(next);
    }
}

void SceneManager::ProcessPendingLoad() {
    if (pending < 0) return;
    int index = pending;
    pending = -1;
    LoadNow(index);
}

void SceneManager::LoadNow(int index) {
    loading = true;
    world.DestroySceneObjects();
    world.SetActiveSceneIndex(index);
    activeIndex = index;
    {
        // The scope closes before sceneLoaded is raised, so listeners meet a scene whose queued
        // Awakes are no longer held back by it.
        BuildScope scope(world);
        activeBuilt = scenes[static_cast<size_t>(index)].builder(world, index);
        if (!activeBuilt)
            Log::Error("scene " + std::to_string(index) + " (" + scenes[static_cast<size_t>(index)].name +
                       ") could not be built; it stays empty");
    }
    sceneLoaded.Invoke(index);
    loading = false;
}

} // namespace platform
