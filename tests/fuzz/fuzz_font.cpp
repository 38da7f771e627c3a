// Fonts (.ttf): rasterised into a glyph atlas on a software renderer, as the UI does.
#include <SDL.h>

#include "FuzzSupport.h"
#include "platform/render/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    static SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const auto file = fuzz::WriteScratch("font.ttf", fuzz::Text(data, size));
    platform::FontAtlas atlas(renderer, file, 24, size % 2 == 1, SDL_PIXELFORMAT_ABGR8888,
                              SDL_TEXTUREACCESS_STATIC);
    if (atlas.Valid()) (void)atlas.Measure("Tether Rally 00:01:98");
    return 0;
}
