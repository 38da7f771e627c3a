// Engine: the world, the scene registry, game time, routines and the engine systems (physics,
// audio, tweens, input, drawing) run by one frame loop on one thread:
//  1. systems pump platform events;
//  2. time: unscaled delta = real delta clamped to 0.1 s; delta = unscaled x time scale;
//  3. fixed steps of 1/60 s of game time (none while the time scale is 0), at most
//     maxFixedStepsPerFrame per frame: Start, FixedUpdate, systems' fixed step (physics, triggers);
//  4. Start, Update, routines waiting for the next frame or a span of time, systems' AfterUpdate
//     (tweens);
//  5. LateUpdate;
//  6. systems render;
//  7. end-of-frame routines, deferred destruction, a pending scene load, freeing of memory.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PumpEvents() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // After OnApplicationQuit, before the world is torn down.
    virtual void Shutdown() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    World& GetWorld() { return *world; }
    SceneManager& Scenes() { return *scenes; }
    TimeState& GetTime() { return time; }

    // Systems run in the order added; the engine owns them and removes them at shutdown.
    template <typename T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems.push_back(std::move(system));
        return raw;
    }
    template <typename T> T* GetSystem() const {
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame with the given real time since the previous frame, in seconds.
    void Frame(double realDelta);

    // Quit through one orderly path: window close, SIGINT, SIGTERM and Application::Quit all
    // end here; the loop finishes its frame, then Shutdown runs OnApplicationQuit.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const;
    // OnApplicationQuit for every component, systems' Shutdown, then the world is destroyed.
    // Idempotent; the destructor calls it too.
    void Shutdown();

    int maxFixedStepsPerFrame = 5;
    int lastFixedSteps = 0;

private:
    TimeState time;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    double fixedAccumulator = 0.0;
    bool quitRequested = false;
    bool shutDown = false;
};

} // namespace platform
