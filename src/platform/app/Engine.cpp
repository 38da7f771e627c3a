/*
 * Ties the world, scenes, clock and systems together for one run: the constructor makes them
 * current, Frame advances them in a fixed order, and Shutdown takes them apart. Later steps of a
 * frame rely on the times set near its start, so the order of calls is part of the behaviour.
 * After Shutdown, Frame does nothing.
 */
#include "platform/app/Engine.h"

#include <algorithm>

#include "platform/app/SignalHandler.h"

namespace platform {

namespace {
Engine* currentEngine = nullptr;
}

Engine* Engine::Current() {
    return currentEngine;
}

// SceneManager is built on the world, so world must stay declared before scenes in the class.
Engine::Engine() : world(std::make_unique<World>()), scenes(std::make_unique<SceneManager>(*world)) {
    currentEngine = this;
    World::SetCurrent(world.get());
    Time::Install(&time);
}

Engine::~Engine() {
    Shutdown();
    scenes.reset();
    world.reset();
    // If a newer engine has taken over, its registration stays in place.
    if (currentEngine == this) {
        currentEngine = nullptr;
        Time::Install(nullptr);
    }
}

bool Engine::QuitRequested() const {
    return quitRequested || SignalHandler::QuitSignalled();
}

void Engine::Frame(double realDelta) {
    if (shutDown) return;
    World& w = *world;
    scenes->SetInFrame(true);
    ++time.frameCount;

    for (auto& s : systems) s->PumpEvents();

    // A negative delta becomes 0, so game time cannot run backwards through it.
    time.unscaledDeltaTime = std::clamp(realDelta, 0.0, 0.1);
    time.realTime += time.unscaledDeltaTime;
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.gameTime += time.deltaTime;

    lastFixedSteps = 0;
    if (time.timeScale > 0.0) {
        fixedAccumulator += time.deltaTime;
        // The tolerance lets a sum that rounding left just short of a step still count. A 0.1 s
        // frame at 1/60 s holds six steps: with a limit of five and nothing carried over, five run
        // and the sixth is dropped.
        while (fixedAccumulator + 1e-9 >= time.fixedDeltaTime) {
            if (lastFixedSteps >= maxFixedStepsPerFrame) {
                // A slow frame never spirals: the rest of the backlog is dropped.
                fixedAccumulator = 0.0;
                break;
            }
            fixedAccumulator -= time.fixedDeltaTime;
            ++lastFixedSteps;
            time.inFixedStep = true;
            time.fixedTime += time.fixedDeltaTime;
            w.RunStarts();
            w.RunFixedUpdate();
            for (auto& s : systems) s->FixedStep(static_cast<float>(time.fixedDeltaTime));
            time.inFixedStep = false;
        }
    }

    // Needed again here because a frame may have run no fixed step.
    w.RunStarts();
    w.RunUpdate();
    w.Routines().RunFrameWaits(time.frameCount, time.gameTime, time.realTime);
    for (auto& s : systems) s->AfterUpdate(static_cast<float>(time.deltaTime));

    w.RunLateUpdate();

    for (auto& s : systems) s->Render();

    w.Routines().RunEndOfFrame();
    for (auto& s : systems) s->EndOfFrame();
    w.ProcessDeferredDestroy();
    // A load asked for while this one builds waits for the next frame's end.
    scenes->ProcessPendingLoad();
    scenes->SetInFrame(false);
    w.FreeGarbage();
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Set first, so a Shutdown call made from a quit handler returns at once.
    shutDown = true;
    world->BroadcastApplicationQuit();
    for (auto& s : systems) s->Shutdown();
    world->Routines().StopAll();
    world->DestroyAll();
    world->FreeGarbage();
    // Later systems may use earlier ones (the renderer draws through the window's device): tear
    // them down in the reverse order of adding.
    while (!systems.empty()) systems.pop_back();
}

} // namespace platform
