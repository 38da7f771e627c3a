#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = Renderer::CreateSoftware(200, 100);
        ASSERT_NE(r, nullptr);
        renderer = engine.AddSystem(std::move(r));
        GameObject* camObject = world.CreateGameObject("camera");
        camera = camObject->AddComponent<Camera>([](Camera& c) {
            c.orthographicSize = 5.0f; // 10 units tall, 20 wide: 10 px per unit
            c.backgroundColor = Color(0, 0, 0, 1);
        });
    }
    SpriteRenderer* AddSprite(Vector3 pos, Color fill, int layer = 0, int order = 0) {
        auto tex = std::make_shared<Texture>(4, 2, fill);
        auto sprite = std::make_shared<Sprite>(tex, Sprite::Rect{0, 0, 4, 2}, Vector2{0.5f, 0.5f}, 2.0f);
        GameObject* go = world.CreateGameObject("sprite");
        go->layer = layer;
        go->transform()->SetPosition(pos);
        textures.push_back(tex);
        return go->AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = sprite;
            s.sortingOrder = order;
        });
    }
    Engine engine;
    World& world = engine.GetWorld();
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<std::shared_ptr<Texture>> textures;
};

TEST_F(RendererTest, SpritesLandWhereTheCameraPutsThemAndOrderDecidesTheTop) {
    AddSprite({0, 0, 0}, Color(1, 0, 0, 1), 0, 1);
    AddSprite({0.5f, 0, 0}, Color(0, 0, 1, 1), 0, 0); // lower order: below the red one
    AddSprite({-6, 0, 0}, Color(0, 1, 0, 1));
    engine.Frame(1.0 / 60.0);
    // The red sprite is 2x1 units at the centre: pixels 90..110 x 45..55.
    Color centre = renderer->ReadPixel(100, 50);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_GT(renderer->ReadPixel(113, 50).b, 0.9f); // the blue one shows past the red one's edge
    EXPECT_GT(renderer->ReadPixel(40, 50).g, 0.9f);  // x = -6 units
    EXPECT_LT(renderer->ReadPixel(100, 10).r, 0.1f); // background
}

TEST_F(RendererTest, CullingMaskAndViewportRectDecideWhatEachCameraShows) {
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f}; // right half
    camera->cullingMask = 1u << 3;
    AddSprite({0, 0, 0}, Color(1, 0, 0, 1), 3);
    AddSprite({0, 2, 0}, Color(0, 1, 0, 1), 4); // not in the mask
    engine.Frame(1.0 / 60.0);
    EXPECT_GT(renderer->ReadPixel(150, 50).r, 0.9f); // the centre of the right half
    EXPECT_LT(renderer->ReadPixel(150, 30).g, 0.1f);
    EXPECT_LT(renderer->ReadPixel(50, 50).r, 0.1f); // the left half is not this camera's
}

TEST_F(RendererTest, LinesAndTextAreDrawn) {
    GameObject* go = world.CreateGameObject("rope");
    go->AddComponent<LineRenderer>([](LineRenderer& l) {
        const Vector3 pts[2] = {{-5, 2, 0}, {5, 2, 0}};
        l.SetPositions(pts);
        l.startWidth = l.endWidth = 0.6f;
        l.startColor = l.endColor = Color(1, 1, 0, 1);
    });
    engine.Frame(1.0 / 60.0);
    Color onLine = renderer->ReadPixel(100, 30);
    EXPECT_GT(onLine.r, 0.9f);
    EXPECT_GT(onLine.g, 0.9f);
    EXPECT_GT(renderer->DrawText("1st <u>Lap</u>", 5, 5, 20, Color::White()), 20.0f);
}

// Each face is its own font file: the display face is the narrow one, bold is wider than
// regular, and none of them is missing (a missing file would measure 0).
TEST_F(RendererTest, TheThreeFacesAreDistinctFonts) {
    const std::string_view sample = "1st Lap 00:12:34";
    const float regular = renderer->MeasureText(sample, 40, FontFace::Regular);
    const float bold = renderer->MeasureText(sample, 40, FontFace::Bold);
    const float display = renderer->MeasureText(sample, 40, FontFace::Display);
    EXPECT_GT(regular, 100.0f);
    EXPECT_GT(bold, regular);
    EXPECT_LT(display, bold * 0.95f);
    for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Display}) {
        SCOPED_TRACE(FontFileName(face));
        ASSERT_NE(renderer->Font(40, face), nullptr);
        EXPECT_EQ(renderer->Font(40, face), renderer->Font(40, face)); // one atlas per face and size
    }
    EXPECT_NE(renderer->Font(40, FontFace::Bold), renderer->Font(40, FontFace::Display));
}

// Large text comes from a few atlases on a ladder of sizes, scaled down a little: a text swelling
// from 56 to 124 px (the rank's swell at 1080p) touches a handful of atlases, and its width still
// follows its size smoothly, as drawn and as measured.
TEST_F(RendererTest, LargeTextIsDrawnFromAFewAtlasesAtItsOwnSize) {
    for (int px = 6; px <= Renderer::kExactFontPixels; ++px) EXPECT_EQ(Renderer::AtlasPixelSize(px), px);
    std::vector<int> atlases;
    int previous = 0;
    for (float px = 41.0f; px <= 256.0f; px += 0.25f) {
        const int atlas = Renderer::AtlasPixelSize(px);
        SCOPED_TRACE(px);
        EXPECT_GE(static_cast<float>(atlas), px);
        EXPECT_LE(static_cast<float>(atlas), std::ceil(px * Renderer::kFontSizeStep) + 1.0f);
        EXPECT_GE(atlas, previous);
        previous = atlas;
        if (px >= 56.0f && px <= 124.0f && (atlases.empty() || atlases.back() != atlas))
            atlases.push_back(atlas);
    }
    EXPECT_LE(atlases.size(), 8u);

    const std::string_view sample = "2nd Lap";
    float lastWidth = 0.0f;
    for (float px : {40.0f, 56.0f, 60.5f, 64.0f, 72.0f, 96.0f, 110.0f, 124.0f}) {
        SCOPED_TRACE(px);
        const float measured = renderer->MeasureText(sample, px, FontFace::Display);
        EXPECT_NEAR(measured / px, renderer->MeasureText(sample, 40.0f, FontFace::Display) / 40.0f, 0.06f);
        EXPECT_GT(measured, lastWidth);
        lastWidth = measured;
        EXPECT_FLOAT_EQ(renderer->DrawText(sample, 0, 0, px, Color::White(), FontFace::Display), measured);
    }
}

TEST_F(RendererTest, AShadedLineHasADarkRimAndABrightStripeTowardsTheTopLeft) {
    // A level line 1 unit wide (10 px) at y = 2 (screen row 30), a rim of 0.3 units each side.
    GameObject* go = world.CreateGameObject("rope");
    auto* line = go->AddComponent<LineRenderer>([](LineRenderer& l) {
        const Vector3 pts[2] = {{-5, 2, 0}, {5, 2, 0}};
        l.SetPositions(pts);
        l.startWidth = l.endWidth = 1.0f;
        l.startColor = l.endColor = Color(1, 0, 0, 1);
        l.outlineWidth = 0.3f;
        l.outlineColor = Color(0, 0, 1, 1);
        l.highlightColor = Color(1, 1, 1, 1);
    });
    engine.Frame(1.0 / 60.0);
    const Color rimAbove = renderer->ReadPixel(100, 24), rimBelow = renderer->ReadPixel(100, 36);
    EXPECT_GT(rimAbove.b, 0.9f);
    EXPECT_GT(rimBelow.b, 0.9f);
    const Color stripe = renderer->ReadPixel(100, 28); // above the middle: the lit side
    EXPECT_GT(stripe.g, 0.9f);
    EXPECT_GT(stripe.r, 0.9f);
    const Color body = renderer->ReadPixel(100, 33); // below it the line's own colour
    EXPECT_GT(body.r, 0.9f);
    EXPECT_LT(body.g, 0.1f);
    EXPECT_LT(body.b, 0.1f);
    EXPECT_GT(renderer->ReadPixel(48, 30).b, 0.9f);  // the rim runs on past the end point
    EXPECT_LT(renderer->ReadPixel(100, 45).b, 0.1f); // and nowhere else

    // Without shading colours, just the line.
    line->outlineColor = Color::Clear();
    line->highlightColor = Color::Clear();
    engine.Frame(1.0 / 60.0);
    EXPECT_LT(renderer->ReadPixel(100, 24).b, 0.1f);
    EXPECT_LT(renderer->ReadPixel(100, 28).g, 0.1f);
}

} // namespace

// Each race loads its track's artwork afresh, so a new texture often takes the address of one that
// died with the last scene.
TEST_F(RendererTest, ATextureBornWhereADeadOneLivedIsDrawnWithItsOwnPixels) {
    const Vector2 corners[4] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::size_t before = renderer->UploadedTextureCount();
    std::optional<Texture> slot;
    for (int cycle = 0; cycle < 40; ++cycle) {
        const Color fill = (cycle & 1) ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
        slot.emplace(2, 2, fill);
        renderer->DrawQuad(renderer->Upload(*slot), corners, uvs, Color(1, 1, 1, 1));
        const Color seen = renderer->ReadPixel(100, 50);
        EXPECT_NEAR(seen.r, fill.r, 0.01f) << "cycle " << cycle;
        EXPECT_NEAR(seen.g, fill.g, 0.01f) << "cycle " << cycle;
        slot.reset();
    }
    EXPECT_EQ(renderer->UploadedTextureCount(), before);
}

// A large screenshot puts ground tiles tens of thousands of pixels off the target; SDL's software
// rasteriser overflowed on such corners. Quads are cut to the target and still fill it correctly.
TEST(RendererLargeTarget, QuadsReachingFarOffTheTargetAreCutAndDrawn) {
    auto renderer = Renderer::CreateSoftware(4096, 4096);
    ASSERT_NE(renderer, nullptr);
    // Left half red, right half blue; wide, as SDL's software renderer puts each corner on a whole texel.
    Texture texture(256, 256, Color(1, 0, 0, 1));
    for (int y = 0; y < 256; ++y)
        for (int x = 128; x < 256; ++x) texture.SetPixel(x, y, Color(0, 0, 1, 1));
    texture.filterMode = Texture::FilterMode::Point;
    SDL_Texture* tex = renderer->Upload(texture);
    // Spans x from -23722 to 27818 (centre 2048), tilted a little.
    const Vector2 corners[4] = {{-23722, -20000}, {27818, -19000}, {27818, 26000}, {-23722, 25000}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    renderer->DrawQuad(tex, corners, uvs, Color(1, 1, 1, 1));
    const Vector2 far[4] = {{-90000, -90000}, {-80000, -90000}, {-80000, -80000}, {-90000, -80000}};
    renderer->DrawQuad(tex, far, uvs, Color(1, 1, 1, 1)); // wholly off: dropped
    EXPECT_GT(renderer->ReadPixel(1500, 2048).r, 0.9f);
    EXPECT_GT(renderer->ReadPixel(2600, 2048).b, 0.9f);
    EXPECT_GT(renderer->ReadPixel(5, 5).a, 0.9f);
    EXPECT_GT(renderer->ReadPixel(4090, 4090).b, 0.9f);

    // A gradient magnified over the whole target lands where its texture coordinates say.
    Texture gradient(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) gradient.SetPixel(x, y, Color(x / 1023.0f, y / 1023.0f, 0, 1));
    const Vector2 cover[4] = {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}};
    renderer->DrawQuad(renderer->Upload(gradient), cover, uvs, Color(1, 1, 1, 1));
    for (int y = 100; y < 4096; y += 700)
        for (int x = 100; x < 4096; x += 700) {
            const Color seen = renderer->ReadPixel(x, y);
            EXPECT_NEAR(seen.r, x / 4096.0f, 0.02f) << x << "," << y;
            EXPECT_NEAR(seen.g, 1.0f - y / 4096.0f, 0.02f) << x << "," << y;
        }
}

namespace {

// Texel (x, y) of an 8 x 8 picture, rows from the top: red x/7, green y/7, always opaque.
Color Texel(int x, int y) {
    return Color(x / 7.0f, y / 7.0f, 0.5f, 1.0f);
}

} // namespace

// An unrotated quad is drawn as a copy of just the texels that show: cut by the clip rectangle and
// the target's edge, magnified by an odd factor from a fractional corner, every pixel must still
// show the texel its position falls in. Two tiles meeting at a fractional edge leave no seam.
TEST(RendererCopies, AMagnifiedPictureCutByTheClipShowsItsOwnTexelsAndTilesMeetWithoutASeam) {
    auto renderer = Renderer::CreateSoftware(300, 200);
    ASSERT_NE(renderer, nullptr);
    Texture picture(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture.SetPixel(x, 7 - y, Texel(x, y));
    picture.filterMode = Texture::FilterMode::Point;
    SDL_Texture* tex = renderer->Upload(picture);
    const float x0 = -13.6f, y0 = -21.2f, scale = 37.3f;
    const Vector2 corners[4] = {
        {x0, y0}, {x0 + 8 * scale, y0}, {x0 + 8 * scale, y0 + 8 * scale}, {x0, y0 + 8 * scale}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Rect clip{20, 10, 250, 170};
    SDL_RenderSetClipRect(renderer->Sdl(), &clip);
    SDL_SetRenderDrawColor(renderer->Sdl(), 0, 0, 0, 255);
    renderer->DrawQuad(tex, corners, uvs, Color(1, 1, 1, 1));
    int checked = 0;
    for (int py = 0; py < 200; py += 7)
        for (int px = 0; px < 300; px += 7) {
            const float fx = (px + 0.5f - x0) / scale, fy = (py + 0.5f - y0) / scale;
            // Pixels within a pixel of a texel edge may round either way.
            if (std::abs(fx - std::round(fx)) * scale < 1.5f || std::abs(fy - std::round(fy)) * scale < 1.5f)
                continue;
            const Color seen = renderer->ReadPixel(px, py);
            const bool inside = px >= clip.x && px < clip.x + clip.w && py >= clip.y &&
                                py < clip.y + clip.h && fx < 8 && fy < 8;
            if (!inside) {
                EXPECT_LT(seen.r + seen.g + seen.b, 0.01f) << px << "," << py << " is outside the clip";
                continue;
            }
            const Color want = Texel(static_cast<int>(fx), static_cast<int>(fy));
            EXPECT_NEAR(seen.r, want.r, 0.01f) << px << "," << py;
            EXPECT_NEAR(seen.g, want.g, 0.01f) << px << "," << py;
            ++checked;
        }
    EXPECT_GT(checked, 200);

    // Two tiles side by side, their shared edge at x = 150.4.
    auto other = Renderer::CreateSoftware(300, 200);
    Texture red(16, 16, Color(1, 0, 0, 1)), blue(16, 16, Color(0, 0, 1, 1));
    const Vector2 left[4] = {{-20.7f, 10}, {150.4f, 10}, {150.4f, 190}, {-20.7f, 190}};
    const Vector2 right[4] = {{150.4f, 10}, {321.5f, 10}, {321.5f, 190}, {150.4f, 190}};
    other->DrawQuad(other->Upload(red), left, uvs, Color(1, 1, 1, 1));
    other->DrawQuad(other->Upload(blue), right, uvs, Color(1, 1, 1, 1));
    for (int px = 140; px < 160; ++px) {
        const Color seen = other->ReadPixel(px, 100);
        EXPECT_GT(seen.r + seen.b, 0.95f) << "a seam at x = " << px;
    }
}

// A window's renderer shows the last frame until something changes: a frame that would draw the
// same again is skipped, a changed one is drawn, and exposure (Invalidate) forces one.
TEST(RendererCopies, AFrameLikeTheLastIsSkippedUntilSomethingChanges) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        Engine engine;
        Renderer* renderer = engine.AddSystem(std::make_unique<Renderer>(sdl, 200, 100));
        World& world = engine.GetWorld();
        world.CreateGameObject("camera")->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5.0f; });
        auto tex = std::make_shared<Texture>(4, 2, Color(1, 1, 1, 1));
        auto sprite = std::make_shared<Sprite>(tex, Sprite::Rect{0, 0, 4, 2}, Vector2{0.5f, 0.5f}, 2.0f);
        auto* shown = world.CreateGameObject("sprite")->AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = sprite;
            s.color = Color(1, 0, 0, 1);
        });
        engine.Frame(1.0 / 60.0);
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(renderer->SkippedFrames(), 1);
        EXPECT_GT(renderer->ReadPixel(100, 50).r, 0.9f); // the picture stays

        shown->color = Color(0, 1, 0, 1);
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(renderer->SkippedFrames(), 1);
        EXPECT_GT(renderer->ReadPixel(100, 50).g, 0.9f);

        renderer->Invalidate();
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(renderer->SkippedFrames(), 1);
        // An unchanged picture is still drawn again once a second.
        for (int i = 0; i < 70; ++i) engine.Frame(1.0 / 60.0);
        EXPECT_EQ(renderer->SkippedFrames(), 1 + 69);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

namespace {

// An 8 x 8 picture in four quadrants as seen on the screen: top left red, top right green, bottom
// left blue, bottom right white; drawn unfiltered so each pixel shows one texel exactly.
Color Quadrant(float u, float v) {
    if (v < 0.5f) return u < 0.5f ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);
    return u < 0.5f ? Color(0, 0, 1, 1) : Color(1, 1, 1, 1);
}

} // namespace

// A turned or mirrored sprite (in software a rotated copy, not triangles) shows every texel where
// its corners' texture coordinates put it, turned either way and mirrored along either axis, tinted
// by its colour, and nothing outside its rectangle.
TEST(RendererCopies, ATurnedOrMirroredRectangleShowsEachTexelWhereItsCornersPutIt) {
    struct Case {
        float degrees; // clockwise on the screen
        bool mirrorU, mirrorV;
        float alpha;
    };
    const Case cases[] = {{30, false, false, 1},   {-70, false, false, 1}, {180, false, false, 1},
                          {25, true, false, 1},    {-40, false, true, 1},  {110, true, true, 1},
                          {15, false, false, 0.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.degrees << " degrees, mirror " << k.mirrorU << k.mirrorV << ", alpha " << k.alpha);
        auto renderer = Renderer::CreateSoftware(200, 200);
        ASSERT_NE(renderer, nullptr);
        Texture picture(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) picture.SetPixel(x, 7 - y, Quadrant((x + 0.5f) / 8, (y + 0.5f) / 8));
        picture.filterMode = Texture::FilterMode::Point;
        SDL_Texture* tex = renderer->Upload(picture);
        SDL_SetRenderDrawColor(renderer->Sdl(), 0, 0, 0, 255);
        SDL_RenderClear(renderer->Sdl());
        // A 96 x 48 rectangle about (100.3, 99.6): corner 0 top left, then clockwise before turning.
        const float a = k.degrees * 3.14159265f / 180.0f;
        const Vector2 ux{48.0f * std::cos(a), 48.0f * std::sin(a)},
            vy{-24.0f * std::sin(a), 24.0f * std::cos(a)};
        const Vector2 c{100.3f, 99.6f};
        const Vector2 corners[4] = {c - ux - vy, c + ux - vy, c + ux + vy, c - ux + vy};
        const float u0 = k.mirrorU ? 1.0f : 0.0f, v0 = k.mirrorV ? 1.0f : 0.0f;
        const Vector2 uvs[4] = {{u0, v0}, {1 - u0, v0}, {1 - u0, 1 - v0}, {u0, 1 - v0}};
        renderer->DrawQuad(tex, corners, uvs, Color(1, 1, 1, k.alpha));
        int inside = 0;
        for (int py = 40; py < 160; py += 3)
            for (int px = 40; px < 160; px += 3) {
                // Where the pixel's centre falls in the rectangle: s along corner 0 -> 1, t along 0 -> 3.
                const Vector2 d = Vector2{px + 0.5f, py + 0.5f} - corners[0];
                const float s = (d.x * ux.x + d.y * ux.y) / (2 * 48.0f * 48.0f);
                const float t = (d.x * vy.x + d.y * vy.y) / (2 * 24.0f * 24.0f);
                const float marginS = 2.5f / 96.0f, marginT = 2.5f / 48.0f;
                const Color seen = renderer->ReadPixel(px, py);
                if (s < -marginS || s > 1 + marginS || t < -marginT || t > 1 + marginT) {
                    EXPECT_LT(seen.r + seen.g + seen.b, 0.01f) << px << "," << py << " is outside";
                    continue;
                }
                if (s < marginS || s > 1 - marginS || t < marginT || t > 1 - marginT) continue;
                if (std::abs(s - 0.5f) < marginS || std::abs(t - 0.5f) < marginT) continue;
                const Vector2 uv = uvs[0] + (uvs[1] - uvs[0]) * s + (uvs[3] - uvs[0]) * t;
                const Color want = Quadrant(uv.x, uv.y);
                EXPECT_NEAR(seen.r, want.r * k.alpha, 0.02f) << px << "," << py;
                EXPECT_NEAR(seen.g, want.g * k.alpha, 0.02f) << px << "," << py;
                EXPECT_NEAR(seen.b, want.b * k.alpha, 0.02f) << px << "," << py;
                ++inside;
            }
        EXPECT_GT(inside, 200);
    }
}

// The software renderer draws copies into its own target itself, and leaves them to SDL on a
// surface someone else owns: a tinted, faded copy, turned or only scaled, looks the same either
// way (each colour byte tinted by its own channel of the tint).
TEST(RendererCopies, ATintedCopyLooksTheSameDrawnHereOrBySdl) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        Renderer bySdl(sdl, 200, 120);
        auto here = Renderer::CreateSoftware(200, 120);
        ASSERT_NE(here, nullptr);
        Texture picture(8, 8, Color(0.9f, 0.6f, 0.3f, 1.0f));
        picture.filterMode = Texture::FilterMode::Point;
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color tint(1.0f, 0.5f, 0.2f, 0.8f);
        struct Shape {
            const char* name;
            Vector2 corners[4];
        };
        const Shape shapes[] = {
            {"scaled", {{40, 20}, {160, 20}, {160, 100}, {40, 100}}},
            {"turned", {{100, 10}, {160, 60}, {100, 110}, {40, 60}}},
        };
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            for (Renderer* r : {&bySdl, here.get()}) {
                SDL_SetRenderDrawColor(r->Sdl(), 20, 40, 60, 255);
                SDL_RenderClear(r->Sdl());
                r->DrawQuad(r->Upload(picture), shape.corners, uvs, tint);
                SDL_RenderFlush(r->Sdl());
            }
            for (const Vector2 p : {Vector2{100, 60}, Vector2{90, 50}, Vector2{110, 70}}) {
                const Color a = bySdl.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
                const Color b = here->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
                // 0.8 of the tinted texel over the background.
                EXPECT_NEAR(b.r, 0.8f * 0.9f * 1.0f + 0.2f * 20 / 255.0f, 0.02f);
                EXPECT_NEAR(b.g, 0.8f * 0.6f * 0.5f + 0.2f * 40 / 255.0f, 0.02f);
                EXPECT_NEAR(b.b, 0.8f * 0.3f * 0.2f + 0.2f * 60 / 255.0f, 0.02f);
                EXPECT_NEAR(a.r, b.r, 0.02f);
                EXPECT_NEAR(a.g, b.g, 0.02f);
                EXPECT_NEAR(a.b, b.b, 0.02f);
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
