// The frame in which a player finishes, beside the other frames of the same race: a finish ranks the
// time in the track's high-score table and saves it (a COMMIT with synchronous=FULL, which waits for
// the disk). Twenty finishes, each a new record, in a two-player race on a real preference file; the
// demo race drives the cars (hooks thrown and released). The counters give the median frame, the
// worst finish frame and their ratio (goal: at most 2), and the finish's own work timed alone, which
// shows it apart from the race's own heavy frames (a rope thrown) that a finish may fall on.
// Arg drawn: 0 headless frames (the game's work alone, a few tens of microseconds, so the finish's
// own work shows in full), 1 frames drawn
// at 1280x720 by the software renderer, as a player on a machine without a graphics device sees them.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/flow/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_FinishFrame(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tr-finish-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        auto store = PreferenceStore::Open(folder / "preferences.db");
        PlayerPrefs::SetStore(store.get());
        {
            Engine engine;
            std::vector<std::unique_ptr<InputSource>> sources;
            sources.push_back(ScriptedInput::Load(std::filesystem::path(TR_BENCH_SOURCE_DIR) /
                                                  "assets/scripts/demo-race.json"));
            scenes::HeadlessGame::AddSystems(engine, std::move(sources));
            UiOverlay ui;
            Renderer* renderer =
                state.range(0) ? engine.AddSystem(Renderer::CreateSoftware(1280, 720)) : nullptr;
            if (renderer) {
                renderer->AddOverlay(&ui);
                Canvas::SetScreenSize({1280, 720});
            }
            struct OverlayOff {
                Renderer* renderer;
                UiOverlay* ui;
                ~OverlayOff() {
                    if (renderer) renderer->RemoveOverlay(ui);
                }
            } overlayOff{renderer, &ui};
            scenes::HeadlessGame::Boot(engine);
            std::string error;
            if (!scenes::RaceRunner::Start({0, 2, 2}, &error)) {
                state.SkipWithError(error.c_str());
                PlayerPrefs::SetStore(nullptr);
                return;
            }
            for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60.0); // racing, pools warm
            game::GameManager* manager = game::GameManager::Instance.Get();
            std::vector<double> frames, finishes, finishWork, local, worstLocal;
            for (auto _ : state) {
                frames.clear();
                finishes.clear();
                finishWork.clear();
                worstLocal.clear();
                for (int finish = 0; finish < 20; ++finish) {
                    local.clear();
                    for (int i = 0; i < 30; ++i) {
                        const auto start = Clock::now();
                        engine.Frame(1.0 / 60.0);
                        frames.push_back(Micros(Clock::now() - start));
                        local.push_back(frames.back());
                    }
                    std::sort(local.begin(), local.end());
                    // The finishing frame: the frame's work plus what a finish adds, a new best
                    // time each time, so every save rewrites the table.
                    const auto start = Clock::now();
                    engine.Frame(1.0 / 60.0);
                    const auto finishStart = Clock::now();
                    manager->InvokePlayerFinished(finish % 2, finish % 2,
                                                  100.0f - static_cast<float>(finish));
                    const auto end = Clock::now();
                    finishes.push_back(Micros(end - start));
                    finishWork.push_back(Micros(end - finishStart));
                    // Against the frames just before it: a race's frames cost more while ropes swing.
                    worstLocal.push_back(finishes.back() / local[local.size() / 2]);
                }
            }
            std::sort(frames.begin(), frames.end());
            const double median = frames[frames.size() / 2];
            // The race's own heaviest frames without a finish in them, for comparison.
            state.counters["p99FrameUs"] = frames[frames.size() * 99 / 100];
            state.counters["worstFrameUs"] = frames.back();
            const double worst = *std::max_element(finishes.begin(), finishes.end());
            if (std::getenv("TR_FINISH_TIMES")) {
                for (double f : worstLocal) std::fprintf(stderr, "%.2f ", f);
                std::fprintf(stderr, "\nfinish work (us):");
                for (double f : finishWork) std::fprintf(stderr, " %.1f", f);
                std::fprintf(stderr, "\n");
            }
            state.counters["medianFrameUs"] = median;
            state.counters["worstFinishFrameUs"] = worst;
            // The finish's own work (ranking, saving, the ghost) without the frame around it.
            const double worstWork = *std::max_element(finishWork.begin(), finishWork.end());
            state.counters["worstFinishWorkUs"] = worstWork;
            // A finish frame of a typical frame's work is within 2x the median when this is at most 1.
            state.counters["worstFinishWorkOverMedian"] = worstWork / median;
            std::sort(finishWork.begin(), finishWork.end());
            state.counters["medianFinishWorkUs"] = finishWork[finishWork.size() / 2];
            state.counters["worstFinishOverMedian"] = worst / median;
            state.counters["worstFinishOverNearbyMedian"] =
                *std::max_element(worstLocal.begin(), worstLocal.end());
        }
        PlayerPrefs::SetStore(nullptr);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FinishFrame)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

TR_BENCHMARK_MAIN()
