// tutorialgen: draws the six tutorial slides into the given folder (assets/sprites/tutorial), one
// picture per lesson: the car that drives itself, aiming, throwing and swinging, releasing, flipping
// and the race screen. 640 x 360 px each (16:9), flat shapes in the game's colours, no text: the
// slide's caption says it in words, so a picture never has to be translated or read small.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "Canvas.h"

namespace {

using hookgen::Canvas;
using hookgen::Rgba;

constexpr int kW = 640;
constexpr int kH = 360;
constexpr float kPi = 3.14159265358979f;

constexpr Rgba kSand{0.78f, 0.66f, 0.45f, 1.0f};
constexpr Rgba kRoad{0.32f, 0.33f, 0.37f, 1.0f};
constexpr Rgba kRoadEdge{0.9f, 0.9f, 0.88f, 1.0f};
constexpr Rgba kOutline{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Rgba kCar{0.92f, 0.22f, 0.2f, 1.0f};
constexpr Rgba kCarOther{0.2f, 0.45f, 0.95f, 1.0f};
constexpr Rgba kGlass{0.75f, 0.88f, 0.95f, 1.0f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kRope{0.95f, 0.9f, 0.75f, 1.0f};
constexpr Rgba kAmber{1.0f, 0.75f, 0.2f, 1.0f};
constexpr Rgba kPanel{0.1f, 0.11f, 0.13f, 0.85f};
constexpr Rgba kTrail{1.0f, 1.0f, 1.0f, 0.45f};
constexpr Rgba kGreen{0.3f, 0.85f, 0.35f, 1.0f};

float BoxDistance(float x, float y, float cx, float cy, float hw, float hh, float angle, float r) {
    const float c = std::cos(-angle), s = std::sin(-angle);
    const float lx = (x - cx) * c - (y - cy) * s, ly = (x - cx) * s + (y - cy) * c;
    const float qx = std::fabs(lx) - (hw - r), qy = std::fabs(ly) - (hh - r);
    const float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
    return std::hypot(ox, oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

void Box(Canvas& c, float cx, float cy, float w, float h, float angle, float r, Rgba colour) {
    c.Fill([=](float x, float y) { return BoxDistance(x, y, cx, cy, w * 0.5f, h * 0.5f, angle, r); }, colour);
}

// A top view of the car, nose along angle (radians).
void Car(Canvas& c, float cx, float cy, float angle, Rgba body, float scale = 1.0f) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    Box(c, cx, cy, 78 * scale, 44 * scale, angle, 10 * scale, kOutline);
    Box(c, cx, cy, 72 * scale, 38 * scale, angle, 8 * scale, body);
    Box(c, cx + dx * 10 * scale, cy + dy * 10 * scale, 16 * scale, 30 * scale, angle, 4 * scale, kGlass);
    Box(c, cx - dx * 22 * scale, cy - dy * 22 * scale, 8 * scale, 28 * scale, angle, 3 * scale, kOutline);
}

// An arrow from (x0, y0) to (x1, y1).
void Arrow(Canvas& c, float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    c.Segment(x0, y0, x1, y1, thickness, colour);
    const float a = std::atan2(y1 - y0, x1 - x0);
    const float head = thickness * 3.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float b = a + kPi + side * 0.55f;
        c.Segment(x1, y1, x1 + std::cos(b) * head, y1 + std::sin(b) * head, thickness, colour);
    }
}

void CrossHair(Canvas& c, float cx, float cy, Rgba colour) {
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba col = pass == 0 ? kOutline : colour;
        const float grow = pass == 0 ? 3.0f : 0.0f;
        c.Ring(cx, cy, 16.0f, 4.0f + grow, col);
        for (int i = 0; i < 4; ++i) {
            const float dx = static_cast<float>((i == 0) - (i == 2)),
                        dy = static_cast<float>((i == 1) - (i == 3));
            c.Segment(cx + dx * 20, cy + dy * 20, cx + dx * 27, cy + dy * 27, 3.5f + grow, col);
        }
    }
}

void Hook(Canvas& c, float cx, float cy) {
    c.Disc(cx, cy, 9.0f, kOutline);
    c.Disc(cx, cy, 6.0f, kWhite);
}

// The on-screen slider at the bottom of the picture, its handle at t (0 left .. 1 right).
void SliderBar(Canvas& c, float t, Rgba handle) {
    const float x0 = 180, x1 = 460, y = 34;
    Box(c, 320, y, 320, 40, 0, 20, kPanel);
    c.Segment(x0, y, x1, y, 8.0f, Rgba{0.55f, 0.56f, 0.6f, 1.0f});
    const float hx = x0 + (x1 - x0) * t;
    c.Disc(hx, y, 17.0f, kOutline);
    c.Disc(hx, y, 14.0f, handle);
}

void FlipButton(Canvas& c, float cx, float cy, Rgba colour) {
    c.Disc(cx, cy, 34.0f, kPanel);
    c.Arc(cx, cy, 18.0f, 30.0f, 300.0f, 5.0f, colour);
    Arrow(c, cx + 12.7f, cy - 12.7f, cx + 17.0f, cy + 2.0f, 4.0f, colour);
}

// A straight road across the picture at height y.
void StraightRoad(Canvas& c, float y, float width) {
    c.Fill([=](float, float py) { return std::fabs(py - y) - width * 0.5f; }, kRoad);
    for (float side : {-1.0f, 1.0f})
        c.Fill([=](float, float py) { return std::fabs(py - (y + side * width * 0.5f)) - 2.0f; }, kRoadEdge);
}

void Background(Canvas& c) {
    c.Fill([](float, float) { return -1.0f; }, kSand);
}

// 0: the car drives along the road by itself.
Canvas DrivesItself() {
    Canvas c(kW, kH);
    Background(c);
    StraightRoad(c, 190, 130);
    for (int i = 0; i < 4; ++i) {
        const float x = 150.0f + 45.0f * static_cast<float>(i);
        c.Segment(x, 175 + 8 * (i % 2), x + 25, 175 + 8 * (i % 2), 5.0f, kTrail);
        c.Segment(x, 205 - 8 * (i % 2), x + 25, 205 - 8 * (i % 2), 5.0f, kTrail);
    }
    Car(c, 400, 190, 0.0f, kCar, 1.4f);
    Arrow(c, 470, 190, 590, 190, 8.0f, kWhite);
    return c;
}

// 1: the slider moves the aim marker to one side of the car.
Canvas Aim() {
    Canvas c(kW, kH);
    Background(c);
    StraightRoad(c, 200, 120);
    Car(c, 250, 200, 0.0f, kCar, 1.3f);
    CrossHair(c, 380, 300, kWhite);
    for (int i = 0; i < 5; ++i) {
        const float t0 = 0.15f + 0.17f * static_cast<float>(i), t1 = t0 + 0.09f;
        c.Segment(250 + 130 * t0, 200 + 100 * t0, 250 + 130 * t1, 200 + 100 * t1, 3.0f, kTrail);
    }
    SliderBar(c, 0.8f, kWhite);
    Arrow(c, 330, 34, 390, 34, 5.0f, kAmber);
    return c;
}

// 2: letting go throws the hook; the rope holds and the car swings round the corner.
Canvas Throw() {
    Canvas c(kW, kH);
    Background(c);
    const float px = 320, py = 215, radius = 95;
    // A corner of road round the hook's point.
    c.Arc(px, py, radius, 180.0f, 360.0f, 100.0f, kRoad);
    c.Fill([=](float x, float y) { return std::fmax(std::fabs(x - (px - radius)) - 50.0f, py - y); }, kRoad);
    c.Fill([=](float x, float y) { return std::fmax(std::fabs(x - (px + radius)) - 50.0f, py - y); }, kRoad);
    c.Disc(px, py, 18.0f, Rgba{0.45f, 0.4f, 0.3f, 1.0f});
    const float a = 250.0f * kPi / 180.0f;
    const float cx = px + std::cos(a) * radius, cy = py + std::sin(a) * radius;
    c.Segment(cx, cy, px, py, 4.0f, kRope);
    Hook(c, px, py);
    c.Arc(px, py, radius + 55.0f, 200.0f, 240.0f, 5.0f, kTrail);
    Arrow(c, px + std::cos(4.9f) * (radius + 55.0f), py + std::sin(4.9f) * (radius + 55.0f),
          px + std::cos(5.35f) * (radius + 55.0f), py + std::sin(5.35f) * (radius + 55.0f), 6.0f, kWhite);
    Car(c, cx, cy, a + kPi * 0.5f, kCar, 1.2f);
    return c;
}

// 3: tapping again lets go; the car runs on straight and the slider slides back while it reloads.
Canvas Release() {
    Canvas c(kW, kH);
    Background(c);
    StraightRoad(c, 210, 120);
    Hook(c, 150, 300);
    c.Segment(150, 300, 185, 270, 4.0f, kRope);
    c.Segment(200, 258, 215, 245, 4.0f, Rgba{kRope.r, kRope.g, kRope.b, 0.5f});
    Car(c, 330, 210, 0.0f, kCar, 1.3f);
    Arrow(c, 400, 210, 560, 210, 7.0f, kWhite);
    SliderBar(c, 0.35f, kAmber);
    Arrow(c, 290, 34, 230, 34, 5.0f, kAmber);
    return c;
}

// 4: the flip button turns the car onto its other side: one grips the road, the other the dirt.
Canvas Flip() {
    Canvas c(kW, kH);
    Background(c);
    c.Fill([](float x, float) { return x - 320.0f; }, kRoad);
    c.Fill([](float x, float) { return std::fabs(x - 320.0f) - 2.0f; }, kRoadEdge);
    Car(c, 170, 200, kPi * 0.5f, kCar, 1.4f);
    Car(c, 470, 200, kPi * 0.5f, kCarOther, 1.4f);
    c.Arc(320, 200, 90.0f, 35.0f, 145.0f, 6.0f, kWhite);
    Arrow(c, 320 + std::cos(0.75f) * 90.0f, 200 + std::sin(0.75f) * 90.0f, 320 + std::cos(0.6f) * 90.0f,
          200 + std::sin(0.6f) * 90.0f, 6.0f, kWhite);
    c.Disc(170, 90, 14.0f, kGreen);
    c.Disc(470, 90, 14.0f, kGreen);
    FlipButton(c, 580, 60, kWhite);
    return c;
}

// 5: the race screen: place and lap in the player's corner, the clock at the top, the road plate
// and the heat gauge of a car that is too slow.
Canvas RaceScreen() {
    Canvas c(kW, kH);
    Background(c);
    StraightRoad(c, 170, 120);
    Car(c, 320, 170, 0.0f, kCar, 1.2f);
    Box(c, 320, 335, 150, 36, 0, 8, kPanel); // the clock
    for (int i = 0; i < 3; ++i) Box(c, 280.0f + 40.0f * static_cast<float>(i), 335, 26, 16, 0, 3, kWhite);
    Box(c, 560, 320, 130, 60, 0, 10, kPanel); // place and lap
    c.Disc(530, 320, 16.0f, kAmber);
    Box(c, 585, 320, 50, 14, 0, 4, kWhite);
    Box(c, 560, 270, 110, 28, 0, 8, kGreen); // the road plate
    Box(c, 320, 115, 84, 12, 0, 6, kPanel);  // the heat gauge
    Box(c, 300, 115, 40, 8, 0, 4, Rgba{0.95f, 0.35f, 0.15f, 1.0f});
    SliderBar(c, 0.5f, kWhite);
    FlipButton(c, 580, 60, kWhite);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tutorialgen OUTPUT_DIR\nWrites slide_0.png ... slide_5.png.\n");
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
    Canvas (*const slides[])() = {DrivesItself, Aim, Throw, Release, Flip, RaceScreen};
    for (size_t i = 0; i < std::size(slides); ++i) {
        const std::filesystem::path file = dir / ("slide_" + std::to_string(i) + ".png");
        std::string error;
        if (!slides[i]().SavePng(file, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
