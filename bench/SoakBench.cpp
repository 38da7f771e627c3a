// Soak: what a long session does to memory and frame cost.
//  1. 100 race -> menu -> race cycles, drawn by the software renderer at 1280x720, through every
//     track in turn (textures of one track die while the next one's are made: a renderer that kept
//     uploads by address would grow and show the wrong ground).
//  2. One race of an hour of game time (216,000 frames at 60 Hz), headless: both players aiming,
//     throwing and releasing hooks and flipping all along, cars crashing and coming back.
// Each part prints heap in use, resident memory and the frame cost (lower quartile) near its start
// (after a warm up) and at its end, and fails (exit 1) when growth passes the bounds below. Options: --cycles
// N,
// --race-frames N shorten the run (the bounds are meant for the full run).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BothPlayersPlaying.h"

#include "game/flow/GameManager.h"
#include "game/race/Tracker.h"
#include "game/ui/IngameMenu.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Bounds of growth between the start and the end of each part.
constexpr double kMaxHeapGrowthMb = 8.0;      // heap in use
constexpr double kMaxResidentGrowthMb = 32.0; // resident set (allocator caches, driver buffers)
constexpr double kMaxFrameCostGrowth = 0.20;  // frame cost, relative...
constexpr double kFrameCostSlackMs = 0.05;    // ...beyond this absolute noise

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kDt = 1.0 / 60.0;

struct Sample {
    double heapMb = 0, residentMb = 0, frameMs = 0;
};

double HeapMb() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Milliseconds of the lower quartile of n frames: the cost of a frame itself, little moved by other
// programs on a shared machine (a mean or median follows their load).
double Frames(Engine& engine, int n) {
    static std::vector<double> times;
    times.clear();
    for (int i = 0; i < n; ++i) {
        const Clock::time_point start = Clock::now();
        engine.Frame(kDt);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (times.empty()) return 0.0;
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 4), times.end());
    return times[times.size() / 4];
}

Sample Measure(double frameMs) {
    malloc_trim(0);
    return {HeapMb(), ResidentMb(), frameMs};
}

bool Report(const char* part, const Sample& start, const Sample& end) {
    const double heap = end.heapMb - start.heapMb, resident = end.residentMb - start.residentMb;
    const double frameLimit = start.frameMs * (1.0 + kMaxFrameCostGrowth) + kFrameCostSlackMs;
    std::printf("%s\n", part);
    std::printf("  heap in use   start %8.1f MB  end %8.1f MB  growth %+7.1f MB (bound %.0f)\n", start.heapMb,
                end.heapMb, heap, kMaxHeapGrowthMb);
    std::printf("  resident      start %8.1f MB  end %8.1f MB  growth %+7.1f MB (bound %.0f)\n",
                start.residentMb, end.residentMb, resident, kMaxResidentGrowthMb);
    std::printf("  frame cost    start %8.3f ms  end %8.3f ms  (bound %.3f ms)\n", start.frameMs, end.frameMs,
                frameLimit);
    const bool ok = heap <= kMaxHeapGrowthMb && resident <= kMaxResidentGrowthMb && end.frameMs <= frameLimit;
    std::printf("  %s\n", ok ? "ok" : "FAILED: growth beyond its bound");
    return ok;
}

game::GameManager* Manager() {
    return game::GameManager::Instance.Get();
}

bool Cycles(int cycles) {
    UiOverlay ui;
    Engine engine;
    scenes::HeadlessGame::AddSystems(engine);
    Renderer* renderer = engine.AddSystem(Renderer::CreateSoftware(kWidth, kHeight));
    if (!renderer) {
        std::fprintf(stderr, "soak: no software renderer\n");
        return false;
    }
    renderer->AddOverlay(&ui);
    Canvas::SetScreenSize({kWidth, kHeight});
    scenes::HeadlessGame::Boot(engine);
    Frames(engine, 3);
    const int tracks = Manager() ? static_cast<int>(Manager()->GetRaceTracks().size()) : 0;
    if (tracks == 0) {
        std::fprintf(stderr, "soak: the game has no tracks\n");
        return false;
    }
    // One cycle: a two-player race of 90 drawn frames, then back to the menus for 30.
    auto cycle = [&](int i) {
        std::string error;
        if (!scenes::RaceRunner::Start({i % tracks, 2, 3}, &error)) {
            std::fprintf(stderr, "soak: cannot start a race: %s\n", error.c_str());
            std::exit(2);
        }
        Frames(engine, 10); // the load and the countdown's first frames
        const double ms = Frames(engine, 80);
        if (game::IngameMenu* menu = Manager()->inGameMenu.Get()) menu->GoToMainMenu();
        Frames(engine, 30);
        return ms;
    };
    // Warm up: every track once, so each one's first textures and pools are made.
    const int warm = std::min(tracks, cycles);
    for (int i = 0; i < warm; ++i) cycle(i);
    double startMs = 0;
    for (int i = 0; i < tracks; ++i) startMs += cycle(warm + i) / tracks;
    const Sample start = Measure(startMs);
    for (int i = warm + tracks; i < cycles - tracks; ++i) cycle(i);
    double endMs = 0;
    for (int i = 0; i < tracks; ++i) endMs += cycle(cycles - tracks + i) / tracks;
    const Sample end = Measure(endMs);
    renderer->RemoveOverlay(&ui);
    char title[96];
    std::snprintf(title, sizeof title, "%d race -> menu cycles, drawn at %dx%d", cycles, kWidth, kHeight);
    return Report(title, start, end);
}

bool LongRace(long frames) {
    Engine engine;
    std::vector<std::unique_ptr<InputSource>> players;
    players.push_back(benchsupport::BothPlayersPlaying(frames));
    scenes::HeadlessGame::AddSystems(engine, std::move(players));
    scenes::HeadlessGame::Boot(engine);
    Frames(engine, 3);
    std::string error;
    if (!scenes::RaceRunner::Start({0, 2, game::GameManager::MaxLapCount}, &error)) {
        std::fprintf(stderr, "soak: cannot start the race: %s\n", error.c_str());
        return false;
    }
    const long window = std::min<long>(6000, frames / 6);
    Frames(engine, static_cast<int>(window)); // warm: pools grown, every car crashed at least once
    const Sample start = Measure(Frames(engine, static_cast<int>(window)));
    std::vector<double> driven(Manager()->curPlayerTrackers.size(), 0.0);
    std::vector<Vector2> last(driven.size());
    auto where = [&](size_t i) {
        game::Tracker* car = Manager()->curPlayerTrackers[i].Get();
        Transform* t = car ? (car->thisTransform ? car->thisTransform.Get() : car->transform()) : nullptr;
        return t ? t->Position().XY() : Vector2{};
    };
    for (size_t i = 0; i < driven.size(); ++i) last[i] = where(i);
    for (long done = 2 * window; done < frames - window; done += 60) {
        Frames(engine, static_cast<int>(std::min(60L, frames - window - done)));
        for (size_t i = 0; i < driven.size(); ++i) {
            const Vector2 now = where(i);
            const double step = (now - last[i]).Magnitude();
            if (step < 100.0) driven[i] += step; // a respawn is a jump, not driving
            last[i] = now;
        }
    }
    const Sample end = Measure(Frames(engine, static_cast<int>(window)));
    char title[96];
    std::snprintf(title, sizeof title, "one headless race of %ld frames (%.1f min of game time)", frames,
                  static_cast<double>(frames) * kDt / 60.0);
    const bool ok = Report(title, start, end);
    // The race was a live one all along: time running, cars moving (metres driven, sampled each second).
    std::printf("  time scale %.1f; metres driven:", static_cast<double>(Time::TimeScale()));
    for (double d : driven) std::printf(" %.0f", d);
    std::printf("\n");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    int cycles = 100;
    long raceFrames = 216000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--cycles")
            cycles = std::max(std::atoi(argv[i + 1]), 12);
        else if (a == "--race-frames")
            raceFrames = std::max(std::atol(argv[i + 1]), 6000L);
    }
    Log::SetQuiet(true);
    PlayerPrefs::SetStore(nullptr);
    const bool cyclesOk = Cycles(cycles);
    const bool raceOk = LongRace(raceFrames);
    return cyclesOk && raceOk ? 0 : 1;
}
