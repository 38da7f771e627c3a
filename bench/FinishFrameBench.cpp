// The frame in which a player finishes, beside the very same frame of the same race without the
// finish's save: a finish ranks the time in the track's high-score table and saves it (the batch is
// handed to the store's writer thread, which commits with synchronous=FULL). Twenty finishes, each a
// new record, in a two-player race driven by the demo race's script (hooks thrown and released), on
// a fresh preference file each run.
//
// Headless runs are deterministic, so the race is run several times over, in turn with the save on
// (the store on a real file) and off (the same finishes ranked into a store that has no file, so it
// queues and wakes nothing): the same frames do the same work, and each frame's time is the median
// over its runs, which takes out the moments the busy machine stopped the process. The runs are
// checked to end with the cars in the very same places.
//
// The counters, each over the worst of the twenty finishes:
//   worstFinishOverOwnFrame   the finishing frame (the frame and the finish) over the same frame's own
//                             work: what a finish adds to the frame it falls on (goal: at most 2)
//   worstFinishOverMedian     the finishing frame over the race's median frame: also counts how heavy
//                             the frame the finish fell on is (a rope thrown is ~4x the median)
//   worstNoSaveOverOwnFrame   the same finish with its save switched off, over its own frame
//   medianSaveUs, worstSaveUs what the save adds to a finish (the hand-over and the wake)
//   worstFinishWorkUs         the finish's own work alone, save included
// Arg drawn: 0 headless frames (the game's work alone, a few tens of microseconds, so the finish's
// own work shows in full), 1 frames drawn at 1280x720 by the software renderer, as a player on a
// machine without a graphics device sees them.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/race/Tracker.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFinishes = 20;
constexpr int kFramesBetween = 30;
constexpr int kWarmFrames = 600; // racing, pools warm

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One run of the race: every timed frame, and for each finishing frame its own work and the finish.
struct RaceRun {
    std::vector<double> frames;      // every timed frame, a finishing frame with its finish
    std::vector<int> finishFrame;    // index into frames of each finishing frame
    std::vector<double> ownWork;     // a finishing frame's work without the finish
    std::vector<double> finishWork;  // the finish alone (ranking, ghost, save)
    std::vector<float> carPositions; // where the cars stand at the end, to check runs alike
};

bool RunRace(bool drawn, bool saving, RaceRun& out, std::string& error) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tr-finish-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    bool ok = true;
    {
        // With the save off the finish ranks and stores into memory; a store without a file hands
        // nothing to a writer.
        auto store =
            saving ? PreferenceStore::Open(folder / "preferences.db") : PreferenceStore::OpenInMemory();
        PlayerPrefs::SetStore(store.get());
        {
            Engine engine;
            std::vector<std::unique_ptr<InputSource>> sources;
            sources.push_back(ScriptedInput::Load(std::filesystem::path(TR_BENCH_SOURCE_DIR) /
                                                  "assets/scripts/demo-race.json"));
            scenes::HeadlessGame::AddSystems(engine, std::move(sources));
            UiOverlay ui;
            Renderer* renderer = drawn ? engine.AddSystem(Renderer::CreateSoftware(1280, 720)) : nullptr;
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
            if (!scenes::RaceRunner::Start({0, 2, 2}, &error)) {
                ok = false;
            } else {
                for (int i = 0; i < kWarmFrames; ++i) engine.Frame(1.0 / 60.0);
                game::GameManager* manager = game::GameManager::Instance.Get();
                out = {};
                out.frames.reserve(kFinishes * (kFramesBetween + 1));
                for (int finish = 0; finish < kFinishes; ++finish) {
                    for (int i = 0; i < kFramesBetween; ++i) {
                        const auto start = Clock::now();
                        engine.Frame(1.0 / 60.0);
                        out.frames.push_back(Micros(Clock::now() - start));
                    }
                    // The finishing frame: the frame's work plus what a finish adds, a new best time
                    // each time, so every save rewrites the table.
                    const auto start = Clock::now();
                    engine.Frame(1.0 / 60.0);
                    const auto finishStart = Clock::now();
                    manager->InvokePlayerFinished(finish % 2, finish % 2,
                                                  100.0f - static_cast<float>(finish));
                    const auto end = Clock::now();
                    out.finishFrame.push_back(static_cast<int>(out.frames.size()));
                    out.frames.push_back(Micros(end - start));
                    out.ownWork.push_back(Micros(finishStart - start));
                    out.finishWork.push_back(Micros(end - finishStart));
                }
                for (const auto& car : manager->curPlayerTrackers) {
                    const Vector3 p = car->transform()->Position();
                    out.carPositions.insert(out.carPositions.end(), {p.x, p.y});
                }
            }
        }
        PlayerPrefs::SetStore(nullptr);
    }
    std::filesystem::remove_all(folder);
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Element by element, the median over the runs.
std::vector<double> MedianOverRuns(const std::vector<RaceRun>& runs, std::vector<double> RaceRun::*series) {
    std::vector<double> result((runs.front().*series).size());
    std::vector<double> column;
    for (size_t i = 0; i < result.size(); ++i) {
        column.clear();
        for (const RaceRun& run : runs) column.push_back((run.*series)[i]);
        result[i] = Median(column);
    }
    return result;
}

void BM_FinishFrame(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    const int runsEach = drawn ? 3 : 5;
    std::vector<RaceRun> saved(static_cast<size_t>(runsEach)), unsaved(static_cast<size_t>(runsEach));
    for (auto _ : state) {
        std::string error;
        RaceRun warmUp; // the process's first race pays for cold caches and first-touched pages
        if (!RunRace(drawn, true, warmUp, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // In turn, so that a change in the machine's load falls on both alike.
        for (int run = 0; run < runsEach; ++run) {
            if (!RunRace(drawn, true, saved[static_cast<size_t>(run)], error) ||
                !RunRace(drawn, false, unsaved[static_cast<size_t>(run)], error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    for (const auto* runs : {&saved, &unsaved})
        for (const RaceRun& run : *runs)
            if (run.carPositions != saved.front().carPositions) {
                state.SkipWithError("the runs of the race differ: their frames cannot be compared");
                return;
            }

    const std::vector<double> frames = MedianOverRuns(saved, &RaceRun::frames);
    const std::vector<double> unsavedFrames = MedianOverRuns(unsaved, &RaceRun::frames);
    const std::vector<double> ownWork = MedianOverRuns(saved, &RaceRun::ownWork);
    const std::vector<double> unsavedOwnWork = MedianOverRuns(unsaved, &RaceRun::ownWork);
    const std::vector<double> finishWork = MedianOverRuns(saved, &RaceRun::finishWork);
    const std::vector<double> unsavedFinishWork = MedianOverRuns(unsaved, &RaceRun::finishWork);
    const std::vector<int>& finishAt = saved.front().finishFrame;

    std::vector<double> ordinary; // the race's frames without a finish in them
    for (size_t i = 0; i < frames.size(); ++i)
        if (std::find(finishAt.begin(), finishAt.end(), static_cast<int>(i)) == finishAt.end())
            ordinary.push_back(frames[i]);
    const double median = Median(ordinary);

    double worstOverOwn = 0, worstOverMedian = 0, worstNoSaveOverOwn = 0, worstFinish = 0;
    std::vector<double> saves;
    for (size_t k = 0; k < finishAt.size(); ++k) {
        const double finishing = frames[static_cast<size_t>(finishAt[k])];
        const double unsavedFinishing = unsavedFrames[static_cast<size_t>(finishAt[k])];
        worstOverOwn = std::max(worstOverOwn, finishing / ownWork[k]);
        worstNoSaveOverOwn = std::max(worstNoSaveOverOwn, unsavedFinishing / unsavedOwnWork[k]);
        worstOverMedian = std::max(worstOverMedian, finishing / median);
        worstFinish = std::max(worstFinish, finishing);
        saves.push_back(finishWork[k] - unsavedFinishWork[k]);
    }
    if (std::getenv("TR_FINISH_TIMES")) {
        std::fprintf(stderr, "finish k: own frame us, finish us (saved), finish us (save off)\n");
        for (size_t k = 0; k < finishAt.size(); ++k)
            std::fprintf(stderr, "%2zu: %6.1f %6.1f %6.1f\n", k, ownWork[k], finishWork[k],
                         unsavedFinishWork[k]);
    }
    std::sort(ordinary.begin(), ordinary.end());
    state.counters["medianFrameUs"] = median;
    state.counters["p99FrameUs"] = ordinary[ordinary.size() * 99 / 100];
    state.counters["worstFrameUs"] = ordinary.back();
    state.counters["worstFinishFrameUs"] = worstFinish;
    state.counters["worstFinishOverOwnFrame"] = worstOverOwn;
    state.counters["worstFinishOverMedian"] = worstOverMedian;
    state.counters["worstNoSaveOverOwnFrame"] = worstNoSaveOverOwn;
    state.counters["worstFinishWorkUs"] = *std::max_element(finishWork.begin(), finishWork.end());
    state.counters["medianFinishWorkUs"] = Median(finishWork);
    state.counters["medianSaveUs"] = Median(saves);
    state.counters["worstSaveUs"] = *std::max_element(saves.begin(), saves.end());
}
BENCHMARK(BM_FinishFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TR_BENCHMARK_MAIN()
