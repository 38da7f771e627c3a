// One drawn two-player race frame at 1920x1080 with the software renderer (the whole game: track,
// cars, HUD and controls), beside the cost of SDL drawing the same sprites straight from textures
// with SDL_RenderCopyEx.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <SDL.h>
#include <memory>
#include <vector>

#include "game/flow/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/HeadlessGame.h"
#include "platform/input/ScriptedInput.h"
#include "scenes/RaceRunner.h"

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

void BM_TwoPlayerRaceFrame(benchmark::State& state) {
    Race race;
    if (!race.Start()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    for (auto _ : state) {
        race.renderer->Render();
        SDL_RenderFlush(race.renderer->Sdl());
    }
    state.counters["sprites"] = race.renderer->lastDrawnSprites;
}
BENCHMARK(BM_TwoPlayerRaceFrame)->Unit(benchmark::kMillisecond);

// The same sprites (both views) drawn by SDL directly: one textured, rotated rectangle each.
void BM_SameSpritesBySdl(benchmark::State& state) {
    Race race;
    if (!race.Start()) {
        state.SkipWithError("the race could not be set up");
        return;
    }
    SDL_Renderer* sdl = race.renderer->Sdl();
    std::vector<Camera*> cameras;
    race.engine->GetWorld().FindObjectsOfType(cameras);
    std::vector<SpriteRenderer*> sprites;
    race.engine->GetWorld().FindObjectsOfType(sprites);
    struct Draw {
        SDL_Texture* texture;
        SDL_FRect dst;
        double angle;
        SDL_Rect clip;
    };
    std::vector<Draw> draws;
    for (Camera* cam : cameras) {
        if (!cam->IsActiveAndEnabled()) continue;
        const ViewportRect& r = cam->rect;
        SDL_Rect clip{static_cast<int>(r.x * kWidth), static_cast<int>((1 - r.y - r.height) * kHeight),
                      static_cast<int>(r.width * kWidth), static_cast<int>(r.height * kHeight)};
        const float ppu = cam->PixelsPerUnit(kHeight);
        for (SpriteRenderer* s : sprites) {
            if (!s->IsVisible() || !cam->ShowsLayer(s->gameObject()->layer) || !s->sprite->texture) continue;
            const Vector2 size = s->sprite->Size() * ppu;
            const Vector2 c = cam->WorldToScreen(s->transform()->Position().XY(), kWidth, kHeight);
            draws.push_back({race.renderer->Upload(*s->sprite->texture),
                             {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y},
                             -s->transform()->Rotation().ZAngle(), clip});
        }
    }
    for (auto _ : state) {
        SDL_RenderClear(sdl);
        for (const Draw& d : draws) {
            SDL_RenderSetClipRect(sdl, &d.clip);
            SDL_RenderCopyExF(sdl, d.texture, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdl);
    }
    state.counters["sprites"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_SameSpritesBySdl)->Unit(benchmark::kMillisecond);

// Frames of a running two-player race (the recorded demo: hooks thrown and released, cars
// swinging), without drawing: what one frame of play costs and how often it allocates.
void BM_RaceFramePlay(benchmark::State& state) {
    PlayerPrefs::SetStore(nullptr);
    Engine engine;
    std::vector<std::unique_ptr<InputSource>> sources;
    sources.push_back(ScriptedInput::Load(std::filesystem::path(TR_BENCH_SOURCE_DIR) / "assets/scripts/demo-race.json"));
    scenes::HeadlessGame::AddSystems(engine, std::move(sources));
    scenes::HeadlessGame::Boot(engine);
    std::string error;
    if (!scenes::RaceRunner::Start({0, 2, 2}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60.0); // pools, ropes and buffers warm
    long allocated = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocations.load(std::memory_order_relaxed);
        engine.Frame(1.0 / 60.0);
        allocated += benchsupport::allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaceFramePlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
