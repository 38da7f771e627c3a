/*
 * Rasterises a fixed range of characters into one surface, uploads it as a texture and then
 * answers glyph and width lookups from a table. All the work happens in the constructor, which
 * logs a failure and returns instead of throwing, so callers have to check Valid() before using
 * the texture. Glyphs are rendered and placed first and copied second, because the atlas height is
 * known only after the last one is placed.
 */
#include "platform/render/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace platform {

FontAtlas::FontAtlas(SDL_Renderer* renderer, const std::filesystem::path& fontFile, int pixelSize, bool bold,
                     uint32_t textureFormat, int textureAccess)
    : size(pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
        return;
    }
    std::string error;
    // Kept alive while the font is open: SDL_ttf reads from it.
    const std::optional<std::string> bytes = DataFile::Read(fontFile, kMaxFileBytes, error);
    if (!bytes) {
        Log::Error(fontFile.string() + ": cannot open font: " + error);
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 hands rw over to SDL_ttf, which closes it with the font and also when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::Error(fontFile.string() + ": cannot open font: " + TTF_GetError());
        return;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    lineHeight = TTF_FontHeight(font);
    ascent = TTF_FontAscent(font);
    // At size 20 the limit is 20 * 4 + 8 = 88 pixels; the constant leaves small sizes some slack.
    const int maxExtent = pixelSize * kMaxGlyphScale + 8;
    if (lineHeight <= 0 || lineHeight > maxExtent || ascent < 0 || ascent > maxExtent) {
        Log::Error(fontFile.string() + ": damaged font: a line of " + std::to_string(lineHeight) +
                   " pixels at size " + std::to_string(pixelSize));
        TTF_CloseFont(font);
        return;
    }
    // Shelf packing into a fixed-width atlas.
    const int width = std::max(256, pixelSize * 16);
    // A null slot means there is nothing to copy, as for the space and for glyphs left out or not
    // rendered.
    SDL_Surface* glyphSurfaces[kLast - kFirst + 1] = {};
    int penX = 1, penY = 1, rowH = 0;
    for (int c = kFirst; c <= kLast; ++c) {
        Glyph& g = glyphs[static_cast<size_t>(c - kFirst)];
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
        // A glyph whose box or advance is out of all proportion comes from a damaged font: it is left
        // out (drawn as nothing) instead of being rendered into a huge surface.
        const bool sane = maxx - minx <= maxExtent && maxy - miny <= maxExtent && advance >= 0 &&
                          advance <= maxExtent && minx > -maxExtent && maxx < 2 * maxExtent;
        // The table entry stays all zero, so the character has no width and the pen does not move
        // for it.
        if (!sane) continue;
        // Set before rendering, so the space, which has no surface, still moves the pen.
        g.advance = advance;
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = c == ' ' ? nullptr : TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), white);
        glyphSurfaces[c - kFirst] = s;
        if (!s) continue;
        // One pixel is kept free around each glyph so neighbours do not bleed in when scaled. In a
        // 256-wide atlas, a 16-wide glyph at penX 240 needs 257 and opens a new row below the
        // tallest glyph of the current one.
        if (penX + s->w + 1 > width) {
            penX = 1;
            penY += rowH + 1;
            rowH = 0;
        }
        g.x = penX;
        g.y = penY;
        g.w = s->w;
        g.h = s->h;
        // Rendered glyph surfaces span the whole line height with the baseline at the ascent.
        g.minX = 0;
        g.maxY = ascent;
        penX += s->w + 1;
        rowH = std::max(rowH, s->h);
    }
    const int height = penY + rowH + 1;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (atlas) {
        // Transparent white rather than transparent black, so filtered glyph edges do not pick up
        // a dark fringe.
        SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 255, 255, 255, 0));
        for (int c = kFirst; c <= kLast; ++c) {
            SDL_Surface* s = glyphSurfaces[c - kFirst];
            if (!s) continue;
            const Glyph& g = glyphs[static_cast<size_t>(c - kFirst)];
            // Copies colour and alpha as they are instead of blending them into the atlas.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{g.x, g.y, g.w, g.h};
            SDL_BlitSurface(s, nullptr, atlas, &dst);
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(atlas, textureFormat, 0);
        texture =
            converted ? SDL_CreateTexture(renderer, textureFormat, textureAccess, width, height) : nullptr;
        if (texture) {
            // The surface's own pitch is passed because its rows may be padded.
            SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        } else {
            Log::Error(fontFile.string() + ": cannot upload the glyph atlas: " + SDL_GetError());
        }
        // SDL_FreeSurface accepts null, so a failed conversion can pass through here too.
        SDL_FreeSurface(converted);
        atlasWidth = width;
        atlasHeight = height;
        SDL_FreeSurface(atlas);
    }
    // The glyph surfaces are freed whether or not the atlas could be created.
    for (SDL_Surface* s : glyphSurfaces)
        if (s) SDL_FreeSurface(s);
    TTF_CloseFont(font);
}

// SDL destroys a renderer's textures along with it, so this object has to go before the renderer
// does.
FontAtlas::~FontAtlas() {
    if (texture) SDL_DestroyTexture(texture);
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char c) const {
    // char may be signed, and the cast keeps bytes above 127 from turning negative. Each byte is
    // looked up by itself, so a two-byte UTF-8 character counts as two '?'.
    int i = static_cast<unsigned char>(c);
    if (i < kFirst || i > kLast) i = '?';
    return glyphs[static_cast<size_t>(i - kFirst)];
}

// Sums the advances only: there is no kerning, and a line break counts as '?'.
int FontAtlas::Measure(std::string_view text) const {
    int w = 0;
    for (char c : text) w += GlyphFor(c).advance;
    return w;
}

} // namespace platform
