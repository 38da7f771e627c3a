/*
 * Brings a run up in two steps on one engine: AddSystems installs the systems, then Boot registers
 * the scenes and loads the first one. Whether def holds a window decides if window events are
 * pumped and how the audio device behaves. The two functions share no state besides the engine
 * passed to them.
 */
#include "scenes/GameStartUp.h"

#include <string>

#include "game/effects/EffectRandom.h"
#include "game/flow/AppSetUp.h"
#include "platform/app/Browser.h"
#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/app/WindowSystem.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Tuning.h"

namespace scenes {

platform::InputSystem* GameStartUp::AddSystems(platform::Engine& engine, GameStartUpDef def) {
    if (def.window) engine.AddSystem(std::make_unique<platform::WindowSystem>(*def.window));
    auto* input =
        engine.AddSystem(std::make_unique<platform::InputSystem>(platform::InputConfig::LoadFromAssets()));
    // The sources are moved out of def, which was taken by value, so the input system owns them
    // from here on, in the order given.
    for (auto& source : def.inputSources) input->AddSource(std::move(source));
    engine.AddSystem(std::make_unique<platform::EventSystem>(engine.GetWorld()));
    PhysicsTuning::Add(engine, Tuning::Game());
    platform::AudioSystemDef audio;
    // A run without a window stays silent and repeatable.
    audio.forceLoopback = !def.window;
    audio.renderLoopbackInUpdate = def.window || def.audioRendersItself;
    // Without a window, audioRendersItself true sets both flags and false clears both, leaving
    // rendering to the caller; with a window this one is false either way.
    audio.unheard = !def.window && def.audioRendersItself;
    engine.AddSystem(std::make_unique<platform::AudioEngineSystem>(audio));
    engine.AddSystem(std::make_unique<platform::TweenSystem>());
    return input;
}

void GameStartUp::Boot(platform::Engine& engine, uint32_t seed) {
    game::AppSetUp::Run();
    game::EffectRandom::Seed(seed);
    RegisterGameScenes(engine);
    // The page is told which scene shows (its test waits for the title page).
    if (platform::Browser::kInBrowser)
        engine.Scenes().sceneLoaded.Add(
            +[](int scene) { platform::Browser::Publish("scene", std::to_string(scene)); });
    // Comes last: the index needs the registered scenes, and the listener above must be in place
    // to report this first load too.
    engine.Scenes().LoadScene(kBootSceneIndex);
}

} // namespace scenes
