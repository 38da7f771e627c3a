// One drawn two-player race frame at 1920x1080 with the software renderer (the whole game: track,
// cars, HUD and controls), beside the cost of SDL drawing the same sprites the best way it can.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "AllocationCounter.h"
#include "BothPlayersPlaying.h"
#include "InTurn.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "game/flow/GameManager.h"
#include "game/hook/ThrowHook.h"
#include "game/persistence/GhostRun.h"
#include "game/persistence/GhostStore.h"
#include "game/race/GhostRecorder.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/GhostCar.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/ComputerDriverPrefab.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/Tuning.h"

using namespace platform;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Race {
    UiOverlay ui;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;

    bool Start() {
        PlayerPrefs::SetStore(nullptr);
        engine = std::make_unique<Engine>();
        scenes::HeadlessGame::AddSystems(*engine);
        renderer = engine->AddSystem(Renderer::CreateSoftware(kWidth, kHeight));
        if (!renderer) return false;
        renderer->AddOverlay(&ui);
        Canvas::SetScreenSize({kWidth, kHeight});
        scenes::HeadlessGame::Boot(*engine);
        std::string error;
        if (!scenes::RaceRunner::Start({0, 2, 1}, &error)) return false;
        for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60.0);
        return true;
    }
    ~Race() {
        if (renderer) renderer->RemoveOverlay(&ui);
    }
};

// Arg hud: 1 the whole frame, 0 without the UI overlay (HUD and controls): the same pieces the
// SDL baseline below draws.
void BM_TwoPlayerRaceFrame(benchmark::State& state) {
    Race race;
    if (!race.Start()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    if (state.range(0) == 0) race.renderer->RemoveOverlay(&race.ui);
    for (auto _ : state) {
        race.renderer->Render();
        SDL_RenderFlush(race.renderer->Sdl());
    }
    state.counters["sprites"] = race.renderer->lastDrawnSprites;
}
BENCHMARK(BM_TwoPlayerRaceFrame)->ArgName("hud")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same sprites (both views) drawn by SDL directly, the best way it offers: each view's
// background filled without blending, every unrotated sprite as a copy of just its visible texels
// (SDL's own RenderCopy would scale a whole magnified ground tile before clipping it), rotated ones
// with RenderCopyEx. This is the fair price of the sprites alone, without the HUD.
struct SameSpritesBySdl {
    struct Draw {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_Rect clip;
        SDL_Color background;
        bool fill;
    };
    SDL_Renderer* sdl = nullptr;
    std::vector<Draw> draws;

    explicit SameSpritesBySdl(Race& race) : sdl(race.renderer->Sdl()) {
        std::vector<Camera*> cameras;
        race.engine->GetWorld().FindObjectsOfType(cameras);
        std::vector<SpriteRenderer*> sprites;
        race.engine->GetWorld().FindObjectsOfType(sprites);
        for (Camera* cam : cameras) {
            if (!cam->IsActiveAndEnabled()) continue;
            const ViewportRect& r = cam->rect;
            SDL_Rect clip{static_cast<int>(r.x * kWidth), static_cast<int>((1 - r.y - r.height) * kHeight),
                          static_cast<int>(r.width * kWidth), static_cast<int>(r.height * kHeight)};
            const Color bg = cam->backgroundColor;
            draws.push_back({nullptr,
                             {},
                             {},
                             0.0,
                             clip,
                             {static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                              static_cast<Uint8>(bg.b * 255), 255},
                             true});
            const float ppu = cam->PixelsPerUnit(kHeight);
            std::vector<std::pair<int, SpriteRenderer*>> ordered;
            for (SpriteRenderer* s : sprites)
                if (s->IsVisible() && cam->ShowsLayer(s->gameObject()->layer) && s->sprite->texture)
                    ordered.push_back({s->sortingOrder, s});
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](auto& a, auto& b) { return a.first < b.first; });
            for (auto& [order, s] : ordered) {
                const Vector2 size = s->sprite->Size() * ppu;
                const Vector2 c = cam->WorldToScreen(s->transform()->Position().XY(), kWidth, kHeight);
                const Sprite::Rect& tr = s->sprite->textureRect;
                const int th = s->sprite->texture->Height();
                SDL_Rect src{static_cast<int>(tr.x), static_cast<int>(th - tr.y - tr.height),
                             static_cast<int>(tr.width), static_cast<int>(tr.height)};
                SDL_FRect dst{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
                const double angle = -s->transform()->Rotation().ZAngle();
                if (angle == 0.0) {
                    // Only the texels that show, and where they land.
                    const float kx = src.w / dst.w, ky = src.h / dst.h;
                    const float vx0 = std::max(dst.x, float(clip.x)),
                                vx1 = std::min(dst.x + dst.w, float(clip.x + clip.w));
                    const float vy0 = std::max(dst.y, float(clip.y)),
                                vy1 = std::min(dst.y + dst.h, float(clip.y + clip.h));
                    if (vx0 >= vx1 || vy0 >= vy1) continue;
                    const int tx0 = static_cast<int>(std::floor((vx0 - dst.x) * kx)),
                              tx1 = static_cast<int>(std::ceil((vx1 - dst.x) * kx));
                    const int ty0 = static_cast<int>(std::floor((vy0 - dst.y) * ky)),
                              ty1 = static_cast<int>(std::ceil((vy1 - dst.y) * ky));
                    const SDL_FRect cropped{dst.x + tx0 / kx, dst.y + ty0 / ky, (tx1 - tx0) / kx,
                                            (ty1 - ty0) / ky};
                    src = {src.x + tx0, src.y + ty0, tx1 - tx0, ty1 - ty0};
                    dst = cropped;
                }
                draws.push_back(
                    {race.renderer->Upload(*s->sprite->texture), src, dst, angle, clip, {}, false});
            }
        }
    }
    void DrawFrame() const {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderClear(sdl);
        for (const Draw& d : draws) {
            SDL_RenderSetClipRect(sdl, &d.clip);
            if (d.fill) {
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(sdl, d.background.r, d.background.g, d.background.b, 255);
                SDL_RenderFillRect(sdl, &d.clip);
            } else if (d.angle == 0.0) {
                SDL_RenderCopyF(sdl, d.texture, &d.src, &d.dst);
            } else {
                SDL_RenderCopyExF(sdl, d.texture, &d.src, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
};

void BM_SameSpritesBySdl(benchmark::State& state) {
    Race race;
    if (!race.Start()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    const SameSpritesBySdl sdl(race);
    for (auto _ : state) sdl.DrawFrame();
    state.counters["sprites"] = static_cast<double>(sdl.draws.size());
}
BENCHMARK(BM_SameSpritesBySdl)->Unit(benchmark::kMillisecond);

// Our race frame without the HUD and SDL's drawing of the same pieces, one after the other in each
// iteration, so a machine whose speed drifts slows both alike: ourOverSdl is the median of the
// per-pair ratios (goal: at most 1.2).
void BM_TwoPlayerRaceFrameOverSdl(benchmark::State& state) {
    Race race;
    if (!race.Start()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    race.renderer->RemoveOverlay(&race.ui);
    const SameSpritesBySdl sdl(race);
    benchsupport::TimeInTurn(
        state,
        [&] {
            race.renderer->Render();
            SDL_RenderFlush(race.renderer->Sdl());
        },
        [&] { sdl.DrawFrame(); });
    race.renderer->AddOverlay(&race.ui); // the race's destructor takes it off again
}
BENCHMARK(BM_TwoPlayerRaceFrameOverSdl)->Iterations(200)->Unit(benchmark::kMillisecond);

// Frames of a running two-player race (the recorded demo: hooks thrown and released, cars
// swinging), without drawing: what one frame of play costs and how often it allocates.
void BM_RaceFramePlay(benchmark::State& state) {
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    std::vector<std::unique_ptr<InputSource>> sources;
    sources.push_back(
        ScriptedInput::Load(std::filesystem::path(TR_BENCH_SOURCE_DIR) / "assets/scripts/demo-race.json"));
    scenes::HeadlessGame::AddSystems(engine, std::move(sources));
    scenes::HeadlessGame::Boot(engine);
    std::string error;
    if (!scenes::RaceRunner::Start({0, 2, 2}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60.0); // pools, ropes and buffers warm
    benchsupport::FrameAllocations tally;
    for (auto _ : state) tally.Count([&] { engine.Frame(1.0 / 60.0); });
    // Every malloc-family call of any library counts too (with LD_PRELOAD=libtr_malloc_counter.so).
    tally.Report(state);
    // Not a matter of timing: any allocation in a warm frame is a failure.
    if (tally.Any()) state.SkipWithError("a warm frame of play allocated");
}
BENCHMARK(BM_RaceFramePlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Frames of a two-player race in which both players throw, release and flip all along and the cars
// crash and blow up (explosions, sparks, skid marks), counting the flips and blow-ups seen while
// measuring, so the frames were the busy kind. After a long warm-up no frame may allocate, not one
// malloc-family call of any library (counted with the preload). Arg drawn: 0 headless (the game's
// frame without drawing), 1 also drawn at 640x360 by the software renderer (which draws the copies
// SDL's software blitter would make temporary pictures for into the target itself).
void BM_RaceFrameFlipsAndBlowUps(benchmark::State& state) {
    constexpr long kWarmFrames = 6000, kFrames = 40000;
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    std::vector<std::unique_ptr<InputSource>> sources;
    sources.push_back(benchsupport::BothPlayersPlaying(kWarmFrames + kFrames + 600));
    scenes::HeadlessGame::AddSystems(engine, std::move(sources));
    const bool drawn = state.range(0) != 0;
    Renderer* renderer = drawn ? engine.AddSystem(Renderer::CreateSoftware(640, 360)) : nullptr;
    UiOverlay ui;
    if (drawn) {
        renderer->AddOverlay(&ui);
        Canvas::SetScreenSize({640, 360});
    }
    scenes::HeadlessGame::Boot(engine);
    std::string error;
    if (!scenes::RaceRunner::Start({0, 2, game::GameManager::MaxLapCount}, &error)) {
        if (renderer) renderer->RemoveOverlay(&ui);
        state.SkipWithError(error.c_str());
        return;
    }
    for (long i = 0; i < kWarmFrames; ++i) engine.Frame(1.0 / 60.0);
    std::vector<game::FrictionDetection*> detectors;
    engine.GetWorld().FindObjectsOfType(detectors);
    std::vector<game::RespawnTimer*> timers;
    engine.GetWorld().FindObjectsOfType(timers);
    std::vector<int> sides(detectors.size(), 0);
    std::vector<bool> respawning(timers.size(), false);
    long flips = 0, blowUps = 0;
    auto look = [&] {
        for (size_t i = 0; i < detectors.size(); ++i) {
            flips += detectors[i]->curCarSideIndex != sides[i] ? 1 : 0;
            sides[i] = detectors[i]->curCarSideIndex;
        }
        for (size_t i = 0; i < timers.size(); ++i) {
            blowUps += timers[i]->isRespawning && !respawning[i] ? 1 : 0;
            respawning[i] = timers[i]->isRespawning;
        }
    };
    look();
    flips = blowUps = 0;
    benchsupport::FrameAllocations tally;
    long framesThatAllocated = 0;
    for (auto _ : state) {
        framesThatAllocated += tally.Count([&] { engine.Frame(1.0 / 60.0); }) ? 1 : 0;
        look();
    }
    if (renderer) renderer->RemoveOverlay(&ui);
    state.counters["flips"] = static_cast<double>(flips);
    state.counters["blowUps"] = static_cast<double>(blowUps);
    tally.Report(state);
    state.counters["framesThatAllocated"] = static_cast<double>(framesThatAllocated);
    if (flips == 0 || blowUps == 0) {
        const std::string why = "the measured frames had " + std::to_string(flips) + " flips and " +
                                std::to_string(blowUps) + " blow-ups (" + std::to_string(detectors.size()) +
                                " cars with sides, " + std::to_string(timers.size()) +
                                " with respawn timers)";
        state.SkipWithError(why.c_str());
    } else if (tally.allocated > 0 || tally.mallocs > 0) {
        const std::string why =
            "warm frames of a busy race allocated: " + std::to_string(framesThatAllocated) + " frames, " +
            std::to_string(tally.allocated) + " operator new, " + std::to_string(tally.mallocs) +
            " malloc-family calls (" + std::to_string(flips) + " flips, " + std::to_string(blowUps) +
            " blow-ups)";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_RaceFrameFlipsAndBlowUps)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40000)
    ->Unit(benchmark::kMicrosecond);

// A one-person race as solo play has it: the person (an expert driver on the person's own axes, so
// the run is recorded for the ghost) against an expert computer opponent, with the ghost of a
// stored run of the track in the person's view; the variants take one part away at a time.
struct SoloRace {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    // variant: 0 no ghost, 1 the ghost, 2 the ghost without the opponent, 3 the opponent alone
    // (nobody drives the person's car).
    bool Start(int variant, std::string& error) {
        const bool ghost = variant == 1 || variant == 2;
        PlayerPrefs::SetStore(store.get());
        scenes::HeadlessGame::AddSystems(engine);
        scenes::HeadlessGame::Boot(engine);
        // A stored best run of the track: a lap's worth of samples along the first straight.
        game::GhostRun run;
        run.raceTime = 40.0f;
        for (int i = 0; i <= 800; ++i) {
            game::GhostRun::Pose p;
            p.position = {10.0f + 0.7f * static_cast<float>(i % 200), 2.75f};
            p.shown = true;
            p.ropeOut = i % 40 < 20;
            p.hookPoint = p.position + Vector2{2.0f, 5.0f};
            run.samples.push_back(p);
        }
        game::GhostStore::Offer("Desert", run);
        if (variant != 3)
            scenes::ComputerDriverPrefab::Build(engine.GetWorld(), 0, "expert", 1, scenes::Tuning::Game());
        scenes::RaceRequest request{0, 1, 1};
        request.opponent = variant == 2 ? "" : "expert";
        request.ghost = ghost;
        if (!scenes::RaceRunner::Start(request, &error)) return false;
        for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60.0); // pools, ropes and buffers warm
        return true;
    }
    ~SoloRace() {
        engine.Shutdown();
        PlayerPrefs::SetStore(nullptr);
    }
};

void BM_SoloRaceFramePlay(benchmark::State& state) {
    SoloRace race;
    std::string error;
    if (!race.Start(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    benchsupport::FrameAllocations tally;
    for (auto _ : state) tally.Count([&] { race.engine.Frame(1.0 / 60.0); });
    tally.Report(state);
}
BENCHMARK(BM_SoloRaceFramePlay)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

// What the ghost costs a frame: its placing on the race clock and the recording of the person's
// run, against a whole frame of the same race, measured side by side (goal: under 10 %).
void BM_GhostShareOfFrame(benchmark::State& state) {
    SoloRace race;
    std::string error;
    if (!race.Start(1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::GameManager* manager = game::GameManager::Instance.Get();
    game::GhostCar* ghost = manager->ghostCars[0].Get();
    auto* recorder = manager->curPlayerTrackers[0]->gameObject()->GetComponent<game::GhostRecorder>();
    game::RaceTracker* tracker = manager->raceTracker.Get();
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0.0, ghostSeconds = 0.0;
    for (auto _ : state) {
        const auto a = Clock::now();
        race.engine.Frame(1.0 / 60.0);
        const auto b = Clock::now();
        // The same work once more, as the frame did it: the clock moved on a frame.
        for (int k = 0; k < 8; ++k) {
            ghost->LateUpdate();
            tracker->raceTime += 1.0f / 480.0f;
            recorder->LateUpdate();
        }
        tracker->raceTime -= 8.0f / 480.0f;
        const auto c = Clock::now();
        frameSeconds += std::chrono::duration<double>(b - a).count();
        ghostSeconds += std::chrono::duration<double>(c - b).count() / 8.0;
    }
    state.counters["ghostShare"] = ghostSeconds / std::max(frameSeconds, 1e-12);
}
BENCHMARK(BM_GhostShareOfFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A headless two-player frame with both hooks thrown and their ropes out, and the Box2D step inside
// it (Box2D times each of its own steps: b2World::GetProfile): the frame should cost at most twice
// its Box2D step. Both are measured on the same frames, so the ratio holds on a noisy machine.
void BM_RopesOutFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    scenes::HeadlessGame::AddSystems(engine);
    scenes::HeadlessGame::Boot(engine);
    std::string error;
    if (!scenes::RaceRunner::Start({0, 2, 2}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 300; ++i) engine.Frame(1.0 / 60.0); // past the countdown, cars running
    std::vector<game::ThrowHook*> hooks;
    engine.GetWorld().FindObjectsOfType(hooks);
    auto ropesOut = [&] {
        int out = 0;
        for (game::ThrowHook* h : hooks) out += h->hasRopes ? 1 : 0;
        return out;
    };
    auto throwAll = [&] {
        for (game::ThrowHook* h : hooks)
            if (!h->hasRopes) {
                h->DoMoveCrossHair(4.0f);
                h->DoThrowHook();
            }
    };
    for (int attempt = 0; attempt < 120 && ropesOut() < 2; ++attempt) {
        throwAll();
        engine.Frame(1.0 / 60.0);
    }
    if (ropesOut() < 2) {
        state.SkipWithError("the hooks did not hold");
        return;
    }
    auto* physics = engine.GetSystem<PhysicsWorld2D>();
    b2World* world = physics->NativeWorld();
    const int n = std::max(physics->subSteps, 1);
    double box2dMs = 0.0, frameSeconds = 0.0;
    long frames = 0, framesWithTwo = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The profile holds the last sub-step; the others cost the same.
        box2dMs += static_cast<double>(world->GetProfile().step) * n;
        ++frames;
        framesWithTwo += ropesOut() == 2 ? 1 : 0;
        state.PauseTiming();
        throwAll(); // a rope the game let go of is thrown again
        state.ResumeTiming();
    }
    state.counters["box2dStepUs"] = box2dMs * 1000.0 / static_cast<double>(frames);
    state.counters["frameOverBox2dStep"] = frameSeconds * 1000.0 / box2dMs;
    state.counters["framesWithBothRopes"] = static_cast<double>(framesWithTwo) / static_cast<double>(frames);
}
BENCHMARK(BM_RopesOutFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace

TR_BENCHMARK_MAIN()
