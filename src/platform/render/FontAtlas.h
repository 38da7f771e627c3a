// FontAtlas: the printable ASCII glyphs of one font at one pixel size, rasterised once by SDL_ttf
// into one texture, so that drawing text every frame (the race clock) allocates nothing. Other
// characters draw as '?'.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class FontAtlas {
public:
    // A font file is read only up to this size (DejaVu Sans is under 1 MB). A glyph or line may be at
    // most kMaxGlyphScale times the pixel size: a damaged font claiming larger ones is refused, so it
    // cannot ask for gigabytes of glyph surfaces.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr int kMaxGlyphScale = 4;

    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // in the atlas
        int minX = 0, maxY = 0;         // bearing from the pen position and the baseline
        int advance = 0;
    };

    // The atlas is uploaded in textureFormat (an SDL_PixelFormatEnum) with textureAccess (an
    // SDL_TextureAccess): the renderer's own layout, and streaming in software, where the renderer
    // reads the texels to draw scaled text itself.
    FontAtlas(SDL_Renderer* renderer, const std::filesystem::path& fontFile, int pixelSize, bool bold,
              uint32_t textureFormat, int textureAccess);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Valid() const { return texture != nullptr; }
    int PixelSize() const { return size; }
    int LineHeight() const { return lineHeight; }
    int Ascent() const { return ascent; }
    SDL_Texture* Texture() const { return texture; }
    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return atlasHeight; }
    const Glyph& GlyphFor(char c) const;
    // Width in pixels of a run of text (markup already removed).
    int Measure(std::string_view text) const;

private:
    static constexpr int kFirst = 32;
    static constexpr int kLast = 126;
    std::array<Glyph, kLast - kFirst + 1> glyphs{};
    SDL_Texture* texture = nullptr;
    int size = 0;
    int lineHeight = 0;
    int ascent = 0;
    int atlasWidth = 0;
    int atlasHeight = 0;
};

} // namespace platform
