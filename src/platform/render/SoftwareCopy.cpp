/*
 * Draws a cropped, scaled, turned or mirrored picture of 32-bit pixels straight into the target's
 * pixels. Draw cuts the source and clip rectangles, works out the map from screen offsets back to
 * texels, then takes the first route that fits: whole rows for an unscaled copy on whole pixels,
 * two cached scaled rows for an unturned copy, or a texel lookup for each pixel. The filter, blend
 * and modulation flags pick a template instance once a copy, so the pixel loops do not test them.
 * The cached route needs buffers that Scratch::Reserve has made wide enough; without them the last
 * route draws the copy.
 */
#include "platform/render/SoftwareCopy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform::softwarecopy {

namespace {

// Texel coordinates carry 16 fraction bits in 64-bit integers, so 1.5 texels is 98304. A right
// shift by this count rounds down for negative coordinates too, which the neighbour lookup left of
// texel 0 relies on.
constexpr int kFractionBits = 16;
constexpr int64_t kOne = int64_t{1} << kFractionBits;

// x / 255 for two 16-bit lanes at once (bits 0-15 and 16-31), rounded; exact within one.
inline uint32_t Div255Lanes(uint32_t x) {
    // No lane carries into the other: the largest product, 255 * 255 = 65025, plus 254 plus 128 is
    // 65407, still within 16 bits.
    return ((x + ((x >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
}

// The same rounding for a single product of two bytes: 200 * 128 = 25600 gives (25600 + 100 + 128)
// >> 8 = 100.
inline uint32_t Div255(uint32_t x) {
    return (x + (x >> 8) + 0x80u) >> 8;
}

// Mixes two pixels byte by byte: a + (b - a) * f / 256, f in 0..256.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
    // Splitting the bytes into alternate pairs leaves 8 free bits above each, so one
    // multiplication serves two bytes. The weights add up to 256, so a lane reaches at most 255 *
    // 256 = 65280 and does not spill.
    const uint32_t rbA = a & 0x00FF00FFu, rbB = b & 0x00FF00FFu;
    const uint32_t agA = (a >> 8) & 0x00FF00FFu, agB = (b >> 8) & 0x00FF00FFu;
    const uint32_t rb = ((rbA * (256 - f) + rbB * f) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((agA * (256 - f) + agB * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// Factors of 0 to 255 for the pixel's bytes from the lowest up, ma for the top one. They go by
// byte position, not by colour name, so they must be in the order of the pixel layout.
struct Modulation {
    uint32_t m0, m1, m2, ma;
};

// Scales each byte by its own factor; 255 leaves a byte unchanged. Alpha is scaled as well, so the
// result has to be made before BlendOver reads its alpha.
inline uint32_t Modulate(uint32_t s, const Modulation& m) {
    const uint32_t c0 = Div255((s & 0xFFu) * m.m0);
    const uint32_t c1 = Div255(((s >> 8) & 0xFFu) * m.m1);
    const uint32_t c2 = Div255(((s >> 16) & 0xFFu) * m.m2);
    const uint32_t a = Div255((s >> 24) * m.ma);
    return c0 | (c1 << 8) | (c2 << 16) | (a << 24);
}

// Source over target with the source's alpha (SDL's blend mode BLEND): the colour bytes mix by
// alpha, and alpha becomes a + target alpha * (1 - a).
inline uint32_t BlendOver(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // The two ends skip the arithmetic: an opaque texel replaces the target, and a fully
    // transparent one leaves it as it was, whatever its colour bytes hold.
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t ia = 255 - a;
    // The two terms are at most a and 255 - a, so their sum stays within a byte and cannot carry
    // into the next lane.
    const uint32_t rb = Div255Lanes((s & 0x00FF00FFu) * a) + Div255Lanes((d & 0x00FF00FFu) * ia);
    // The source's alpha goes in as it is, not multiplied by itself. With a = 128 over an opaque
    // target, the alpha is 128 + 127 = 255, so an opaque target stays opaque.
    const uint32_t ag =
        ((Div255(((s >> 8) & 0xFFu) * a)) | (a << 16)) + Div255Lanes(((d >> 8) & 0x00FF00FFu) * ia);
    return rb | (ag << 8);
}

// The pitch counts bytes, hence the step through unsigned char. Widening y first keeps the product
// out of int range trouble on large pictures.
inline const uint32_t* Row(const Source& s, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(s.pixels) +
                                             static_cast<std::ptrdiff_t>(y) * s.pitch);
}

// One row of target pixels [x0, x1): u, v are the texel coordinates (fixed point, relative to the
// source rectangle) at x0's centre, du, dv their steps a pixel.
template <bool Linear, bool Blend, bool Modulated>
void DrawSpan(uint32_t* out, int count, int64_t u, int64_t v, int64_t du, int64_t dv, const Source& src,
              int sx, int sy, int sw, int sh, const Modulation& mod) {
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        uint32_t texel;
        if constexpr (Linear) {
            // The four texels around the sample point, each index clamped to the rectangle.
            const int64_t uu = u - kOne / 2, vv = v - kOne / 2;
            // Texel centres lie at halves, so the half texel comes off first: u = 2.75 becomes
            // 2.25, which mixes texels 2 and 3 with a weight of 64 of 256 for texel 3.
            const int64_t fu = uu >> kFractionBits, fv = vv >> kFractionBits;
            const uint32_t wx = static_cast<uint32_t>((uu >> (kFractionBits - 8)) & 0xFF);
            const uint32_t wy = static_cast<uint32_t>((vv >> (kFractionBits - 8)) & 0xFF);
            const int x0 = static_cast<int>(std::clamp<int64_t>(fu, 0, sw - 1));
            const int x1 = static_cast<int>(std::clamp<int64_t>(fu + 1, 0, sw - 1));
            const int y0 = static_cast<int>(std::clamp<int64_t>(fv, 0, sh - 1));
            const int y1 = static_cast<int>(std::clamp<int64_t>(fv + 1, 0, sh - 1));
            const uint32_t* r0 = Row(src, sy + y0) + sx;
            const uint32_t* r1 = Row(src, sy + y1) + sx;
            texel = Mix(Mix(r0[x0], r0[x1], wx), Mix(r1[x0], r1[x1], wx), wy);
        } else {
            // The clamp also catches a coordinate that fixed-point rounding has pushed just past
            // the rectangle's edge, so no neighbouring texel outside it is read.
            const int x = static_cast<int>(std::clamp<int64_t>(u >> kFractionBits, 0, sw - 1));
            const int y = static_cast<int>(std::clamp<int64_t>(v >> kFractionBits, 0, sh - 1));
            texel = Row(src, sy + y)[sx + x];
        }
        // Modulation comes before blending because BlendOver takes its mixing weight from the
        // modulated alpha.
        if constexpr (Modulated) texel = Modulate(texel, mod);
        if constexpr (Blend)
            out[i] = BlendOver(texel, out[i]);
        else
            out[i] = texel;
    }
}

// A row copied texel for texel (no scaling, turning or mirroring).
template <bool Blend, bool Modulated>
void CopyRow(uint32_t* out, const uint32_t* in, int count, const Modulation& mod) {
    // With neither blending nor modulation the pixels are unchanged, so the row is one block copy.
    // memcpy requires that source and target rows do not overlap.
    if constexpr (!Blend && !Modulated) {
        std::memcpy(out, in, static_cast<size_t>(count) * sizeof(uint32_t));
    } else {
        for (int i = 0; i < count; ++i) {
            uint32_t texel = in[i];
            if constexpr (Modulated) texel = Modulate(texel, mod);
            if constexpr (Blend)
                out[i] = BlendOver(texel, out[i]);
            else
                out[i] = texel;
        }
    }
}

using RowFn = void (*)(uint32_t*, const uint32_t*, int, const Modulation&);

// Turns the run-time flags into one of four instances; Draw calls it once, ahead of its row loop.
RowFn PickRow(bool blend, bool modulated) {
    if (blend) return modulated ? &CopyRow<true, true> : &CopyRow<true, false>;
    return modulated ? &CopyRow<false, true> : &CopyRow<false, false>;
}

using SpanFn = void (*)(uint32_t*, int, int64_t, int64_t, int64_t, int64_t, const Source&, int, int, int, int,
                        const Modulation&);

template <bool Linear, bool Blend> SpanFn PickModulated(bool modulated) {
    return modulated ? &DrawSpan<Linear, Blend, true> : &DrawSpan<Linear, Blend, false>;
}

// Settles the filter and blend flags here and leaves the last one to PickModulated, which together
// reach all eight instances of DrawSpan.
SpanFn PickSpan(bool linear, bool blend, bool modulated) {
    if (linear) return blend ? PickModulated<true, true>(modulated) : PickModulated<true, false>(modulated);
    return blend ? PickModulated<false, true>(modulated) : PickModulated<false, false>(modulated);
}

// Second half of the cached route: mixes two rows already scaled across, then modulates and
// blends. When wy is 0 only row a is read, so the caller may pass the same row twice.
template <bool Blend, bool Modulated>
void FinishRow(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t wy, int count,
               const Modulation& mod) {
    for (int i = 0; i < count; ++i) {
        uint32_t texel = wy == 0 ? a[i] : Mix(a[i], b[i], wy);
        if constexpr (Modulated) texel = Modulate(texel, mod);
        if constexpr (Blend)
            out[i] = BlendOver(texel, out[i]);
        else
            out[i] = texel;
    }
}

using FinishFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, uint32_t, int, const Modulation&);

FinishFn PickFinish(bool blend, bool modulated) {
    if (blend) return modulated ? &FinishRow<true, true> : &FinishRow<true, false>;
    return modulated ? &FinishRow<false, true> : &FinishRow<false, false>;
}

// Where along a row (x, pixel centres relative to the rectangle's centre) value + x * step lies in
// [0, limit): narrows [lo, hi). A step of about zero keeps the row whole or empties it.
void Narrow(double value, double step, double limit, double& lo, double& hi) {
    // A quarter turn lands here: the cosine of 90 degrees comes out near 6e-17 rather than 0, and
    // dividing by such a step would give meaningless ends.
    if (std::abs(step) < 1e-12) {
        if (!(value >= 0.0 && value < limit)) hi = lo;
        return;
    }
    // A negative step, from mirroring or turning, yields the ends in reverse, hence the swap.
    // Value 3, step -0.5 and limit 8 give 6 and -10, so the range is -10 to 6. The result may be
    // empty, which callers test for.
    double a = (0.0 - value) / step, b = (limit - value) / step;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

} // namespace

// Sets aside capacity only; the sizes are set by each copy. Draw checks just left and rows[1]
// before using all five buffers, so they must be reserved together or a resize there could
// allocate. A negative width counts as 0.
void Scratch::Reserve(int width) {
    const size_t n = static_cast<size_t>(std::max(width, 0));
    left.reserve(n);
    right.reserve(n);
    weight.reserve(n);
    rows[0].reserve(n);
    rows[1].reserve(n);
}

void Draw(const Target& target, const Source& source, const Copy& c, Scratch* scratch) {
    if (!target.pixels || !source.pixels) return;
    // The texel rectangle, cut to the source; the drawing area, cut to the picture.
    const int sx = std::max(c.srcX, 0), sy = std::max(c.srcY, 0);
    const int sw = std::min(c.srcX + c.srcW, source.width) - sx,
              sh = std::min(c.srcY + c.srcH, source.height) - sy;
    if (sw <= 0 || sh <= 0) return;
    const int cx0 = std::max(target.clipX, 0), cy0 = std::max(target.clipY, 0);
    const int cx1 = std::min(target.clipX + target.clipW, target.width),
              cy1 = std::min(target.clipY + target.clipH, target.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const double w = c.dstW, h = c.dstH;
    // Written as !(w > 0.0) so that NaN is refused along with zero and negative sizes. This has to
    // come before the divisions by w and h and the conversions to integers below.
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(c.dstX) ||
        !std::isfinite(c.dstY) || !std::isfinite(c.angle))
        return;
    // The rectangle's centre and its axes on the screen (y down, turning clockwise).
    const double centreX = c.dstX + w * 0.5, centreY = c.dstY + h * 0.5;
    const double radians = c.angle * (3.14159265358979323846 / 180.0);
    // An angle of 0 gives exactly 1 and 0, which the cached route tests for. An angle of 360
    // leaves a tiny sine, so it goes the general way.
    const double cs = std::cos(radians), sn = std::sin(radians);
    // Texel coordinates of a screen offset (X, Y) from the centre: turn back, mirror, scale.
    const double ku = (c.flipX ? -1.0 : 1.0) * c.srcW / w, kv = (c.flipY ? -1.0 : 1.0) * c.srcH / h;
    // Texels moved for one pixel to the right (dudx, dvdx) or down (dudy, dvdy). For a picture 64
    // texels wide drawn 32 wide and turned by 90 degrees, ku is 2, and each row down moves u by 2
    // while u hardly changes along the row.
    const double dudx = cs * ku, dudy = sn * ku;
    const double dvdx = -sn * kv, dvdy = cs * kv;
    // The cut source rectangle's texels, measured from the uncut rectangle's corner.
    const double u0 = c.srcW * 0.5 - (sx - c.srcX), v0 = c.srcH * 0.5 - (sy - c.srcY);
    // Bounds of the turned rectangle, cut to the clip rectangle.
    const double ex = std::abs(cs) * w * 0.5 + std::abs(sn) * h * 0.5;
    const double ey = std::abs(sn) * w * 0.5 + std::abs(cs) * h * 0.5;
    const int by0 = static_cast<int>(std::max<double>(cy0, std::floor(centreY - ey)));
    const int by1 = static_cast<int>(std::min<double>(cy1, std::ceil(centreY + ey)));
    const double bxLo = std::max<double>(cx0, std::floor(centreX - ex));
    const double bxHi = std::min<double>(cx1, std::ceil(centreX + ex));
    if (by0 >= by1 || !(bxLo < bxHi)) return;
    const Modulation mod{c.mod0, c.mod1, c.mod2, c.modAlpha};
    // For byte factors the bitwise and is 255 only if all four are 255, so one test finds a copy
    // that needs no modulation.
    const bool modulated = (c.mod0 & c.mod1 & c.mod2 & c.modAlpha) != 255;
    // Needs exact equality: a size that differs by a fraction or a position such as 10.5 puts
    // samples between texel centres and takes one of the routes below.
    if (c.angle == 0.0 && !c.flipX && !c.flipY && c.srcW == w && c.srcH == h &&
        c.dstX == std::floor(c.dstX) && c.dstY == std::floor(c.dstY)) {
        // Texel for texel: whole rows, whichever the filter (its samples fall on texel centres).
        const double left = std::max<double>({bxLo, c.dstX, c.dstX + (sx - c.srcX)});
        // The ends also stop where the source was cut. With srcX = -4, sx is 0 and drawing starts
        // at dstX + 4, so the first texel read is -4 + 4 = 0.
        const double right = std::min<double>({bxHi, c.dstX + c.srcW, c.dstX + (sx - c.srcX) + sw});
        const double top = std::max<double>({static_cast<double>(by0), c.dstY, c.dstY + (sy - c.srcY)});
        const double bottom =
            std::min<double>({static_cast<double>(by1), c.dstY + c.srcH, c.dstY + (sy - c.srcY) + sh});
        if (!(left < right) || !(top < bottom)) return;
        const int x0 = static_cast<int>(left), x1 = static_cast<int>(right);
        // Pixels lost to the clip skip as many texels: srcX = 8 and dstX = -3 with x0 = 0 start at
        // texel 11.
        const int firstTexel = c.srcX + (x0 - static_cast<int>(c.dstX));
        const RowFn copyRow = PickRow(c.blend, modulated);
        for (int py = static_cast<int>(top); py < static_cast<int>(bottom); ++py) {
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                                    static_cast<std::ptrdiff_t>(py) * target.pitch);
            const uint32_t* in = Row(source, c.srcY + (py - static_cast<int>(c.dstY))) + firstTexel;
            copyRow(row + x0, in, x1 - x0, mod);
        }
        return;
    }
    // Mirrored copies qualify too, since they only make dudx or dvdy negative. What matters is
    // that u does not depend on the row, nor v on the column.
    if (scratch && sn == 0.0 && cs == 1.0) {
        // Unturned: which texels a column reads is the same on every row, and a source row scaled
        // across serves every target row that reads it.
        double lo = bxLo + 0.5 - centreX, hi = bxHi + 0.5 - centreX;
        Narrow(u0 + (sx - c.srcX), dudx, c.srcW, lo, hi);
        double top = by0 + 0.5 - centreY, bottom = by1 + 0.5 - centreY;
        Narrow(v0 + (sy - c.srcY), dvdy, c.srcH, top, bottom);
        if (!(lo < hi) || !(top < bottom)) return;
        // A pixel belongs to the range if its centre does: an edge at 10.2 starts at pixel 10
        // (centre 10.5), one at 10.6 at pixel 11. The far end rounds the same way, so unmirrored
        // pictures that share an edge at 10.6 meet between pixels 10 and 11.
        const int px0 = std::max(static_cast<int>(std::ceil(lo + centreX - 0.5)), static_cast<int>(bxLo));
        const int px1 = std::min(static_cast<int>(std::ceil(hi + centreX - 0.5)), static_cast<int>(bxHi));
        const int py0 = std::max(static_cast<int>(std::ceil(top + centreY - 0.5)), by0);
        const int py1 = std::min(static_cast<int>(std::ceil(bottom + centreY - 0.5)), by1);
        const int n = px1 - px0;
        if (n <= 0 || py0 >= py1) return;
        // Resizing within the capacity does not allocate. A wider copy falls through to the
        // general loop, which needs no buffers.
        if (static_cast<size_t>(n) <= scratch->left.capacity() &&
            static_cast<size_t>(n) <= scratch->rows[1].capacity()) {
            const double half = c.linear ? 0.5 : 0.0;
            scratch->left.resize(static_cast<size_t>(n));
            scratch->right.resize(static_cast<size_t>(n));
            scratch->weight.resize(static_cast<size_t>(n));
            scratch->rows[0].resize(static_cast<size_t>(n));
            scratch->rows[1].resize(static_cast<size_t>(n));
            // The cached rows belong to the previous copy's source and columns, so both slots are
            // marked empty; -1 matches no source row.
            scratch->rowOf[0] = scratch->rowOf[1] = -1;
            for (int i = 0; i < n; ++i) {
                // Computed afresh for each column, so no error builds up. For 4 texels drawn 8
                // wide with filtering, column 0 gets u = -0.25, whose neighbours both clamp to
                // texel 0, and column 1 gets 0.25: texels 0 and 1 with weight 64.
                const double u = u0 + (px0 + i + 0.5 - centreX) * dudx - half;
                const double fu = std::floor(u);
                const auto k = static_cast<int64_t>(fu);
                scratch->left[static_cast<size_t>(i)] =
                    static_cast<int32_t>(std::clamp<int64_t>(k, 0, sw - 1));
                scratch->right[static_cast<size_t>(i)] =
                    static_cast<int32_t>(std::clamp<int64_t>(k + 1, 0, sw - 1));
                scratch->weight[static_cast<size_t>(i)] =
                    c.linear ? static_cast<uint32_t>((u - fu) * 256.0) : 0;
            }
            // The slot holding source row y, scaled across now if it is not yet; keep is the slot
            // that must not be overwritten.
            auto rowFor = [&](int y, int keep) {
                for (int k = 0; k < 2; ++k)
                    if (scratch->rowOf[k] == y) return k;
                // A keep of -1 picks slot 0. Going down an enlarged picture, the step from rows 0
                // and 1 to rows 1 and 2 finds row 1 in slot 1 and overwrites only slot 0.
                const int k = keep == 0 ? 1 : 0;
                const uint32_t* in = Row(source, sy + y) + sx;
                uint32_t* out = scratch->rows[k].data();
                const int32_t* l = scratch->left.data();
                const int32_t* r = scratch->right.data();
                const uint32_t* wt = scratch->weight.data();
                if (c.linear) {
                    for (int i = 0; i < n; ++i) out[i] = Mix(in[l[i]], in[r[i]], wt[i]);
                } else {
                    for (int i = 0; i < n; ++i) out[i] = in[l[i]];
                }
                scratch->rowOf[k] = y;
                return k;
            };
            const FinishFn finish = PickFinish(c.blend, modulated);
            for (int py = py0; py < py1; ++py) {
                const double v = v0 + (py + 0.5 - centreY) * dvdy - half;
                const double fv = std::floor(v);
                const auto k = static_cast<int64_t>(fv);
                const int y0 = static_cast<int>(std::clamp<int64_t>(k, 0, sh - 1));
                const int y1 = static_cast<int>(std::clamp<int64_t>(k + 1, 0, sh - 1));
                // At the top and bottom edges both rows clamp to the same one, so the weight is
                // dropped and the second lookup is saved. Rounding can make the weight 256 for a
                // tiny negative v, which Mix still accepts.
                const uint32_t wy = c.linear && y1 != y0 ? static_cast<uint32_t>((v - fv) * 256.0) : 0;
                const int a = rowFor(y0, -1);
                // Passing a as the slot to keep matters: the second lookup must not overwrite the
                // row that the first has just returned.
                const int b = wy ? rowFor(y1, a) : a;
                auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                                        static_cast<std::ptrdiff_t>(py) * target.pitch);
                finish(row + px0, scratch->rows[a].data(), scratch->rows[b].data(), wy, n, mod);
            }
            return;
        }
    }
    const SpanFn span = PickSpan(c.linear, c.blend, modulated);
    const double fixedOne = static_cast<double>(kOne);
    // Rounding a step loses at most half of 1/65536 texel a pixel, about 1/32 texel over 4096
    // pixels.
    const int64_t du = std::llround(dudx * fixedOne), dv = std::llround(dvdx * fixedOne);
    for (int py = by0; py < by1; ++py) {
        const double Y = py + 0.5 - centreY;
        const double uRow = u0 + Y * dudy, vRow = v0 + Y * dvdy;
        // Centres X = px + 0.5 - centreX inside the rectangle, then the pixels that have them.
        // The rectangle is measured uncut; the cut source only narrows which texels exist.
        double lo = bxLo + 0.5 - centreX, hi = bxHi + 0.5 - centreX;
        // The turned rectangle is where both u and v are in range, so the row's span is narrowed
        // by one and then by the other.
        Narrow(uRow + (sx - c.srcX), dudx, c.srcW, lo, hi);
        Narrow(vRow + (sy - c.srcY), dvdx, c.srcH, lo, hi);
        // Only this row is skipped: near the corner of a turned rectangle a row inside the bounds
        // may hold no pixel centre, while later rows do.
        if (!(lo < hi)) continue;
        const int px0 = std::max(static_cast<int>(std::ceil(lo + centreX - 0.5)), static_cast<int>(bxLo));
        const int px1 = std::min(static_cast<int>(std::ceil(hi + centreX - 0.5)), static_cast<int>(bxHi));
        if (px0 >= px1) continue;
        const double X = px0 + 0.5 - centreX;
        // The start is taken from the exact position on every row, so the rounding of du and dv
        // does not carry over from one row to the next.
        const int64_t u = std::llround((uRow + X * dudx) * fixedOne);
        const int64_t v = std::llround((vRow + X * dvdx) * fixedOne);
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                                static_cast<std::ptrdiff_t>(py) * target.pitch);
        span(row + px0, px1 - px0, u, v, du, dv, source, sx, sy, sw, sh, mod);
    }
}

} // namespace platform::softwarecopy
