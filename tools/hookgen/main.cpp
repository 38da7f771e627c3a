// hookgen: draws the grappling hook's head and the aim marker in its ready and cooling looks into
// the given folder (assets/sprites/hook). The shapes are white and light grey with a dark outline,
// so the renderers' player colour tints them and the outline keeps them readable on any ground.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "Canvas.h"

namespace {

using hookgen::Canvas;
using hookgen::Rgba;

constexpr Rgba kOutline{0.12f, 0.12f, 0.14f, 0.9f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kSteel{0.86f, 0.87f, 0.9f, 1.0f};

// 96 x 96 px, a metre and a half across at 64 pixels per unit: big and bold enough that the
// player's colour, which tints every white stroke, reads at a glance beside the car.
Canvas CrossHairReady() {
    Canvas c(96, 96);
    const float m = 48.0f;
    // A see-through disc inside the ring takes the player's colour too, so the marker reads as
    // that colour and not just as a thin ring.
    c.Disc(m, m, 27.0f, Rgba{1.0f, 1.0f, 1.0f, 0.4f});
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour = pass == 0 ? kOutline : kWhite;
        const float grow = pass == 0 ? 3.0f : 0.0f;
        c.Ring(m, m, 30.0f, 6.0f + grow, colour);
        for (int i = 0; i < 4; ++i) {
            const float dx = (i == 0) - (i == 2), dy = (i == 1) - (i == 3);
            c.Segment(m + dx * 11.0f, m + dy * 11.0f, m + dx * 21.0f, m + dy * 21.0f, 4.5f + grow, colour);
            c.Segment(m + dx * 37.0f, m + dy * 37.0f, m + dx * 44.0f, m + dy * 44.0f, 4.5f + grow, colour);
        }
        c.Disc(m, m, 3.5f + grow * 0.5f, colour);
    }
    return c;
}

// The same size: a broken ring and no centre, fainter, while the hook reloads.
Canvas CrossHairCooling() {
    Canvas c(96, 96);
    const float m = 48.0f;
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour =
            pass == 0 ? Rgba{kOutline.r, kOutline.g, kOutline.b, 0.6f} : Rgba{1.0f, 1.0f, 1.0f, 0.7f};
        const float grow = pass == 0 ? 3.0f : 0.0f;
        for (int i = 0; i < 8; ++i) {
            const float from = 45.0f * static_cast<float>(i) + 10.0f;
            c.Arc(m, m, 30.0f, from, from + 25.0f, 4.5f + grow, colour);
        }
        c.Ring(m, m, 6.0f, 3.0f + grow, colour);
    }
    return c;
}

// 32 x 32 px, 0.4 m at 80 pixels per unit. The eye, where the rope starts, sits at (16, 26): the
// sprite's pivot. The flukes point down, away from the car: the head is turned and flipped so.
Canvas Hook() {
    Canvas c(32, 32);
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour = pass == 0 ? kOutline : kSteel;
        const float grow = pass == 0 ? 2.0f : 0.0f;
        c.Ring(16.0f, 26.0f, 3.5f, 2.0f + grow, colour);
        c.Segment(16.0f, 22.5f, 16.0f, 5.0f, 3.0f + grow, colour);
        c.Arc(16.0f, 13.0f, 8.0f, 190.0f, 270.0f, 2.6f + grow, colour);
        c.Arc(16.0f, 13.0f, 8.0f, 270.0f, 350.0f, 2.6f + grow, colour);
        // Barbs at the fluke tips, turned back toward the shank.
        c.Segment(8.1f, 11.6f, 10.6f, 15.2f, 2.2f + grow, colour);
        c.Segment(23.9f, 11.6f, 21.4f, 15.2f, 2.2f + grow, colour);
        c.Segment(12.5f, 19.0f, 19.5f, 19.0f, 2.2f + grow, colour); // the stock
    }
    // A highlight along the shank.
    c.Segment(15.4f, 21.0f, 15.4f, 7.0f, 0.8f, kWhite);
    return c;
}

// The controls and the road indicator of the in-race display, in canvas units (pixels of a
// 1920 x 1080 screen), so they are drawn at their own size there.

// A rounded rectangle's signed distance.
float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    const float qx = std::fabs(x - cx) - halfW + radius, qy = std::fabs(y - cy) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void Box(Canvas& c, float cx, float cy, float halfW, float halfH, float radius, Rgba colour) {
    c.Fill([=](float x, float y) { return RoundedBox(x, y, cx, cy, halfW, halfH, radius); }, colour);
}

// The aim slider's track, 150 x 620: a dark groove with a rim, tick marks up its length and
// chevrons at both ends (up aims to the car's left, down to its right).
Canvas SliderTrack() {
    Canvas c(150, 620);
    Box(c, 75.0f, 310.0f, 60.0f, 306.0f, 30.0f, Rgba{0.04f, 0.05f, 0.06f, 0.55f});
    Box(c, 75.0f, 310.0f, 56.0f, 302.0f, 27.0f, Rgba{0.16f, 0.18f, 0.2f, 0.55f});
    Box(c, 75.0f, 310.0f, 9.0f, 262.0f, 9.0f, Rgba{0.02f, 0.02f, 0.03f, 0.65f}); // the groove
    for (int i = -4; i <= 4; ++i) {
        if (i == 0) continue;
        const float y = 310.0f + static_cast<float>(i) * 55.0f;
        const float half = i % 2 == 0 ? 30.0f : 22.0f;
        c.Segment(75.0f - half, y, 75.0f - 16.0f, y, 3.0f, Rgba{1.0f, 1.0f, 1.0f, 0.35f});
        c.Segment(75.0f + 16.0f, y, 75.0f + half, y, 3.0f, Rgba{1.0f, 1.0f, 1.0f, 0.35f});
    }
    for (float s : {-1.0f, 1.0f}) {
        const float tip = 310.0f + s * 292.0f, base = 310.0f + s * 276.0f;
        c.Segment(60.0f, base, 75.0f, tip, 5.0f, Rgba{1.0f, 1.0f, 1.0f, 0.6f});
        c.Segment(90.0f, base, 75.0f, tip, 5.0f, Rgba{1.0f, 1.0f, 1.0f, 0.6f});
    }
    return c;
}

// The handle, 150 x 130: a raised knob, lit from the top, with three grip ridges across it.
Canvas SliderHandle() {
    Canvas c(150, 130);
    Box(c, 75.0f, 63.0f, 70.0f, 58.0f, 22.0f, Rgba{0.0f, 0.0f, 0.0f, 0.35f}); // shadow
    Box(c, 75.0f, 67.0f, 68.0f, 58.0f, 22.0f, kOutline);
    c.Fill([](float x, float y) { return RoundedBox(x, y, 75.0f, 67.0f, 64.0f, 54.0f, 19.0f); },
           Rgba{0.9f, 0.91f, 0.93f, 1.0f});
    Box(c, 75.0f, 94.0f, 56.0f, 22.0f, 14.0f, Rgba{1.0f, 1.0f, 1.0f, 0.9f}); // the lit top
    for (int i = -1; i <= 1; ++i) {
        const float y = 67.0f + static_cast<float>(i) * 16.0f;
        c.Segment(38.0f, y - 2.0f, 112.0f, y - 2.0f, 5.0f, Rgba{1.0f, 1.0f, 1.0f, 0.9f});
        c.Segment(38.0f, y + 1.5f, 112.0f, y + 1.5f, 5.0f, Rgba{0.45f, 0.47f, 0.5f, 1.0f});
    }
    return c;
}

// The flip button, 210 x 210: a raised round-cornered key with two arrows turning round each
// other (the roll) in its upper part; the word goes under them.
Canvas FlipButton() {
    Canvas c(210, 210);
    Box(c, 105.0f, 100.0f, 101.0f, 96.0f, 34.0f, Rgba{0.0f, 0.0f, 0.0f, 0.35f});
    Box(c, 105.0f, 107.0f, 100.0f, 99.0f, 34.0f, kOutline);
    Box(c, 105.0f, 107.0f, 95.0f, 94.0f, 30.0f, Rgba{0.78f, 0.36f, 0.12f, 1.0f});
    Box(c, 105.0f, 120.0f, 88.0f, 78.0f, 26.0f, Rgba{0.93f, 0.5f, 0.2f, 1.0f});
    Box(c, 105.0f, 168.0f, 74.0f, 24.0f, 20.0f, Rgba{1.0f, 0.75f, 0.5f, 0.45f}); // the lit top
    const Rgba arrow{1.0f, 1.0f, 1.0f, 0.95f};
    const float cx = 105.0f, cy = 132.0f, r = 34.0f;
    c.Arc(cx, cy, r, 20.0f, 160.0f, 9.0f, arrow);
    c.Arc(cx, cy, r, 200.0f, 340.0f, 9.0f, arrow);
    // Arrow heads at the ends of the arcs, pointing on round the circle.
    const float heads[2][2] = {{160.0f, 1.0f}, {340.0f, 1.0f}};
    for (const auto& h : heads) {
        const float a = h[0] * 3.14159265f / 180.0f;
        const float px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        const float tx = -std::sin(a), ty = std::cos(a); // along the turn
        const float nx = std::cos(a), ny = std::sin(a);
        c.Segment(px + tx * 14.0f, py + ty * 14.0f, px + nx * 13.0f, py + ny * 13.0f, 8.0f, arrow);
        c.Segment(px + tx * 14.0f, py + ty * 14.0f, px - nx * 13.0f, py - ny * 13.0f, 8.0f, arrow);
    }
    return c;
}

// The road indicator's pictures, 64 x 64: a piece of asphalt with its edge lines and a dashed
// centre line, and a piece of dirt with pebbles and a tyre track.
Canvas RoadIcon() {
    Canvas c(64, 64);
    Box(c, 32.0f, 32.0f, 30.0f, 30.0f, 10.0f, kOutline);
    Box(c, 32.0f, 32.0f, 27.0f, 27.0f, 8.0f, Rgba{0.34f, 0.36f, 0.42f, 1.0f});
    for (float x : {13.0f, 51.0f}) c.Segment(x, 9.0f, x, 55.0f, 3.0f, kWhite);
    for (float y = 9.0f; y < 55.0f; y += 16.0f)
        c.Segment(32.0f, y, 32.0f, y + 8.0f, 3.5f, Rgba{1.0f, 0.85f, 0.3f, 1.0f});
    return c;
}

Canvas DirtIcon() {
    Canvas c(64, 64);
    Box(c, 32.0f, 32.0f, 30.0f, 30.0f, 10.0f, kOutline);
    Box(c, 32.0f, 32.0f, 27.0f, 27.0f, 8.0f, Rgba{0.66f, 0.5f, 0.3f, 1.0f});
    for (float x : {22.0f, 42.0f})
        for (float y = 9.0f; y < 55.0f; y += 9.0f)
            c.Segment(x - 3.0f, y, x + 3.0f, y, 3.0f, Rgba{0.45f, 0.33f, 0.18f, 1.0f});
    const float pebbles[][3] = {
        {14, 48, 3.5f}, {50, 20, 3.0f}, {32, 30, 2.5f}, {12, 16, 2.5f}, {52, 50, 2.2f}};
    for (const auto& p : pebbles) {
        c.Disc(p[0], p[1] - 0.8f, p[2], Rgba{0.3f, 0.22f, 0.12f, 0.8f});
        c.Disc(p[0], p[1], p[2] - 0.6f, Rgba{0.85f, 0.78f, 0.66f, 1.0f});
    }
    return c;
}

bool Write(const std::filesystem::path& dir, const char* name, const Canvas& canvas) {
    std::string error;
    if (!canvas.SavePng(dir / name, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s\n", (dir / name).string().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: hookgen OUTPUT_DIR [HUD_DIR]\nWrites hook.png, crosshair_ready.png and "
                     "crosshair_cooling.png; with HUD_DIR also the in-race controls (slider_track.png,\n"
                     "slider_handle.png, flip_button.png) and the road indicator's road_icon.png and "
                     "dirt_icon.png there.\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::create_directories(argv[i], ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot be made: %s\n", argv[i], ec.message().c_str());
            return 1;
        }
    }
    SDL_SetMainReady();
    struct Output {
        const char* name;
        Canvas canvas;
    };
    const Output outputs[] = {{"hook.png", Hook()},
                              {"crosshair_ready.png", CrossHairReady()},
                              {"crosshair_cooling.png", CrossHairCooling()}};
    for (const Output& o : outputs) {
        std::string error;
        if (!o.canvas.SavePng(dir / o.name, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", (dir / o.name).string().c_str());
    }
    if (argc == 3) {
        const std::filesystem::path hud = argv[2];
        if (!Write(hud, "slider_track.png", SliderTrack()) ||
            !Write(hud, "slider_handle.png", SliderHandle()) ||
            !Write(hud, "flip_button.png", FlipButton()) || !Write(hud, "road_icon.png", RoadIcon()) ||
            !Write(hud, "dirt_icon.png", DirtIcon()))
            return 1;
    }
    return 0;
}
