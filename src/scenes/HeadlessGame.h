// The game without a window, for tools and integration tests: the start-up of every run
// (scenes::GameStartUp) with only the given input sources and the sound on the loopback device.
#pragma once

#include <memory>
#include <vector>

#include "platform/input/InputSource.h"

namespace platform {
class Engine;
class InputSystem;
} // namespace platform

namespace scenes {

class HeadlessGame {
public:
    // With audioRendersItself false the loopback device plays on only when a test renders it
    // (platform::AudioSystem::RenderLoopback), so the test hears exactly what was started;
    // otherwise nobody hears the game and nothing is mixed (AudioSystemDef::unheard).
    static platform::InputSystem* AddSystems(platform::Engine& engine,
                                             std::vector<std::unique_ptr<platform::InputSource>> sources = {},
                                             bool audioRendersItself = true);
    // Registers the game's scenes and loads the boot scene (which moves on to the menu scene).
    static void Boot(platform::Engine& engine, unsigned seed = 1);
};

} // namespace scenes
