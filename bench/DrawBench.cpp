// Cost of drawing a frame: about 300 sprites at 1920 x 1080 through the software renderer (the
// headless path), with and without a race HUD drawn by the UI overlay (images, labels, a clock that
// changes every frame), beside SDL drawing the same sprites itself with SDL_RenderCopyEx, and both
// in turn for their ratio. A warm frame must allocate nothing, inside SDL neither (counted with the
// malloc counter preloaded); the counters report allocations per frame in the timed loop.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "AllocationCounter.h"
#include "InTurn.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// Our frame: the sprites as game objects, drawn by the engine's renderer (and the HUD, if asked).
struct OurFrame {
    UiOverlay ui;
    Engine engine;
    Renderer* renderer = nullptr;
    Text* clock = nullptr;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Sprite>> sprites;
    int frame = 0;

    bool Start(bool withHud) {
        World& world = engine.GetWorld();
        renderer = engine.AddSystem(Renderer::CreateSoftware(kWidth, kHeight));
        if (!renderer) return false;
        renderer->AddOverlay(&ui);
        world.CreateGameObject("camera")->AddComponent<Camera>(
            [](Camera& c) { c.orthographicSize = kHeight / kPixelsPerUnit / 2.0f; });
        textures = MakeTextures();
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
        clock = withHud ? MakeHud(world) : nullptr;
        for (int i = 0; i < 3; ++i) Draw(); // uploads, font atlases, buffers
        return true;
    }
    void Draw() {
        if (clock) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", frame / 3600 % 60, frame / 60 % 60,
                          frame % 60);
            clock->text.assign(text);
        }
        engine.Frame(1.0 / 60.0);
        SDL_RenderFlush(renderer->Sdl());
        ++frame;
    }
    ~OurFrame() {
        if (renderer) renderer->RemoveOverlay(&ui);
    }
};

// The same sprites drawn by SDL itself with SDL_RenderCopyEx, on a surface of the given layout.
struct SdlFrame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::vector<SDL_Texture*> uploaded;
    std::vector<Placement> placements;

    bool Start(Uint32 format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!sdl) return false;
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (const auto& t : MakeTextures()) {
            SDL_Texture* tex =
                SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, t->Width(), t->Height());
            std::vector<uint8_t> converted(static_cast<size_t>(t->Width()) * t->Height() * 4);
            SDL_ConvertPixels(t->Width(), t->Height(), SDL_PIXELFORMAT_RGBA32, t->Pixels(), t->Pitch(),
                              format, converted.data(), t->Width() * 4);
            SDL_UpdateTexture(tex, nullptr, converted.data(), t->Width() * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            uploaded.push_back(tex);
        }
        for (int i = 0; i < kSprites; ++i) placements.push_back(Place(i));
        Draw();
        return true;
    }
    void Draw() {
        SDL_SetRenderDrawColor(sdl, 26, 26, 31, 255);
        SDL_RenderClear(sdl);
        for (const Placement& p : placements) {
            const SDL_FRect dst{p.x - 32.0f, p.y - 32.0f, 64.0f, 64.0f};
            // SDL turns clockwise on a y-down screen; the world turns the other way.
            SDL_RenderCopyExF(sdl, uploaded[static_cast<size_t>(p.texture)], nullptr, &dst, -p.angle, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdl);
    }
    ~SdlFrame() {
        for (SDL_Texture* t : uploaded) SDL_DestroyTexture(t);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

void BM_DrawFrame(benchmark::State& state) {
    OurFrame ours;
    if (!ours.Start(state.range(0) != 0)) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Counted around the frame only, so the benchmark library's own bookkeeping stays out.
    benchsupport::FrameAllocations tally;
    for (auto _ : state) tally.Count([&] { ours.Draw(); });
    state.counters["sprites"] = ours.renderer->lastDrawnSprites;
    state.counters["uiGraphics"] = ours.ui.lastDrawnGraphics;
    tally.Report(state);
    // Not one malloc-family call of any library (SDL's included, with the preload).
    if (tally.Any()) state.SkipWithError("a warm frame allocated");
}
BENCHMARK(BM_DrawFrame)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg argb: 1 draws to an ARGB8888 surface, the layout the renderer draws to (an X11 window's, and
// the one SDL's software blends have their fastest loops for); 0 to RGBA32 bytes.
void BM_SdlRenderCopyEx(benchmark::State& state) {
    SdlFrame sdl;
    if (!sdl.Start(state.range(0) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32)) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) sdl.Draw();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SdlRenderCopyEx)->ArgName("argb")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Our frame (without the HUD) and SDL's, one after the other in each iteration, so a machine whose
// speed drifts slows both alike: ourOverSdl is the median of the per-pair ratios (goal: at most 1.2).
void BM_DrawFrameOverSdl(benchmark::State& state) {
    OurFrame ours;
    SdlFrame sdl;
    if (!ours.Start(false) || !sdl.Start(SDL_PIXELFORMAT_ARGB8888)) {
        state.SkipWithError("no software renderer");
        return;
    }
    benchsupport::TimeInTurn(
        state, [&] { ours.Draw(); }, [&] { sdl.Draw(); });
}
BENCHMARK(BM_DrawFrameOverSdl)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

TR_BENCHMARK_MAIN()
