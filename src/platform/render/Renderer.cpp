#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
Renderer* current = nullptr;

// Every live renderer, so a dying texture can reach the copies uploaded from it.
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> live;
    return live;
}

// How far past the target's edges geometry may reach before it is cut: enough that no cut edge shows.
constexpr float kClipMargin = 16.0f;
// Pixel area of a triangle's bounds times its largest texel coordinate, above which SDL's software
// rasteriser was seen to crash near 5e8 (and to sample wrong texels before that); kept well below.
constexpr double kSoftwareRasterBudget = 6.7e7;
constexpr int kMaxSplitDepth = 14;

SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
             mixByte(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Cuts a convex polygon by one edge of the target (Sutherland-Hodgman). Texture coordinates and
// colours are affine across a triangle, so mixing them along the cut edge is exact.
template <typename Inside, typename Cross>
int ClipPolygon(const SDL_Vertex* in, int n, SDL_Vertex* out, Inside inside, Cross cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = Mix(a, b, cross(a, b));
    }
    return m;
}

// Marks an uploaded texture whose every texel is opaque (SDL_SetTextureUserData).
char kOpaqueMark = 0;

// The largest conversion buffer kept between uploads: a texture changed during play (a glyph
// atlas, a small picture) converts without the heap; a ground tile's buffer is given back.
constexpr size_t kKeptConversionBytes = 1u << 20;

// Frames at most skipped in a row: a lost picture that no event told of comes back within a second.
constexpr int kMaxSkippedFrames = 60;

uint32_t PackColor(SDL_Color c) {
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
           static_cast<uint32_t>(c.a) << 24;
}
SDL_Color UnpackColor(uint32_t v) {
    return {static_cast<Uint8>(v), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v >> 16),
            static_cast<Uint8>(v >> 24)};
}

// A fast 64-bit hash of a frame's bytes (whole words; the structs hashed have no padding).
uint64_t HashWords(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
} // namespace

Renderer::Renderer(SDL_Renderer* sdlRenderer, int w, int h) : Renderer(sdlRenderer, w, h, nullptr) {}

Renderer::Renderer(SDL_Renderer* sdlRenderer, int w, int h, SDL_Surface* ownTarget)
    : renderer(sdlRenderer), surface(ownTarget), width(w), height(h) {
    current = this;
    LiveRenderers().push_back(this);
    vertices.reserve(8192);
    commands.reserve(2048);
    drawables.reserve(1024);
    cameras.reserve(8);
    copyScratch.Reserve(w);
    if (renderer) {
        SDL_RendererInfo info{};
        softwareRaster =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // In software a texture in the target's own format copies without a conversion per frame
        // (and scales with filtering, which SDL's software copy only does between equal formats).
        textureFormat = SDL_PIXELFORMAT_ABGR8888;
        if (softwareRaster) {
            if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
                // The window's layout with an alpha channel (textures need theirs).
                const Uint32 f = SDL_GetWindowPixelFormat(window);
                if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888)
                    textureFormat = SDL_PIXELFORMAT_ARGB8888;
                if (f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ABGR8888)
                    textureFormat = SDL_PIXELFORMAT_ABGR8888;
            }
            if (surface) textureFormat = surface->format->format;
            textureAccess = SDL_TEXTUREACCESS_STREAMING;
        }
        int bpp = 0;
        Uint32 alphaMask = 0;
        SDL_PixelFormatEnumToMasks(textureFormat, &bpp, &textureMasks[0], &textureMasks[1], &textureMasks[2],
                                   &alphaMask);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // A soft round dot for particles.
        const int n = 32;
        std::vector<uint32_t> px(static_cast<size_t>(n * n));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                px[static_cast<size_t>(y * n + x)] = static_cast<uint32_t>(a * a * 255) << 24 | 0x00FFFFFFu;
            }
        if (softwareRaster) {
            whiteTexel =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
            if (!whiteTexel) {
                Log::Error(std::string("renderer: cannot make the white texel: ") + SDL_GetError());
            } else {
                const uint32_t white = 0xFFFFFFFFu;
                SDL_UpdateTexture(whiteTexel, nullptr, &white, 4);
                SDL_SetTextureBlendMode(whiteTexel, SDL_BLENDMODE_BLEND);
            }
        }
        // White with alpha on top: the same pixels in either layout the textures take.
        softDot = SDL_CreateTexture(renderer, textureFormat, textureAccess, n, n);
        if (softDot) {
            SDL_UpdateTexture(softDot, nullptr, px.data(), n * 4);
            SDL_SetTextureBlendMode(softDot, SDL_BLENDMODE_BLEND);
        }
    }
}

std::unique_ptr<Renderer> Renderer::CreateSoftware(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error(std::string("renderer: cannot make a drawing surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("renderer: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto out = std::unique_ptr<Renderer>(new Renderer(r, w, h, s));
    out->ownsRenderer = true;
    return out;
}

Renderer::~Renderer() {
    fonts.clear();
    for (auto& [key, up] : uploads)
        if (up.texture) SDL_DestroyTexture(up.texture);
    if (softDot) SDL_DestroyTexture(softDot);
    if (whiteTexel) SDL_DestroyTexture(whiteTexel);
    if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (current == this) current = nullptr;
    std::erase(LiveRenderers(), this);
}

void Renderer::ForgetTexture(const Texture* texture) {
    for (Renderer* r : LiveRenderers()) {
        const auto it = r->uploads.find(texture);
        if (it == r->uploads.end()) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        r->uploads.erase(it);
    }
}

Renderer* Renderer::Current() {
    return current;
}

void Renderer::SetOutputSize(int w, int h) {
    copyScratch.Reserve(w);
    width = w;
    height = h;
    invalidated = true;
}

void Renderer::AddOverlay(RenderOverlay* overlay) {
    overlays.push_back(overlay);
}

void Renderer::RemoveOverlay(RenderOverlay* overlay) {
    std::erase(overlays, overlay);
}

SDL_Texture* Renderer::Upload(const Texture& texture) {
    if (texture.Empty() || !renderer) return nullptr;
    const auto found = uploads.find(&texture);
    // A texture that gave its pixels up to another renderer cannot be uploaded again.
    if (found == uploads.end() && !texture.HasPixels()) return nullptr;
    Uploaded& up = found != uploads.end() ? found->second : uploads[&texture];
    const int filter =
        (Application::GetQualityLevel() < 2 || texture.filterMode == Texture::FilterMode::Point) ? 0 : 1;
    if (!up.texture) {
        up.texture =
            SDL_CreateTexture(renderer, textureFormat, textureAccess, texture.Width(), texture.Height());
        if (!up.texture) return nullptr;
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        up.revision = texture.Revision() + 1; // force the first upload
    }
    if (up.revision != texture.Revision() && texture.HasPixels()) {
        if (textureFormat == SDL_PIXELFORMAT_ABGR8888) {
            SDL_UpdateTexture(up.texture, nullptr, texture.Pixels(), texture.Pitch());
        } else {
            // SDL_UpdateTexture does not convert: the pixels are converted here, once per change,
            // through a buffer kept for the next upload.
            std::vector<uint8_t>& converted = conversionBuffer;
            converted.resize(static_cast<size_t>(texture.Width()) * texture.Height() * 4);
            SDL_ConvertPixels(texture.Width(), texture.Height(), SDL_PIXELFORMAT_ABGR8888, texture.Pixels(),
                              texture.Pitch(), textureFormat, converted.data(), texture.Width() * 4);
            SDL_UpdateTexture(up.texture, nullptr, converted.data(), texture.Width() * 4);
        }
        up.revision = texture.Revision();
        // A texture without a transparent texel is copied without blending when drawn opaque.
        bool opaque = true;
        const auto* px = static_cast<const uint8_t*>(texture.Pixels());
        for (int y = 0; y < texture.Height() && opaque; ++y) {
            const uint8_t* row = px + static_cast<size_t>(y) * texture.Pitch();
            for (int x = 0; x < texture.Width(); ++x)
                if (row[x * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        SDL_SetTextureUserData(up.texture, opaque ? &kOpaqueMark : nullptr);
        contentChanged = true;
        texture.ReleasePixelsIfUnread(); // SDL holds the picture now
        // A large picture's conversion (a ground tile) is not kept for the rest of the race.
        if (conversionBuffer.capacity() > kKeptConversionBytes) std::vector<uint8_t>().swap(conversionBuffer);
    }
    if (up.filter != filter) {
        contentChanged = true;
        SDL_SetTextureScaleMode(up.texture, filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        up.filter = filter;
    }
    return up.texture;
}

void Renderer::DrawQuad(SDL_Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color) {
    SDL_Color c = ToSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {corners[i].x, corners[i].y};
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    if (TryCopy(texture, v)) return;
    if (TryTurnedCopy(texture, v)) return;
    SubmitQuad(texture, v);
}

static_assert(sizeof(Renderer::Command) == sizeof(SDL_Texture*) + 14 * sizeof(int32_t),
              "frames are hashed byte by byte: no padding");

void Renderer::Emit(const Command& command) {
    if (!recording) {
        Execute(command);
        return;
    }
    commands.push_back(command);
}

void Renderer::EmitGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* idx,
                            int indexCount) {
    const int first = static_cast<int>(vertices.size());
    if (idx)
        for (int i = 0; i < indexCount; ++i) vertices.push_back(v[idx[i]]);
    else
        vertices.insert(vertices.end(), v, v + count);
    const int added = static_cast<int>(vertices.size()) - first;
    if (!texture && whiteTexel) {
        texture = whiteTexel; // the vertex colours times white: the same plain triangles
        for (int i = first; i < first + added; ++i) vertices[static_cast<size_t>(i)].tex_coord = {0.5f, 0.5f};
    }
    if (recording && !commands.empty()) {
        Command& last = commands.back();
        // Consecutive triangles of one texture go to SDL as one call.
        if (last.kind == kGeometry && last.texture == texture && last.first + last.count == first) {
            last.count += added;
            return;
        }
    }
    Command c{};
    c.kind = kGeometry;
    c.texture = texture;
    c.first = first;
    c.count = added;
    Emit(c);
    if (!recording) vertices.clear();
}

void Renderer::SetClip(const SDL_Rect* clip) {
    Command c{};
    c.kind = kClip;
    clipSet = clip != nullptr;
    if (clip) {
        clipRect[0] = clip->x;
        clipRect[1] = clip->y;
        clipRect[2] = clip->w;
        clipRect[3] = clip->h;
        std::memcpy(c.rect, clipRect, sizeof clipRect);
        c.count = 1;
    }
    Emit(c);
}

void Renderer::Execute(const Command& c) {
    switch (c.kind) {
    case kClip: {
        const SDL_Rect r{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        SDL_RenderSetClipRect(renderer, c.count ? &r : nullptr);
        break;
    }
    case kClear: {
        const SDL_Color col = UnpackColor(c.color);
        SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
        SDL_RenderClear(renderer);
        break;
    }
    case kFill: {
        const SDL_Color col = UnpackColor(c.color);
        SDL_SetRenderDrawBlendMode(renderer, c.count ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
        const SDL_FRect r{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        SDL_RenderFillRectF(renderer, &r);
        break;
    }
    case kGeometry:
        if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, c.texture, vertices.data() + c.first, c.count, nullptr, 0);
        break;
    case kCopy: {
        if (DrawCopyHere(c)) break;
        const SDL_Color col = UnpackColor(c.color);
        SDL_SetTextureColorMod(c.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(c.texture, col.a);
        const bool opaque = col.a == 255 && SDL_GetTextureUserData(c.texture) == &kOpaqueMark;
        SDL_SetTextureBlendMode(c.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect src{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        const SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        SDL_RenderCopyF(renderer, c.texture, &src, &dst);
        break;
    }
    case kTurnedCopy: {
        if (DrawCopyHere(c)) break;
        const SDL_Color col = UnpackColor(c.color);
        SDL_SetTextureColorMod(c.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(c.texture, col.a);
        // The turned picture's corners are empty: always blended.
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect src{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
        const SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        SDL_RenderCopyExF(renderer, c.texture, &src, &dst, c.angle, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
        break;
    }
    default: break;
    }
}

bool Renderer::DrawCopyHere(const Command& c) {
    if (!softwareRaster) return false;
    const bool opaque = (c.color >> 24) == 255 && SDL_GetTextureUserData(c.texture) == &kOpaqueMark;
    const bool tinted = (c.color & 0xFFFFFFu) != 0xFFFFFFu || (c.color >> 24) != 255;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(c.texture, &scaleMode);
    const bool linear = scaleMode != SDL_ScaleModeNearest;
    SDL_Surface* target = surface;
    if (!target) {
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        target = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    // Copies are placed on the target as they are given: with a viewport or scale of SDL's own
    // (which the game does not set) they stay SDL's.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || scaleX != 1.0f || scaleY != 1.0f) return false;
    if (!target || target->format->BytesPerPixel != 4 || target->format->Rmask != textureMasks[0] ||
        target->format->Gmask != textureMasks[1] || target->format->Bmask != textureMasks[2])
        return false;
    if (c.kind == kCopy) {
        // SDL's filtered stretch of an opaque, untinted picture wholly on the target goes straight
        // into it, and is faster than ours: it stays SDL's. Everything else is drawn here: SDL
        // scales a copy reaching past the target's edge through a picture of its own, a filtered
        // one that blends or is tinted too, and maps a texture for blitting anew (one allocation)
        // whenever it is copied unscaled after a scaled copy, or the other way round.
        const bool scaled =
            static_cast<float>(c.rect[2]) != c.dst[2] || static_cast<float>(c.rect[3]) != c.dst[3];
        const bool crossesEdge = c.dst[0] < 0.0f || c.dst[1] < 0.0f ||
                                 c.dst[0] + c.dst[2] > static_cast<float>(target->w) ||
                                 c.dst[1] + c.dst[3] > static_cast<float>(target->h);
        if (scaled && !crossesEdge && linear && opaque && !tinted) return false;
    }
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(c.texture, &format, &access, &tw, &th) != 0 || format != textureFormat ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    void* texels = nullptr;
    int texelPitch = 0;
    // What SDL was asked to draw before lands first.
    SDL_RenderFlush(renderer);
    if (SDL_LockTexture(c.texture, nullptr, &texels, &texelPitch) != 0) return false;
    const bool mustLock = SDL_MUSTLOCK(target);
    if (mustLock && SDL_LockSurface(target) != 0) {
        SDL_UnlockTexture(c.texture);
        return false;
    }
    softwarecopy::Target to;
    to.pixels = static_cast<uint32_t*>(target->pixels);
    to.pitch = target->pitch;
    to.width = target->w;
    to.height = target->h;
    // Where SDL would let the copy land: its clip rectangle (whoever set it) within the target.
    to.clipW = std::min(width, target->w);
    to.clipH = std::min(height, target->h);
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        to.clipX = clip.x;
        to.clipY = clip.y;
        to.clipW = clip.w;
        to.clipH = clip.h;
    }
    softwarecopy::Source from;
    from.pixels = static_cast<const uint32_t*>(texels);
    from.pitch = texelPitch;
    from.width = tw;
    from.height = th;
    softwarecopy::Copy copy;
    copy.srcX = c.rect[0];
    copy.srcY = c.rect[1];
    copy.srcW = c.rect[2];
    copy.srcH = c.rect[3];
    copy.dstX = c.dst[0];
    copy.dstY = c.dst[1];
    copy.dstW = c.dst[2];
    copy.dstH = c.dst[3];
    if (c.kind == kTurnedCopy) {
        copy.angle = c.angle;
        copy.flipX = (c.flip & SDL_FLIP_HORIZONTAL) != 0;
        copy.flipY = (c.flip & SDL_FLIP_VERTICAL) != 0;
    }
    const SDL_Color col = UnpackColor(c.color);
    // The colour bytes in the layout's order: red is the low byte where its mask is.
    const bool redLow = textureMasks[0] == 0x000000FFu;
    copy.mod0 = redLow ? col.r : col.b;
    copy.mod1 = col.g;
    copy.mod2 = redLow ? col.b : col.r;
    copy.modAlpha = col.a;
    copy.blend = !opaque; // only the rectangle itself is drawn, so an opaque one need not blend
    copy.linear = linear;
    softwarecopy::Draw(to, from, copy, &copyScratch);
    if (mustLock) SDL_UnlockSurface(target);
    SDL_UnlockTexture(c.texture);
    return true;
}

bool Renderer::CoveredLater(size_t index) const {
    const Command& fill = commands[index];
    if (fill.kind != kFill || fill.count != 2) return false;
    // A view's background under an opaque picture that covers the whole view (the ground) would
    // be painted over at once: it is not drawn. Only copies within the same clip count.
    for (size_t i = index + 1; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (c.kind == kClip) return false;
        if (c.kind != kCopy || (c.color >> 24) != 255 || SDL_GetTextureUserData(c.texture) != &kOpaqueMark)
            continue;
        if (c.dst[0] <= fill.dst[0] && c.dst[1] <= fill.dst[1] &&
            c.dst[0] + c.dst[2] >= fill.dst[0] + fill.dst[2] &&
            c.dst[1] + c.dst[3] >= fill.dst[1] + fill.dst[3])
            return true;
    }
    return false;
}

namespace {
// The texel rectangle that texture coordinates u0 < u1, v0 < v1 span, when its edges fall on whole
// texels: a copy moves whole texels, so other rectangles go through geometry (an atlas's
// coordinates, divided and multiplied back, land within a hair of whole).
bool WholeTexels(SDL_Texture* texture, float u0, float u1, float v0, float v1, double& sx0, double& sx1,
                 double& sy0, double& sy1) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    auto whole = [](double v, double& out) {
        out = std::round(v);
        return std::abs(v - out) < 1e-3;
    };
    if (!whole(double(u0) * tw, sx0) || !whole(double(u1) * tw, sx1) || !whole(double(v0) * th, sy0) ||
        !whole(double(v1) * th, sy1))
        return false;
    return sx0 >= 0 && sy0 >= 0 && sx1 <= tw && sy1 <= th && sx1 > sx0 && sy1 > sy0;
}
} // namespace

bool Renderer::TryTurnedCopy(SDL_Texture* texture, const SDL_Vertex q[4]) {
    if (!softwareRaster || !texture) return false;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&q[i].color, &q[0].color, sizeof(SDL_Color)) != 0) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(q[i].position.x) || !std::isfinite(q[i].position.y)) return false;
    // The texture rectangle, and which corner shows each of its corners.
    float u0 = q[0].tex_coord.x, u1 = u0, v0 = q[0].tex_coord.y, v1 = v0;
    for (int i = 1; i < 4; ++i) {
        u0 = std::min(u0, q[i].tex_coord.x);
        u1 = std::max(u1, q[i].tex_coord.x);
        v0 = std::min(v0, q[i].tex_coord.y);
        v1 = std::max(v1, q[i].tex_coord.y);
    }
    int corner[4] = {-1, -1, -1, -1}; // texture's top left, top right, bottom right, bottom left
    for (int i = 0; i < 4; ++i) {
        const float u = q[i].tex_coord.x, v = q[i].tex_coord.y;
        const int k = (u == u0 && v == v0)   ? 0
                      : (u == u1 && v == v0) ? 1
                      : (u == u1 && v == v1) ? 2
                      : (u == u0 && v == v1) ? 3
                                             : -1;
        if (k < 0 || corner[k] >= 0) return false;
        corner[k] = i;
    }
    double sx0, sx1, sy0, sy1;
    if (!WholeTexels(texture, u0, u1, v0, v1, sx0, sx1, sy0, sy1)) return false;
    // On the screen: the texture's u and v axes, which must make a rectangle.
    const SDL_FPoint tl = q[corner[0]].position, tr = q[corner[1]].position, br = q[corner[2]].position,
                     bl = q[corner[3]].position;
    const double ux = double(tr.x) - tl.x, uy = double(tr.y) - tl.y, vx = double(bl.x) - tl.x,
                 vy = double(bl.y) - tl.y;
    double w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    if (!(w > 0.5) || !(h > 0.5)) return false;
    if (std::abs(ux * vx + uy * vy) > 1e-3 * w * h) return false;
    if (std::hypot(double(tl.x) + ux + vx - br.x, double(tl.y) + uy + vy - br.y) > 0.01 + 1e-4 * (w + h))
        return false;
    // SDL's rotated copy (where the target is out of reach) turns a scaled copy through pictures
    // the size of the target rectangle and its bounds: anything larger than the screen is left to
    // geometry, which is cut to the screen first.
    if (w * h > double(width) * height || std::max(w, h) > 2.0 * std::max(width, height)) return false;
    // Mirrored (u then v turn the other way on a y-down screen): flipped along the rectangle's x.
    const bool mirrored = ux * vy - uy * vx < 0;
    const double ax = mirrored ? -ux : ux, ay = mirrored ? -uy : uy;
    const double cx = (double(tl.x) + br.x) * 0.5, cy = (double(tl.y) + br.y) * 0.5;
    // SDL's software copy cuts the target rectangle to whole pixels, and one a hair short of its
    // texels' size is scaled through another picture first: sizes within a hair of whole are whole.
    auto snap = [](double v) { return std::abs(v - std::round(v)) < 0.01 ? std::round(v) : v; };
    w = snap(w);
    h = snap(h);
    Command c{};
    c.kind = kTurnedCopy;
    c.texture = texture;
    c.color = PackColor(q[0].color);
    c.rect[0] = static_cast<int>(sx0);
    c.rect[1] = static_cast<int>(sy0);
    c.rect[2] = static_cast<int>(sx1 - sx0);
    c.rect[3] = static_cast<int>(sy1 - sy0);
    c.dst[0] = static_cast<float>(cx - w * 0.5);
    c.dst[1] = static_cast<float>(cy - h * 0.5);
    c.dst[2] = static_cast<float>(w);
    c.dst[3] = static_cast<float>(h);
    c.angle = static_cast<float>(std::atan2(ay, ax) * 180.0 / 3.14159265358979323846);
    c.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    Emit(c);
    return true;
}

bool Renderer::TryCopy(SDL_Texture* texture, const SDL_Vertex q[4]) {
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    const SDL_FPoint &t0 = q[0].tex_coord, &t1 = q[1].tex_coord, &t2 = q[2].tex_coord, &t3 = q[3].tex_coord;
    // Edge 0-1 along x, 1-2 along y, on screen and in the texture alike; one colour.
    if (!(p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x)) return false;
    if (!(t0.y == t1.y && t2.y == t3.y && t0.x == t3.x && t1.x == t2.x)) return false;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&q[i].color, &q[0].color, sizeof(SDL_Color)) != 0) return false;
    float xa = p0.x, xb = p1.x, ya = p0.y, yb = p3.y;
    float ua = t0.x, ub = t1.x, va = t0.y, vb = t3.y;
    if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(ya) || !std::isfinite(yb)) return true;
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(ua, ub);
    }
    if (ya > yb) {
        std::swap(ya, yb);
        std::swap(va, vb);
    }
    if (!(xb > xa) || !(yb > ya)) return true; // no area: nothing to draw
    // Where the part that shows lies: the clip rectangle within the target.
    float cx0 = 0.0f, cy0 = 0.0f, cx1 = static_cast<float>(width), cy1 = static_cast<float>(height);
    if (clipSet) {
        cx0 = std::max(cx0, static_cast<float>(clipRect[0]));
        cy0 = std::max(cy0, static_cast<float>(clipRect[1]));
        cx1 = std::min(cx1, static_cast<float>(clipRect[0] + clipRect[2]));
        cy1 = std::min(cy1, static_cast<float>(clipRect[1] + clipRect[3]));
    }
    const float vx0 = std::max(xa, cx0), vx1 = std::min(xb, cx1), vy0 = std::max(ya, cy0),
                vy1 = std::min(yb, cy1);
    if (!(vx0 < vx1) || !(vy0 < vy1)) return true; // wholly off: dropped
    if (!texture) {
        // An untextured quad is a fill of its visible part.
        Command c{};
        c.kind = kFill;
        c.color = PackColor(q[0].color);
        c.count = q[0].color.a == 255 ? 1 : 0;
        c.dst[0] = vx0;
        c.dst[1] = vy0;
        c.dst[2] = vx1 - vx0;
        c.dst[3] = vy1 - vy0;
        Emit(c);
        return true;
    }
    if (ua > ub || va > vb) return false; // mirrored: geometry draws it
    double sx0, sx1, sy0, sy1;
    if (!WholeTexels(texture, ua, ub, va, vb, sx0, sx1, sy0, sy1)) return false;
    // Texels per pixel, then the whole texels that cover the visible part and where they land.
    const double kx = (sx1 - sx0) / (double(xb) - xa), ky = (sy1 - sy0) / (double(yb) - ya);
    const double tx0 = std::max(sx0, std::floor(sx0 + (vx0 - xa) * kx));
    const double tx1 = std::min(sx1, std::ceil(sx0 + (vx1 - xa) * kx));
    const double ty0 = std::max(sy0, std::floor(sy0 + (vy0 - ya) * ky));
    const double ty1 = std::min(sy1, std::ceil(sy0 + (vy1 - ya) * ky));
    if (!(tx1 > tx0) || !(ty1 > ty0)) return true;
    // Whole pixels for the edges, rounded the same way for neighbours, so tiles meet without a seam.
    const double dx0 = std::round(xa + (tx0 - sx0) / kx), dx1 = std::round(xa + (tx1 - sx0) / kx);
    const double dy0 = std::round(ya + (ty0 - sy0) / ky), dy1 = std::round(ya + (ty1 - sy0) / ky);
    if (!(dx1 > dx0) || !(dy1 > dy0)) return true;
    Command c{};
    c.kind = kCopy;
    c.texture = texture;
    c.color = PackColor(q[0].color);
    c.rect[0] = static_cast<int>(tx0);
    c.rect[1] = static_cast<int>(ty0);
    c.rect[2] = static_cast<int>(tx1 - tx0);
    c.rect[3] = static_cast<int>(ty1 - ty0);
    c.dst[0] = static_cast<float>(dx0);
    c.dst[1] = static_cast<float>(dy0);
    c.dst[2] = static_cast<float>(dx1 - dx0);
    c.dst[3] = static_cast<float>(dy1 - dy0);
    Emit(c);
    return true;
}

void Renderer::SubmitQuad(SDL_Texture* texture, const SDL_Vertex quad[4]) {
    const float x0 = -kClipMargin, y0 = -kClipMargin;
    const float x1 = static_cast<float>(width) + kClipMargin, y1 = static_cast<float>(height) + kClipMargin;
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    for (int i = 0; i < 4; ++i) {
        const float x = quad[i].position.x, y = quad[i].position.y;
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (maxX < x0 || minX > x1 || maxY < y0 || minY > y1) return;
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    int texW = 0, texH = 0;
    if (softwareRaster && texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    const bool inside = minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1;
    if (inside &&
        (maxX - minX) * (maxY - minY) * static_cast<float>(std::max(texW, texH)) < kSoftwareRasterBudget) {
        EmitGeometry(texture, quad, 4, idx, 6);
        return;
    }
    for (int t = 0; t < 2; ++t) {
        // A triangle cut by four edges has at most seven corners.
        SDL_Vertex a[8], b[8];
        a[0] = quad[idx[t * 3]];
        a[1] = quad[idx[t * 3 + 1]];
        a[2] = quad[idx[t * 3 + 2]];
        int n = 3;
        n = ClipPolygon(
            a, n, b, [&](const SDL_Vertex& v) { return v.position.x >= x0; },
            [&](const SDL_Vertex& p, const SDL_Vertex& q) {
                return (x0 - p.position.x) / (q.position.x - p.position.x);
            });
        n = ClipPolygon(
            b, n, a, [&](const SDL_Vertex& v) { return v.position.x <= x1; },
            [&](const SDL_Vertex& p, const SDL_Vertex& q) {
                return (x1 - p.position.x) / (q.position.x - p.position.x);
            });
        n = ClipPolygon(
            a, n, b, [&](const SDL_Vertex& v) { return v.position.y >= y0; },
            [&](const SDL_Vertex& p, const SDL_Vertex& q) {
                return (y0 - p.position.y) / (q.position.y - p.position.y);
            });
        n = ClipPolygon(
            b, n, a, [&](const SDL_Vertex& v) { return v.position.y <= y1; },
            [&](const SDL_Vertex& p, const SDL_Vertex& q) {
                return (y1 - p.position.y) / (q.position.y - p.position.y);
            });
        for (int i = 1; i + 1 < n; ++i) SubmitTriangle(texture, texW, texH, a[0], a[i], a[i + 1], 0);
    }
}

void Renderer::SubmitTriangle(SDL_Texture* texture, int texW, int texH, const SDL_Vertex& a,
                              const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    float minX = a.position.x, maxX = minX, minY = a.position.y, maxY = minY;
    double texels = 0.0;
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& p = *v[i];
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
        // The rasteriser's sums grow with the texel coordinates themselves, not with their spread.
        texels = std::max({texels, std::abs(static_cast<double>(p.tex_coord.x)) * texW,
                           std::abs(static_cast<double>(p.tex_coord.y)) * texH});
    }
    const double cost =
        static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY) * std::max(texels, 1.0);
    if (!softwareRaster || texW == 0 || depth >= kMaxSplitDepth || cost < kSoftwareRasterBudget) {
        const SDL_Vertex tri[3] = {a, b, c};
        EmitGeometry(texture, tri, 3, nullptr, 0);
        return;
    }
    // Halve the longest edge on screen.
    auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        const float dx = q.position.x - p.position.x, dy = q.position.y - p.position.y;
        return dx * dx + dy * dy;
    };
    const float ab = length(a, b), bc = length(b, c), ca = length(c, a);
    if (ab >= bc && ab >= ca) {
        const SDL_Vertex m = Mix(a, b, 0.5f);
        SubmitTriangle(texture, texW, texH, a, m, c, depth + 1);
        SubmitTriangle(texture, texW, texH, m, b, c, depth + 1);
    } else if (bc >= ca) {
        const SDL_Vertex m = Mix(b, c, 0.5f);
        SubmitTriangle(texture, texW, texH, a, b, m, depth + 1);
        SubmitTriangle(texture, texW, texH, a, m, c, depth + 1);
    } else {
        const SDL_Vertex m = Mix(c, a, 0.5f);
        SubmitTriangle(texture, texW, texH, a, b, m, depth + 1);
        SubmitTriangle(texture, texW, texH, m, b, c, depth + 1);
    }
}

void Renderer::FillRect(float x, float y, float w, float h, Color color) {
    const SDL_Color col = ToSdl(color);
    Command c{};
    c.kind = kFill;
    c.color = PackColor(col);
    c.count = col.a == 255 ? 1 : 0;
    c.dst[0] = x;
    c.dst[1] = y;
    c.dst[2] = w;
    c.dst[3] = h;
    Emit(c);
}

FontAtlas* Renderer::Font(int pixelSize, FontFace face) {
    pixelSize = std::clamp(pixelSize, 6, 256);
    const int key = pixelSize * 4 + static_cast<int>(face);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second->Valid() ? it->second.get() : nullptr;
    const auto file = Paths::AssetsDir() / "fonts" / FontFileName(face);
    auto atlas = std::make_unique<FontAtlas>(renderer, file, pixelSize, face == FontFace::Bold, textureFormat,
                                             textureAccess);
    FontAtlas* raw = atlas.get();
    fonts[key] = std::move(atlas);
    return raw->Valid() ? raw : nullptr;
}

int Renderer::AtlasPixelSize(float pixelSize) {
    const int wanted = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 256);
    if (wanted <= kExactFontPixels) return wanted;
    float size = static_cast<float>(kExactFontPixels);
    while (size < pixelSize) size = std::ceil(size * kFontSizeStep);
    return std::min(static_cast<int>(size), 256);
}

FontAtlas* Renderer::FontForSize(float pixelSize, FontFace face, float& scale) {
    const int atlasSize = AtlasPixelSize(pixelSize);
    scale =
        atlasSize <= kExactFontPixels ? 1.0f : std::min(pixelSize, 256.0f) / static_cast<float>(atlasSize);
    return Font(atlasSize, face);
}

float Renderer::MeasureText(std::string_view text, float pixelSize, FontFace face) {
    float scale = 1.0f;
    FontAtlas* font = FontForSize(pixelSize, face, scale);
    if (!font) return 0.0f;
    float w = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "<u>") == 0) {
            i += 2;
            continue;
        }
        if (text.compare(i, 4, "</u>") == 0) {
            i += 3;
            continue;
        }
        w += static_cast<float>(font->GlyphFor(text[i]).advance);
    }
    return w * scale;
}

float Renderer::DrawText(std::string_view text, float x, float y, float pixelSize, Color color,
                         FontFace face) {
    float k = 1.0f;
    FontAtlas* font = FontForSize(pixelSize, face, k);
    if (!font || !renderer) return 0.0f;
    SDL_Texture* tex = font->Texture();
    const float aw = static_cast<float>(font->AtlasWidth()), ah = static_cast<float>(font->AtlasHeight());
    float pen = x;
    bool underline = false;
    float underlineStart = x;
    const float thickness = std::max(1.0f, pixelSize / 14.0f);
    const float underlineY = y + static_cast<float>(font->Ascent()) * k + thickness * 1.5f;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "<u>") == 0) {
            underline = true;
            underlineStart = pen;
            i += 2;
            continue;
        }
        if (text.compare(i, 4, "</u>") == 0) {
            if (underline) FillRect(underlineStart, underlineY, pen - underlineStart, thickness, color);
            underline = false;
            i += 3;
            continue;
        }
        const FontAtlas::Glyph& g = font->GlyphFor(text[i]);
        if (g.w > 0) {
            const float gw = static_cast<float>(g.w) * k, gh = static_cast<float>(g.h) * k;
            Vector2 corners[4] = {{pen, y}, {pen + gw, y}, {pen + gw, y + gh}, {pen, y + gh}};
            Vector2 uvs[4] = {{g.x / aw, g.y / ah},
                              {(g.x + g.w) / aw, g.y / ah},
                              {(g.x + g.w) / aw, (g.y + g.h) / ah},
                              {g.x / aw, (g.y + g.h) / ah}};
            DrawQuad(tex, corners, uvs, color);
        }
        pen += static_cast<float>(g.advance) * k;
    }
    if (underline) FillRect(underlineStart, underlineY, pen - underlineStart, thickness, color);
    return pen - x;
}

void Renderer::Render() {
    if (!renderer) return;
    commands.clear();
    vertices.clear();
    recording = true;
    SetClip(nullptr);
    Command clear{};
    clear.kind = kClear;
    clear.color = PackColor({0, 0, 0, 255});
    Emit(clear);
    lastDrawnSprites = 0;

    World* world = World::Current();
    if (world) {
        cameras.clear();
        world->FindObjectsOfType(cameras);
        // What can be drawn is gathered once a frame; each camera picks its layers from it.
        sprites.clear();
        lines.clear();
        particles.clear();
        world->FindObjectsOfType(sprites);
        world->FindObjectsOfType(lines);
        world->FindObjectsOfType(particles);
        // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a few cameras).
        for (size_t i = 1; i < cameras.size(); ++i)
            for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
                std::swap(cameras[j], cameras[j - 1]);
        for (Camera* cam : cameras)
            if (cam->IsActiveAndEnabled()) DrawCamera(*cam);
    }
    SetClip(nullptr);
    for (RenderOverlay* o : overlays) o->DrawOverlay(*this);
    recording = false;

    // A window keeps showing the last frame: one that would draw the same again is skipped.
    uint64_t hash = HashWords(0xcbf29ce484222325ULL, commands.data(), commands.size() * sizeof(Command));
    hash = HashWords(hash, vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    hash = HashWords(hash, &width, sizeof width);
    hash = HashWords(hash, &height, sizeof height);
    const bool same = !ownsRenderer && hash == lastFrameHash && !contentChanged && !invalidated &&
                      pendingScreenshot.empty() && sameFrames < kMaxSkippedFrames;
    lastFrameHash = hash;
    contentChanged = false;
    invalidated = false;
    if (same) {
        ++sameFrames;
        ++skippedFrames;
        return;
    }
    sameFrames = 0;
    for (size_t i = 0; i < commands.size(); ++i)
        if (!CoveredLater(i)) Execute(commands[i]);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (!pendingScreenshot.empty()) {
        if (SaveScreenshot(pendingScreenshot)) Log::Info("screenshot saved: " + pendingScreenshot.string());
        pendingScreenshot.clear();
    }
    if (!ownsRenderer) SDL_RenderPresent(renderer);
}

void Renderer::DrawCamera(Camera& camera) {
    const ViewportRect& r = camera.rect;
    SDL_Rect clip{static_cast<int>(std::lround(r.x * width)),
                  static_cast<int>(std::lround((1.0f - r.y - r.height) * height)),
                  static_cast<int>(std::lround(r.width * width)),
                  static_cast<int>(std::lround(r.height * height))};
    SetClip(&clip);
    if (camera.clearBackground) {
        SDL_Color bg = ToSdl(camera.backgroundColor);
        bg.a = 255;
        Command c{};
        c.kind = kFill;
        c.color = PackColor(bg);
        c.count = 2; // opaque (no blending), and skipped where an opaque copy covers it
        c.dst[0] = static_cast<float>(clip.x);
        c.dst[1] = static_cast<float>(clip.y);
        c.dst[2] = static_cast<float>(clip.w);
        c.dst[3] = static_cast<float>(clip.h);
        Emit(c);
    }
    drawables.clear();
    uint32_t seq = 0;
    // One pass over the world's components, in creation order, keeps ties stable.
    auto consider = [&](Component* c, int order, int kind) {
        if (!camera.ShowsLayer(c->gameObject()->layer)) return;
        drawables.push_back({order, seq++, kind, c});
    };
    for (SpriteRenderer* s : sprites)
        if (s->IsVisible()) consider(s, s->sortingOrder, 0);
    for (LineRenderer* l : lines)
        if (l->IsActiveAndEnabled() && l->PositionCount() > 0) consider(l, l->sortingOrder, 1);
    for (ParticleSystem* p : particles)
        if (p->IsActiveAndEnabled() && p->HasParticles()) consider(p, p->sortingOrder, 2);
    std::sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const Drawable& d : drawables) {
        if (d.kind == 0)
            DrawSprite(camera, d.component);
        else if (d.kind == 1)
            DrawLine(camera, d.component);
        else
            DrawParticles(camera, d.component);
    }
}

void Renderer::DrawSprite(Camera& camera, Component* c) {
    auto* sr = static_cast<SpriteRenderer*>(c);
    const Sprite& sprite = *sr->sprite;
    if (!sprite.texture) return;
    SDL_Texture* tex = Upload(*sprite.texture);
    if (!tex) return;
    Transform* t = sr->transform();
    const Vector3 pos = t->Position();
    const Vector3 scale = t->LossyScale();
    const float angle = t->Rotation().ZAngle() * Quaternion::kDegToRad;
    const float cs = std::cos(angle), sn = std::sin(angle);
    Vector2 mn = sprite.LocalMin(), mx = sprite.LocalMax();
    // A flip mirrors the extents about the pivot; the texture coordinates below swap with it.
    if (sr->flipX) {
        const float left = -mx.x;
        mx.x = -mn.x;
        mn.x = left;
    }
    if (sr->flipY) {
        const float bottom = -mx.y;
        mx.y = -mn.y;
        mn.y = bottom;
    }
    const Vector2 local[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i].x * scale.x, ly = local[i].y * scale.y;
        const Vector2 w{pos.x + lx * cs - ly * sn, pos.y + lx * sn + ly * cs};
        corners[i] = camera.WorldToScreen(w, width, height);
    }
    const float tw = static_cast<float>(sprite.texture->Width()),
                th = static_cast<float>(sprite.texture->Height());
    const Sprite::Rect& tr = sprite.textureRect;
    const float u0 = tr.x / tw, u1 = (tr.x + tr.width) / tw;
    const float vBottom = 1.0f - tr.y / th, vTop = 1.0f - (tr.y + tr.height) / th;
    // Flipping swapped the corners' positions, the texture stays with the original corner order.
    const Vector2 uvs[4] = {{sr->flipX ? u1 : u0, sr->flipY ? vTop : vBottom},
                            {sr->flipX ? u0 : u1, sr->flipY ? vTop : vBottom},
                            {sr->flipX ? u0 : u1, sr->flipY ? vBottom : vTop},
                            {sr->flipX ? u1 : u0, sr->flipY ? vBottom : vTop}};
    DrawQuad(tex, corners, uvs, sr->color);
    ++lastDrawnSprites;
}

void Renderer::DrawLine(Camera& camera, Component* c) {
    auto* lr = static_cast<LineRenderer*>(c);
    auto pts = lr->Positions();
    const size_t n = pts.size();
    if (n < 2) return;
    Transform* t = lr->transform();
    auto worldPoint = [&](size_t i) {
        Vector3 p = lr->useWorldSpace ? pts[i] : t->TransformPoint(pts[i]);
        return Vector2{p.x, p.y};
    };
    const float ppu = camera.PixelsPerUnit(height);
    const size_t segments = lr->loop ? n : n - 1;
    // pass 0 the rim, 1 the line, 2 the highlight; a pass whose colour is clear is left out.
    const bool rim = lr->outlineColor.a > 0.0f && lr->outlineWidth > 0.0f;
    const bool shine = lr->highlightColor.a > 0.0f;
    for (int pass = rim ? 0 : 1; pass < (shine ? 3 : 2); ++pass) {
        for (size_t i = 0; i < segments; ++i) {
            const Vector2 a = worldPoint(i), b = worldPoint((i + 1) % n);
            const float ta = static_cast<float>(i) / static_cast<float>(segments);
            const float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
            Vector2 dir = (b - a).Normalized();
            if (dir.SqrMagnitude() == 0.0f) continue;
            const Vector2 normal{-dir.y, dir.x};
            float wa = lr->WidthAt(ta) * 0.5f, wb = lr->WidthAt(tb) * 0.5f;
            Vector2 sa = camera.WorldToScreen(a, width, height), sb = camera.WorldToScreen(b, width, height);
            // Screen normal (y flips).
            Vector2 sn{normal.x * ppu, -normal.y * ppu};
            SDL_Color ca = ToSdl(lr->ColorAt(ta)), cb = ToSdl(lr->ColorAt(tb));
            if (pass == 0) {
                wa += lr->outlineWidth;
                wb += lr->outlineWidth;
                // The rim runs on past each point by its own width, closing the notches at bends.
                const Vector2 reach{dir.x * ppu * lr->outlineWidth, -dir.y * ppu * lr->outlineWidth};
                sa = sa - reach;
                sb = sb + reach;
                ca = cb = ToSdl(lr->outlineColor);
            } else if (pass == 2) {
                if (sn.x + sn.y > 0.0f) sn = Vector2{-sn.x, -sn.y}; // towards the top left
                const Vector2 shift{sn.x * wa * 0.35f, sn.y * wa * 0.35f};
                sa = sa + shift;
                sb = sb + shift;
                wa *= 0.3f;
                wb *= 0.3f;
                ca = cb = ToSdl(lr->highlightColor);
            }
            SDL_Vertex v[4] = {{{sa.x + sn.x * wa, sa.y + sn.y * wa}, ca, {0, 0}},
                               {{sb.x + sn.x * wb, sb.y + sn.y * wb}, cb, {0, 0}},
                               {{sb.x - sn.x * wb, sb.y - sn.y * wb}, cb, {0, 0}},
                               {{sa.x - sn.x * wa, sa.y - sn.y * wa}, ca, {0, 0}}};
            SubmitQuad(nullptr, v);
        }
    }
}

void Renderer::DrawParticles(Camera& camera, Component* c) {
    auto* ps = static_cast<ParticleSystem*>(c);
    const float ppu = camera.PixelsPerUnit(height);
    const int quality = Application::GetQualityLevel();
    SDL_Texture* tex = quality >= 2 ? softDot : nullptr;
    Transform* t = ps->transform();
    int index = 0;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
        if (quality < 1 && (index++ & 1)) continue;
        Vector3 wp = ps->simulateInWorldSpace ? p.position : t->TransformPoint(p.position);
        Vector2 s = camera.WorldToScreen({wp.x, wp.y}, width, height);
        const float h = p.size * ppu * 0.5f;
        const Vector2 corners[4] = {
            {s.x - h, s.y - h}, {s.x + h, s.y - h}, {s.x + h, s.y + h}, {s.x - h, s.y + h}};
        static const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        DrawQuad(tex, corners, uvs, p.color);
    }
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    if (!renderer) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) Log::Error(file.string() + ": cannot save the screenshot: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

Color Renderer::ReadPixel(int x, int y) {
    if (!renderer || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return Color::FromBytes(px[0], px[1], px[2], px[3]);
}

} // namespace platform
