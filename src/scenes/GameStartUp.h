// The start of every run of the game, with a window or without one (the headless game, tools and
// integration tests): the engine's systems in frame order, then the scenes and the boot scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/InputSource.h"

namespace platform {
class Engine;
class InputSystem;
class Window;
} // namespace platform

namespace scenes {

struct GameStartUpDef {
    // The window whose events the game reads each frame; null for a run without one, whose sound
    // goes to the loopback device.
    platform::Window* window = nullptr;
    // Where the players' input comes from, in this order (the window's devices, a script, a test's).
    std::vector<std::unique_ptr<platform::InputSource>> inputSources;
    // Without a window: true when nobody hears the game, so the loopback device plays on by itself
    // and nothing is mixed (platform::AudioSystemDef::unheard); false when a test renders the sound
    // itself (platform::AudioSystem::RenderLoopback) to hear exactly what was started.
    bool audioRendersItself = true;
};

class GameStartUp {
public:
    // Window events (with a window), input, the UI event system, physics with the tuning's solver
    // settings, audio and tweens; a renderer, where one is wanted, comes after them. Returns the
    // input system.
    static platform::InputSystem* AddSystems(platform::Engine& engine, GameStartUpDef def);
    // The application's start-up step, the effects' random seed, the game's scenes, and the boot
    // scene loaded (which moves on to the menu scene).
    static void Boot(platform::Engine& engine, uint32_t seed);
};

} // namespace scenes
