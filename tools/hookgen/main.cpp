// hookgen: draws the grappling hook's head and the aim marker in its ready and cooling looks into
// the given folder (assets/sprites/hook). The shapes are white and light grey with a dark outline,
// so the renderers' player colour tints them and the outline keeps them readable on any ground.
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

// 64 x 64 px, one metre across at 64 pixels per unit.
Canvas CrossHairReady() {
    Canvas c(64, 64);
    const float m = 32.0f;
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour = pass == 0 ? kOutline : kWhite;
        const float grow = pass == 0 ? 2.0f : 0.0f;
        c.Ring(m, m, 20.0f, 4.0f + grow, colour);
        for (int i = 0; i < 4; ++i) {
            const float dx = (i == 0) - (i == 2), dy = (i == 1) - (i == 3);
            c.Segment(m + dx * 8.0f, m + dy * 8.0f, m + dx * 15.0f, m + dy * 15.0f, 3.0f + grow, colour);
            c.Segment(m + dx * 25.0f, m + dy * 25.0f, m + dx * 29.0f, m + dy * 29.0f, 3.0f + grow, colour);
        }
        c.Disc(m, m, 2.5f + grow * 0.5f, colour);
    }
    return c;
}

// The same size: a broken ring and no centre, fainter, while the hook reloads.
Canvas CrossHairCooling() {
    Canvas c(64, 64);
    const float m = 32.0f;
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour =
            pass == 0 ? Rgba{kOutline.r, kOutline.g, kOutline.b, 0.6f} : Rgba{1.0f, 1.0f, 1.0f, 0.7f};
        const float grow = pass == 0 ? 2.0f : 0.0f;
        for (int i = 0; i < 8; ++i) {
            const float from = 45.0f * static_cast<float>(i) + 10.0f;
            c.Arc(m, m, 20.0f, from, from + 25.0f, 3.0f + grow, colour);
        }
        c.Ring(m, m, 4.0f, 2.0f + grow, colour);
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: hookgen OUTPUT_DIR\nWrites hook.png, crosshair_ready.png and crosshair_cooling.png.\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot be made: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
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
    return 0;
}
