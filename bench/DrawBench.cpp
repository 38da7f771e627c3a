// Cost of drawing a frame: about 300 sprites at 1920 x 1080 through the software renderer (the
// headless path), with and without a race HUD drawn by the UI overlay (images, labels, a clock that
// changes every frame), beside SDL drawing the same sprites itself with SDL_RenderCopyEx. A warm
// frame must allocate nothing; the counters report allocations per frame in the timed loop.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiOverlay.h"

namespace {
using benchsupport::allocations;
}

namespace {

using namespace platform;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kSprites = 300;
constexpr float kPixelsPerUnit = 100.0f; // the camera below shows 100 pixels per unit

// Where sprite i stands: a deterministic scatter over the screen, each turned a little.
struct Placement {
    float x, y;  // screen pixels, y down
    float angle; // degrees, counter-clockwise as the world turns
    int texture; // which of the textures
};

Placement Place(int i) {
    const float fx = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
    const float fy = std::fmod(static_cast<float>(i) * 0.414214f, 1.0f);
    return {64.0f + fx * (kWidth - 128.0f), 64.0f + fy * (kHeight - 128.0f), static_cast<float>(i * 37 % 360),
            i % 4};
}

// Four 64 x 64 pictures with some alpha, as car and decor sprites have.
std::vector<std::shared_ptr<Texture>> MakeTextures() {
    std::vector<std::shared_ptr<Texture>> out;
    for (int t = 0; t < 4; ++t) {
        auto tex = std::make_shared<Texture>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
                tex->SetPixel(x, y,
                              inside ? Color(0.2f + 0.2f * t, 0.5f, 1.0f - 0.2f * t, 1.0f) : Color::Clear());
            }
        out.push_back(tex);
    }
    return out;
}

GameObject* UiBox(World& world, Transform* parent, Rectangle r) {
    GameObject* go = world.CreateGameObject("hud", parent);
    go->AddComponent<RectTransform>([&](RectTransform& rt) {
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
    });
    return go;
}

// Two players' HUD: panels, gauges and labels, and the race clock.
Text* MakeHud(World& world) {
    GameObject* root = world.CreateGameObject("HUD");
    RectTransform::Ensure(root);
    root->AddComponent<Canvas>();
    for (int p = 0; p < 2; ++p) {
        const float x = p * 960.0f;
        UiBox(world, root->transform(), {x + 20, 960, 400, 100})->AddComponent<Image>([](Image& i) {
            i.color = Color(0, 0, 0, 0.5f);
        });
        UiBox(world, root->transform(), {x + 30, 970, 380, 20})->AddComponent<Image>([](Image& i) {
            i.type = Image::Type::Filled;
            i.fillAmount = 0.6f;
            i.color = Color(1, 0.8f, 0.1f);
        });
        UiBox(world, root->transform(), {x + 30, 1000, 380, 50})->AddComponent<Text>([](Text& t) {
            t.text = "Lap <u>2</u>/3";
            t.fontSize = 40;
            t.alignment = TextAlignment::MiddleLeft;
        });
    }
    return UiBox(world, root->transform(), {760, 980, 400, 80})->AddComponent<Text>([](Text& t) {
        t.text = "00:00:00";
        t.fontSize = 56;
        t.face = platform::FontFace::Display;
    });
}

void BM_DrawFrame(benchmark::State& state) {
    const bool withHud = state.range(0) != 0;
    UiOverlay ui;
    Engine engine;
    World& world = engine.GetWorld();
    Renderer* renderer = engine.AddSystem(Renderer::CreateSoftware(kWidth, kHeight));
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    renderer->AddOverlay(&ui);
    world.CreateGameObject("camera")->AddComponent<Camera>(
        [](Camera& c) { c.orthographicSize = kHeight / kPixelsPerUnit / 2.0f; });
    const auto textures = MakeTextures();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& t : textures) sprites.push_back(std::make_shared<Sprite>(t, kPixelsPerUnit));
    for (int i = 0; i < kSprites; ++i) {
        const Placement p = Place(i);
        GameObject* go = world.CreateGameObject("sprite");
        // Screen pixels (y down, centre origin) to world units (y up).
        go->transform()->SetPosition(
            {(p.x - kWidth / 2.0f) / kPixelsPerUnit, (kHeight / 2.0f - p.y) / kPixelsPerUnit, 0.0f});
        go->transform()->SetRotation(Quaternion::FromZAngle(p.angle));
        go->AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = sprites[static_cast<size_t>(p.texture)];
            s.sortingOrder = i % 3;
        });
    }
    Text* clock = withHud ? MakeHud(world) : nullptr;

    int frame = 0;
    char text[16];
    auto drawOne = [&] {
        if (clock) {
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", frame / 3600 % 60, frame / 60 % 60,
                          frame % 60);
            clock->text.assign(text);
        }
        engine.Frame(1.0 / 60.0);
        SDL_RenderFlush(renderer->Sdl());
        ++frame;
    };
    for (int i = 0; i < 3; ++i) drawOne(); // uploads, font atlases, buffers
    long frameAllocations = 0;
    for (auto _ : state) {
        // Counted around the frame only, so the benchmark library's own bookkeeping stays out.
        const long before = allocations.load(std::memory_order_relaxed);
        drawOne();
        frameAllocations += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["sprites"] = renderer->lastDrawnSprites;
    state.counters["uiGraphics"] = ui.lastDrawnGraphics;
    state.counters["allocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(frameAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFrame)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SdlRenderCopyEx(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Texture*> uploaded;
    for (const auto& t : MakeTextures()) {
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                             t->Width(), t->Height());
        SDL_UpdateTexture(tex, nullptr, t->Pixels(), t->Pitch());
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        uploaded.push_back(tex);
    }
    std::vector<Placement> placements;
    for (int i = 0; i < kSprites; ++i) placements.push_back(Place(i));
    auto drawOne = [&] {
        SDL_SetRenderDrawColor(sdl, 26, 26, 31, 255);
        SDL_RenderClear(sdl);
        for (const Placement& p : placements) {
            const SDL_FRect dst{p.x - 32.0f, p.y - 32.0f, 64.0f, 64.0f};
            // SDL turns clockwise on a y-down screen; the world turns the other way.
            SDL_RenderCopyExF(sdl, uploaded[static_cast<size_t>(p.texture)], nullptr, &dst, -p.angle, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdl);
    };
    drawOne();
    for (auto _ : state) drawOne();
    state.counters["sprites"] = kSprites;
    for (SDL_Texture* t : uploaded) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SdlRenderCopyEx)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
