// What loading a track costs: a track scene built from its file (the ground tiles decoded, walls,
// checkpoints, decor), from the menu scene, as the game loads it when a race starts. Arg: the track
// (0 Desert, one ground picture; 4 Haul Road, four tiles).
// The menu scene is loaded between runs, so every run decodes the artwork afresh.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>

#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/HeadlessGame.h"
#include "scenes/SceneRegistry.h"

using namespace platform;

namespace {

void BM_LoadTrack(benchmark::State& state) {
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    scenes::HeadlessGame::AddSystems(engine);
    scenes::HeadlessGame::Boot(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    const int track = scenes::kMenuSceneIndex + 1 + static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine.Scenes().LoadScene(track);
        state.PauseTiming();
        engine.Frame(1.0 / 60.0);
        engine.Scenes().LoadScene(scenes::kMenuSceneIndex);
        engine.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTrack)->Arg(0)->Arg(4)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

TR_BENCHMARK_MAIN()
