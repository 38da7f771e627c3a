/*
 * Draws the same copies twice, once through SDL's software renderer and once through
 * softwarecopy::Draw, over identical backgrounds, and compares the resulting pixel arrays. One
 * table of cases feeds both routes: BySdl turns a case into SDL calls, while CopyOf and ByUs turn
 * it into the structs that Draw takes. Each route builds a fresh background of its own, so a pixel
 * that still equals Background() counts as not drawn. The remaining tests compare Draw with that
 * background or with itself, to check clipping, degenerate input and the use of scratch rows.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/SoftwareCopy.h"

using namespace platform;

namespace {

constexpr int kW = 160, kH = 120;
// Both sizes must stay above 1, because the gradients divide by kTexW - 1 and kTexH - 1.
constexpr int kTexW = 37, kTexH = 23;

// A texture with colour gradients, alpha that varies, a clear border column and an opaque core:
// wrong texels, a wrong blend or a mirrored axis all show.
std::vector<uint32_t> TexturePixels() {
    std::vector<uint32_t> px(kTexW * kTexH);
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            // Runs from 0 in the first column to 255 in the last; column 18 gives 18 * 255 / 36 =
            // 127.
            const uint32_t r = static_cast<uint32_t>(x * 255 / (kTexW - 1));
            const uint32_t g = static_cast<uint32_t>(y * 255 / (kTexH - 1));
            const uint32_t b = static_cast<uint32_t>((x * 7 + y * 13) % 256);
            // Column 0 is clear, columns 1 to 17 are opaque, and from column 18 on alpha rises
            // with the row from 80 to 80 + 22 * 7 = 234. More than 26 rows would push it past 255,
            // and the shift below would drop the top bit.
            const uint32_t a = x == 0 ? 0 : (x < kTexW / 2 ? 255 : static_cast<uint32_t>(80 + y * 7));
            px[static_cast<size_t>(y * kTexW + x)] = a << 24 | r << 16 | g << 8 | b; // ARGB8888
        }
    return px;
}

// What the copies land on: opaque, and different everywhere.
std::vector<uint32_t> Background() {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[static_cast<size_t>(y * kW + x)] = 0xFF000000u | static_cast<uint32_t>((x * 3) % 256) << 16 |
                                                  static_cast<uint32_t>((y * 5) % 256) << 8 |
                                                  static_cast<uint32_t>((x + y) % 256);
    return px;
}

// One copy described independently of who draws it. src is in texels and dst in pixels; angle is
// in degrees, clockwise about the centre of dst, as SDL takes it. mod holds the tint in r, g, b
// and the fade in a.
struct Case {
    const char* name;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    int flip; // SDL_RendererFlip
    SDL_Color mod;
    bool blend;
    bool linear;
    SDL_Rect clip; // w 0: none
};

// SDL's software renderer drawing the case.
std::vector<uint32_t> BySdl(const Case& c) {
    std::vector<uint32_t> out = Background();
    // The surface wraps the vector's own memory instead of copying it, so SDL draws straight into
    // out. The vector must not be resized while the surface lives.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(out.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // A function that returns a value can't use ASSERT_NE, so the failure is recorded here and the
    // untouched background is returned below.
    EXPECT_NE(sdl, nullptr);
    if (!sdl) return out;
    SDL_Texture* tex =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kTexW, kTexH);
    const std::vector<uint32_t> texels = TexturePixels();
    SDL_UpdateTexture(tex, nullptr, texels.data(), kTexW * 4);
    SDL_SetTextureBlendMode(tex, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(tex, c.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(tex, c.mod.a);
    if (c.clip.w > 0) SDL_RenderSetClipRect(sdl, &c.clip);
    // An unturned, unmirrored case goes through SDL's plain copy. A mirrored case at angle 0 still
    // needs the Ex call, where the null centre means turning about the middle of dst.
    if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(sdl, tex, &c.src, &c.dst);
    else
        SDL_RenderCopyExF(sdl, tex, &c.src, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    // SDL may hold draw calls in a queue; flushing makes sure they have reached out before it is
    // returned.
    SDL_RenderFlush(sdl);
    // Torn down in reverse order of creation: the texture belongs to the renderer, and the
    // renderer draws into the surface. Freeing the surface leaves the pixels alone, as they belong
    // to out.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return out;
}

// Translates a case field by field. The clip is not carried over here, because Draw takes it as
// part of the target; ByUs sets it there.
softwarecopy::Copy CopyOf(const Case& c) {
    softwarecopy::Copy copy;
    copy.srcX = c.src.x;
    copy.srcY = c.src.y;
    copy.srcW = c.src.w;
    copy.srcH = c.src.h;
    copy.dstX = c.dst.x;
    copy.dstY = c.dst.y;
    copy.dstW = c.dst.w;
    copy.dstH = c.dst.h;
    copy.angle = c.angle;
    // flip is a bit mask, so the two axes are tested separately and both may be set.
    copy.flipX = (c.flip & SDL_FLIP_HORIZONTAL) != 0;
    copy.flipY = (c.flip & SDL_FLIP_VERTICAL) != 0;
    copy.mod0 = c.mod.b; // ARGB8888: blue is the low byte
    copy.mod1 = c.mod.g;
    copy.mod2 = c.mod.r;
    copy.modAlpha = c.mod.a;
    copy.blend = c.blend;
    copy.linear = c.linear;
    return copy;
}

std::vector<uint32_t> ByUs(const Case& c, const std::vector<uint32_t>& texels,
                           softwarecopy::Scratch* scratch = nullptr) {
    std::vector<uint32_t> out = Background();
    // The pitch is in bytes, 4 per pixel. The last four values are the clip, which starts as the
    // whole picture and is replaced below when the case has one of its own.
    softwarecopy::Target target{out.data(), kW * 4, kW, kH, 0, 0, kW, kH};
    if (c.clip.w > 0) {
        target.clipX = c.clip.x;
        target.clipY = c.clip.y;
        target.clipW = c.clip.w;
        target.clipH = c.clip.h;
    }
    const softwarecopy::Source source{texels.data(), kTexW * 4, kTexW, kTexH};
    softwarecopy::Draw(target, source, CopyOf(c), scratch);
    return out;
}

// The largest difference among the three colour bytes; the loop stops before bits 24 to 31, so
// alpha is ignored. For 0xFF102030 and 0xFF102835 the bytes differ by 5, 8 and 0, giving 8. The
// casts to int come before the subtraction, which would otherwise wrap around for unsigned values.
int ChannelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
// The three colour factors differ, so a tint applied to the wrong channel changes the result.
constexpr SDL_Color kTint{200, 120, 255, 160};
// Width 0 is what BySdl and ByUs read as no clip at all.
constexpr SDL_Rect kNoClip{0, 0, 0, 0};
constexpr SDL_Rect kWholeTexture{0, 0, kTexW, kTexH};

// clang-format off
const Case kCases[] = {
    {"scaled up, filtered, blended", kWholeTexture, {20, 15, 92.5f, 57.5f}, 0, SDL_FLIP_NONE, kWhite, true, true, kNoClip},
    {"scaled up, filtered, tinted", kWholeTexture, {20, 15, 111, 69}, 0, SDL_FLIP_NONE, kTint, true, true, kNoClip},
    {"scaled down, filtered, faded", kWholeTexture, {40, 30, 25, 16}, 0, SDL_FLIP_NONE, {255, 255, 255, 90}, true, true, kNoClip},
    {"scaled up, unfiltered, tinted", kWholeTexture, {20, 15, 111, 69}, 0, SDL_FLIP_NONE, kTint, true, false, kNoClip},
    {"part of the texture, filtered, opaque", {19, 2, 16, 18}, {10, 10, 64, 72}, 0, SDL_FLIP_NONE, kWhite, false, true, kNoClip},
    {"unscaled, tinted", kWholeTexture, {30, 20, kTexW, kTexH}, 0, SDL_FLIP_NONE, kTint, true, true, kNoClip},
    {"scaled, filtered, cut by the clip", kWholeTexture, {20, 15, 111, 69}, 0, SDL_FLIP_NONE, kTint, true, true, {50, 30, 40, 100}},
    {"scaled, filtered, past the picture's edge", kWholeTexture, {-30, 80, 111, 69}, 0, SDL_FLIP_NONE, kWhite, true, true, kNoClip},
    {"turned 30, unscaled, nearest", kWholeTexture, {60, 40, kTexW, kTexH}, 30, SDL_FLIP_NONE, kWhite, true, false, kNoClip},
    {"turned 30, scaled, filtered", kWholeTexture, {40, 30, 74, 46}, 30, SDL_FLIP_NONE, kWhite, true, true, kNoClip},
    {"turned -135, scaled, filtered, tinted", kWholeTexture, {40, 30, 74, 46}, -135, SDL_FLIP_NONE, kTint, true, true, kNoClip},
    {"turned 90, nearest", kWholeTexture, {50, 40, 74, 46}, 90, SDL_FLIP_NONE, kWhite, true, false, kNoClip},
    {"turned 180, filtered", kWholeTexture, {50, 40, 74, 46}, 180, SDL_FLIP_NONE, kWhite, true, true, kNoClip},
    {"mirrored along x, not turned", kWholeTexture, {30, 30, 74, 46}, 0, SDL_FLIP_HORIZONTAL, kWhite, true, false, kNoClip},
    {"mirrored along y, turned 12", kWholeTexture, {30, 30, 74, 46}, 12, SDL_FLIP_VERTICAL, kTint, true, true, kNoClip},
    {"mirrored and turned 250, clipped", kWholeTexture, {30, 30, 90, 56}, 250, SDL_FLIP_HORIZONTAL, kWhite, true, true, {40, 20, 60, 60}},
    {"turned 45 across the picture's edge", kWholeTexture, {120, 90, 74, 46}, 45, SDL_FLIP_NONE, kWhite, true, true, kNoClip},
};
// clang-format on

} // namespace

// Our copy against SDL's software copy of the same case. The two differ by rounding (SDL scales a
// turned copy through intermediate pictures, each rounding its own way, and places the turned
// picture on whole pixels); along the rectangle's edge a pixel may be in one and not the other, so
// a few pixels, far fewer than the edge has, may differ more.
TEST(SoftwareCopy, DrawsWhatSdlsSoftwareCopyDraws) {
    const std::vector<uint32_t> texels = TexturePixels();
    softwarecopy::Scratch scratch;
    // Room for a full picture row, shared by all the cases.
    scratch.Reserve(kW);
    // Unturned copies are drawn row by row with scratch, pixel by pixel without: both are checked.
    for (const Case& c : kCases)
        for (softwarecopy::Scratch* rows : {static_cast<softwarecopy::Scratch*>(nullptr), &scratch}) {
            SCOPED_TRACE(std::string(c.name) + (rows ? ", with scratch rows" : ""));
            const std::vector<uint32_t> sdl = BySdl(c), ours = ByUs(c, texels, rows),
                                        untouched = Background();
            int changed = 0, far = 0;
            long total = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = static_cast<size_t>(y * kW + x);
                    // Pixels that neither side touched are left out, so a large empty background
                    // can't pull the mean difference down.
                    if (sdl[i] == untouched[i] && ours[i] == untouched[i]) continue;
                    ++changed;
                    // Where SDL places a turned picture is rounded to whole pixels: a pixel of ours
                    // matches SDL's at its place or one pixel off.
                    int d = 255;
                    // The search covers the 3 x 3 neighbourhood, cut at the picture's border, and
                    // keeps the closest match. It runs one way: ours is looked up in SDL's
                    // picture, not the reverse.
                    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, kH - 1); ++ny)
                        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, kW - 1); ++nx)
                            d = std::min(d,
                                         ChannelDifference(ours[i], sdl[static_cast<size_t>(ny * kW + nx)]));
                    total += d;
                    if (d > 40) ++far;
                }
            // Also guards the division by changed below: a failed ASSERT leaves the test, and with
            // it the cases still to come.
            ASSERT_GT(changed, 0) << "neither drew anything";
            const double perimeter = 2.0 * (c.dst.w + c.dst.h);
            // The allowance grows with the outline: a 92.5 x 57.5 rectangle has a perimeter of
            // 300, so fewer than 60 pixels may be far apart.
            EXPECT_LT(far, 0.2 * perimeter) << "pixels far apart, of " << changed << " drawn";
            EXPECT_LT(static_cast<double>(total) / changed, 3.5) << "mean difference over the drawn pixels";
        }
}

// Outside the clip rectangle nothing changes, whatever the copy.
TEST(SoftwareCopy, LeavesEverythingOutsideTheClipAlone) {
    const std::vector<uint32_t> texels = TexturePixels(), untouched = Background();
    for (const Case& c : kCases) {
        // Cases without a clip have no outside to check. One of the clips kept runs from y = 30 to
        // 130, past the picture's 120 rows, so Draw also has to cut the clip to the target.
        if (c.clip.w == 0) continue;
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> ours = ByUs(c, texels);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside =
                    x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                const size_t i = static_cast<size_t>(y * kW + x);
                // ASSERT stops at the first stray pixel instead of reporting up to 19200 of them.
                if (!inside) ASSERT_EQ(ours[i], untouched[i]) << x << "," << y;
            }
    }
}

// Copies with no area, off the clip, not finite or absurdly large draw nothing (or only within
// the clip) and return at once: nothing is read outside the source or written outside the target.
TEST(SoftwareCopy, DegenerateCopiesDrawNothingOrStayInBounds) {
    const std::vector<uint32_t> texels = TexturePixels(), untouched = Background();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // No angle here: each entry is drawn both unturned and turned by 33 degrees, with the same
    // expectation.
    struct Degenerate {
        const char* name;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Rect clip;
        bool drawsSomething;
    };
    // In the last entry 3.7e7 pixels over 37 texels make a texel a million pixels wide. Unturned,
    // the clip's left edge falls at (10 + 1.8e7) / 1e6 = 18.00001 texels and its right edge at
    // 18.00006, so the whole clip lies within one texel.
    const Degenerate cases[] = {
        {"no width", kWholeTexture, {10, 10, 0, 30}, {0, 0, kW, kH}, false},
        {"negative height", kWholeTexture, {10, 10, 30, -5}, {0, 0, kW, kH}, false},
        {"no texels", {5, 5, 0, 4}, {10, 10, 30, 30}, {0, 0, kW, kH}, false},
        {"texels off the texture", {kTexW + 3, 0, 5, 5}, {10, 10, 30, 30}, {0, 0, kW, kH}, false},
        {"wholly off the clip", kWholeTexture, {100, 80, 30, 30}, {0, 0, 50, 50}, false},
        {"a clip off the picture", kWholeTexture, {10, 10, 30, 30}, {kW + 10, 0, 50, 50}, false},
        {"not finite", kWholeTexture, {nan, 10, 30, 30}, {0, 0, kW, kH}, false},
        {"infinitely wide", kWholeTexture, {0, 10, inf, 30}, {0, 0, kW, kH}, false},
        {"magnified a million times",
         kWholeTexture,
         {-1.8e7f, -1.1e7f, 3.7e7f, 2.3e7f},
         {10, 10, 50, 40},
         true},
    };
    for (const Degenerate& d : cases) {
        SCOPED_TRACE(d.name);
        for (const double angle : {0.0, 33.0}) {
            std::vector<uint32_t> out = Background();
            // The clip goes in as it stands, unlike in ByUs, so a rectangle lying off the picture
            // reaches Draw unaltered.
            const softwarecopy::Target target{out.data(), kW * 4,   kW,       kH,
                                              d.clip.x,   d.clip.y, d.clip.w, d.clip.h};
            const softwarecopy::Source source{texels.data(), kTexW * 4, kTexW, kTexH};
            softwarecopy::Copy copy;
            copy.srcX = d.src.x;
            copy.srcY = d.src.y;
            copy.srcW = d.src.w;
            copy.srcH = d.src.h;
            copy.dstX = d.dst.x;
            copy.dstY = d.dst.y;
            copy.dstW = d.dst.w;
            copy.dstH = d.dst.h;
            copy.angle = angle;
            copy.linear = true;
            copy.blend = false; // every drawn pixel shows
            // The time limit catches work that grows with the destination instead of the clip:
            // visiting 3.7e7 x 2.3e7 pixels would take far longer than a second.
            const auto start = std::chrono::steady_clock::now();
            softwarecopy::Draw(target, source, copy);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            int changedInside = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = static_cast<size_t>(y * kW + x);
                    const bool inside =
                        x >= d.clip.x && x < d.clip.x + d.clip.w && y >= d.clip.y && y < d.clip.y + d.clip.h;
                    if (!inside) ASSERT_EQ(out[i], untouched[i]);
                    changedInside += out[i] != untouched[i] ? 1 : 0;
                }
            // Here a complete fill is demanded, 50 * 40 = 2000 changed pixels, so a copy dropped
            // for its size fails as surely as one that spills over.
            if (d.drawsSomething)
                EXPECT_EQ(changedInside, d.clip.w * d.clip.h) << "the whole clip is one magnified texel";
            else
                EXPECT_EQ(changedInside, 0);
        }
    }
}

// Scratch reserved up front is never grown by a copy (a frame allocates nothing), and one too
// small for a copy falls back to drawing pixel by pixel, with the same result.
TEST(SoftwareCopy, ScratchIsNotGrownAndTooSmallScratchStillDraws) {
    const std::vector<uint32_t> texels = TexturePixels();
    // Picked by position, so a row inserted ahead of it in kCases would change what this test
    // draws.
    const Case& magnified = kCases[1]; // scaled up, filtered, tinted
    softwarecopy::Scratch roomy, tiny;
    roomy.Reserve(kW);
    // 8 is well short of the 111 pixels this copy is wide, which forces the fallback.
    tiny.Reserve(8);
    const size_t before = roomy.rows[0].capacity();
    // The address is kept as well as the capacity: a buffer replaced by another of equal size
    // would show only in the pointer.
    const uint32_t* rowsBefore = roomy.rows[0].data();
    const std::vector<uint32_t> withRoom = ByUs(magnified, texels, &roomy);
    EXPECT_EQ(roomy.rows[0].capacity(), before);
    EXPECT_EQ(roomy.rows[0].data(), rowsBefore);
    // Compared exactly, with no tolerance: too little scratch has to give the very pixels that no
    // scratch gives.
    EXPECT_EQ(ByUs(magnified, texels, &tiny), ByUs(magnified, texels));
    EXPECT_EQ(tiny.rows[0].capacity(), 8u);
    int differ = 0;
    const std::vector<uint32_t> perPixel = ByUs(magnified, texels);
    // Row drawing may round differently from pixel drawing, so a difference of up to 2 per channel
    // is ignored, and fewer than 40 pixels of the roughly 111 x 69 drawn may exceed it.
    for (size_t i = 0; i < perPixel.size(); ++i)
        differ += ChannelDifference(perPixel[i], withRoom[i]) > 2 ? 1 : 0;
    EXPECT_LT(differ, 40) << "rows and pixels sample the same texels";
}
