// What loading a track costs: a track scene built from its file (the ground tiles and detail pages
// decoded, walls, checkpoints, decor), from the menu scene, as the game loads it when a race
// starts. Arg: the track (0 Desert, 1 Meadow, 2 Quarry Fork, 3 Pinball, 4 Haul Road).
// The menu scene is loaded between runs, so every run decodes the artwork afresh.
//
// BM_RaceTextures: the texture memory of a two-player race on each track, a second in: every
// picture the race holds (the track's ground, the cars, hooks, HUD) at width * height * 4, which is
// what a renderer's copy takes (gpuMB), and of those the ones the game keeps a CPU copy of besides
// (readMB: the surface the road reader reads). Their sum is what a race holds in pictures once
// everything has been drawn.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>
#include <string>

#include "platform/app/Engine.h"
#include "platform/core/HeapPolicy.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Texture.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/SceneRegistry.h"

using namespace platform;

namespace {

void BM_LoadTrack(benchmark::State& state) {
    HeapPolicy::ReturnBigBlocksToTheSystem(); // as the game runs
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
BENCHMARK(BM_LoadTrack)->DenseRange(0, 4)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_RaceTextures(benchmark::State& state) {
    HeapPolicy::ReturnBigBlocksToTheSystem();
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    scenes::HeadlessGame::AddSystems(engine);
    scenes::HeadlessGame::Boot(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    std::string error;
    if (!scenes::RaceRunner::Start({static_cast<int>(state.range(0)), 2, 3}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    Texture::Footprint held;
    for (auto _ : state) held = Texture::SharedFootprint();
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["files"] = static_cast<double>(held.files);
    state.counters["gpuMB"] = static_cast<double>(held.pixelBytes) / kMB;
    state.counters["readMB"] = static_cast<double>(held.readBytes) / kMB;
}
BENCHMARK(BM_RaceTextures)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TR_BENCHMARK_MAIN()
