/*
 * Starts the game with no window system, in the same two steps as a windowed run: AddSystems
 * installs the systems, then Boot registers the scenes and loads the first. Sound is forced onto
 * the loopback device, and one flag decides whether that device runs by itself or waits for a test
 * to render it.
 */
#include "scenes/HeadlessGame.h"

#include "game/effects/EffectRandom.h"
#include "game/flow/AppSetUp.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Tuning.h"

namespace scenes {

platform::InputSystem* HeadlessGame::AddSystems(platform::Engine& engine,
                                                std::vector<std::unique_ptr<platform::InputSource>> sources,
                                                bool audioRendersItself) {
    auto* input =
        engine.AddSystem(std::make_unique<platform::InputSystem>(platform::InputConfig::LoadFromAssets()));
    for (auto& s : sources) input->AddSource(std::move(s));
    engine.AddSystem(std::make_unique<platform::EventSystem>(engine.GetWorld()));
    PhysicsTuning::Add(engine, Tuning::Game());
    platform::AudioSystemDef audio;
    audio.forceLoopback = true;
    // This flag and unheard take the same value: true plays on unmixed, false leaves both off so
    // that a test's own rendering produces real sound.
    audio.renderLoopbackInUpdate = audioRendersItself;
    // Nobody listens to a headless game, so nothing is mixed, unless a test renders the sound to
    // hear it.
    audio.unheard = audioRendersItself;
    engine.AddSystem(std::make_unique<platform::AudioEngineSystem>(audio));
    engine.AddSystem(std::make_unique<platform::TweenSystem>());
    return input;
}

void HeadlessGame::Boot(platform::Engine& engine, unsigned seed) {
    game::AppSetUp::Run();
    // Seeded before the first scene loads, so effects that draw random numbers from then on follow
    // the given seed.
    game::EffectRandom::Seed(seed);
    RegisterGameScenes(engine);
    engine.Scenes().LoadScene(kBootSceneIndex);
}

} // namespace scenes
