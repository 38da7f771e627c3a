// SoftwareCopy: draws a rectangle of a texture, scaled, turned about its centre and mirrored,
// straight into the pixels of a 32-bit picture (the software renderer's target), with the colour
// and alpha modulation and the blending SDL's software copy applies. SDL's own software copy makes
// temporary pictures on the heap for a turned or mirrored copy, for a scaled one reaching past the
// target's edge and for a filtered one that blends or is tinted while it scales; this draws the
// same in one pass over the target rectangle's clipped bounds, allocating nothing.
//
// The source and the target share one layout: 32 bits a pixel, alpha (the source's) in the top
// byte, the same byte for red, green and blue in both (the renderer uploads textures in the
// target's own layout). What the copy does, as SDL_RenderCopyExF does it: the target rectangle is
// turned by `angle` degrees clockwise on a y-down screen about its centre, the texture mirrored
// within it first; a target pixel is drawn when its centre falls inside the turned rectangle, from
// the texel under that centre (nearest) or the four around it (linear, clamped to the source
// rectangle so its edges do not fade).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::softwarecopy {

struct Target {
    uint32_t* pixels = nullptr;
    int pitch = 0; // bytes a row
    int width = 0;
    int height = 0;
    // Where drawing may land (already within the picture, or it is cut to it).
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct Source {
    const uint32_t* pixels = nullptr;
    int pitch = 0; // bytes a row
    int width = 0;
    int height = 0;
};

struct Copy {
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;   // the texel rectangle (cut to the source)
    float dstX = 0, dstY = 0, dstW = 0, dstH = 0; // the target rectangle before it is turned
    double angle = 0.0;                           // degrees, clockwise on the screen
    bool flipX = false, flipY = false;
    // Multipliers for the three colour bytes (bits 0-7, 8-15, 16-23 of the layout) and alpha.
    uint8_t mod0 = 255, mod1 = 255, mod2 = 255, modAlpha = 255;
    bool blend = true; // false: the (modulated) texel replaces the target pixel
    bool linear = false;
};

// What an unturned scaled copy works in: the texels each target column reads, and two source rows
// already scaled across. Kept by the caller and reused; Reserve for the widest clip up front, and
// a copy never grows them again.
struct Scratch {
    std::vector<int32_t> left, right; // texel columns either side of each target column
    std::vector<uint32_t> weight;     // right's share, 0..256
    std::vector<uint32_t> rows[2];    // source rows scaled across
    int rowOf[2] = {-1, -1};          // which source row each holds
    void Reserve(int width);
};

// Draws one copy; a copy with no area, off the clip rectangle or not finite draws nothing. With
// scratch, an unturned scaled copy is drawn row by row from source rows scaled once each (a
// magnified picture reuses each for several rows); without, or when scratch is too small, pixel
// by pixel like a turned one.
void Draw(const Target& target, const Source& source, const Copy& copy, Scratch* scratch = nullptr);

} // namespace platform::softwarecopy
