/*
 * Loads PNG files into RGBA byte buffers, shares them through a cache keyed by path, and reads,
 * writes and saves their pixels. Load does the decoding; LoadShared and LoadSharedAll wrap it with
 * the cache, which holds weak references, so a texture lives only as long as someone outside holds
 * it. Rows are stored top first while the pixel methods count y from the bottom, so GetPixel and
 * SetPixel flip the row. A buffer can be dropped by ReleasePixelsIfUnread while width and height
 * remain, so code that touches pixels has to check the buffer as well as the size.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <new>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include "platform/app/Browser.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// There is no lock here, so the cache must stay on one thread; LoadSharedAll's workers run Load,
// which does not touch it.
std::map<std::string, std::weak_ptr<Texture>>& Cache() {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    return cache;
}

// Brings an index into 0..n-1; n must be positive, which Resolve ensures by refusing empty
// textures first. The remainder of a negative number is negative in C++, so with n = 4 and Repeat,
// -1 gives -1 and then 3; in the clamping case it gives 0.
int Wrap(int i, int n, Texture::WrapMode mode) {
    if (mode == Texture::WrapMode::Repeat) {
        const int r = i % n;
        return r < 0 ? r + n : r;
    }
    return std::clamp(i, 0, n - 1);
}

} // namespace

Texture::Texture(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // One zero side makes both zero, so an empty texture has a single form and its buffer is empty
    // too.
    if (width == 0 || height == 0) width = height = 0;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto byte = [](float c) {
        return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    const uint8_t rgba[4] = {byte(fill.r), byte(fill.g), byte(fill.b), byte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], rgba, 4);
}

Texture::~Texture() {
    // Called while the members are still intact, since they are destroyed only after this body
    // ends.
    Renderer::ForgetTexture(this);
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    // Logs the reason and returns a null that converts to an empty shared_ptr, so a failure is a
    // single return statement.
    auto refuse = [&](const std::string& reason) {
        Log::Error("cannot load texture '" + path.string() + "': " + reason);
        return nullptr;
    };
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png") return refuse("only .png images are read");
    std::string error;
    const std::optional<std::string> bytes = DataFile::Read(path, kMaxFileBytes, error);
    if (!bytes) return refuse(error);

    // The size is in the header (IHDR, the first chunk), so the budget holds before decoding.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* head = reinterpret_cast<const unsigned char*>(bytes->data());
    // 24 bytes cover the signature (8), the chunk length (4), the chunk name (4), and the width
    // and height (4 each), so the reads at 16 and 20 below stay inside the data.
    if (bytes->size() < 24 || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return refuse("is not a PNG image");
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    // Held in 64 bits so that the product of two 32-bit sides cannot overflow and slip under the
    // pixel limit.
    const std::uint64_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w * h > kMaxPixels) {
        return refuse("its size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1 to " +
                      std::to_string(kMaxPixels) + " pixels");
    }

    // Decoded by libpng straight into the texture's own RGBA buffer (any colour type, 8 bits a
    // channel): one buffer of the picture's size, where going through an SDL surface took three
    // (the decoded rows, their RGBA conversion, the copy). Track pages are decoded side by side on
    // worker threads, and buffers freed there stay in those threads' heaps.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // When this call fails libpng has already released its own state, so only the later exits call
    // png_image_free.
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size()))
        return refuse(std::string("bad PNG: ") + image.message);
    // The limit was checked on w and h but the buffer is sized from image, so the two must agree.
    if (image.width != w || image.height != h) {
        png_image_free(&image);
        return refuse("is not a PNG image");
    }
    // Must be set before PNG_IMAGE_SIZE, which takes the bytes per pixel from it: at 4 bytes a
    // pixel, a 16x8 picture needs 512.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba;
    try {
        rgba.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return refuse("out of memory");
    }
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        return refuse("bad PNG: " + reason);
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->width = static_cast<int>(w);
    texture->height = static_cast<int>(h);
    texture->pixels = std::move(rgba);
    texture->name = path.string();
    // A picture from a file is drawn, not read, unless its loader says so.
    texture->cpuReadable = false;
    return texture;
}

namespace {
// Resolves links and dot segments so that different spellings of one path share a cache entry; if
// the file system reports an error, the path is only tidied as text.
std::string CacheKey(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal().string() : canonical.string();
}
} // namespace

// Returns one entry per path, in the same order, null where loading failed. Cached textures are
// taken first, the rest are decoded, and repeats are filled in last: for a, b, a with nothing
// cached, indices 0 and 1 are decoded and index 2 copies index 0.
std::vector<std::shared_ptr<Texture>>
Texture::LoadSharedAll(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::shared_ptr<Texture>> out(paths.size());
    std::vector<std::string> keys(paths.size());
    std::vector<std::future<std::shared_ptr<Texture>>> decoding(paths.size());
    std::vector<size_t> toDecode;
    auto& cache = Cache();
    for (size_t i = 0; i < paths.size(); ++i) {
        keys[i] = CacheKey(paths[i]);
        if (auto it = cache.find(keys[i]); it != cache.end()) out[i] = it->second.lock();
        bool earlier = false; // the same file twice is decoded once
        for (size_t j = 0; j < i && !earlier; ++j) earlier = keys[j] == keys[i];
        if (!out[i] && !earlier) {
            toDecode.push_back(i);
            // The first is decoded on this thread (its heap is warm from earlier loads); the
            // others side by side with it.
            // Without threads (the browser build) every one is decoded on this thread.
            if (toDecode.size() > 1 && Browser::kHasThreads)
                decoding[i] = std::async(std::launch::async, [p = paths[i]] { return Load(p); });
        }
    }
    for (size_t n = 0; n < toDecode.size(); ++n) {
        const size_t i = toDecode[n];
        // An index without a future is decoded here. The first in the list is one of these, so
        // this thread works while the others decode, and get() then waits for each of them.
        out[i] = decoding[i].valid() ? decoding[i].get() : Load(paths[i]);
        if (out[i]) cache[keys[i]] = out[i];
    }
    // Repeats take what the first of them got; failures are not remembered, as with LoadShared.
    for (size_t i = 0; i < paths.size(); ++i)
        if (!out[i])
            for (size_t j = 0; j < i && !out[i]; ++j)
                if (keys[j] == keys[i]) out[i] = out[j];
    // Runs after out holds its strong references, so the entries just added survive.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    return out;
}

std::shared_ptr<Texture> Texture::LoadShared(const std::filesystem::path& path) {
    const std::string key = CacheKey(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        // An entry may outlive its texture; lock() then gives null and the file is loaded again.
        if (std::shared_ptr<Texture> alive = it->second.lock()) return alive;
    }
    std::shared_ptr<Texture> texture = Load(path);
    if (texture) {
        cache[key] = texture;
    } else {
        cache.erase(key);
    }
    // Forget files nobody holds any more.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    return texture;
}

// Adds up the cached textures still alive. pixelBytes follows from the dimensions, cpuBytes from
// the buffers still held: a 512x256 texture whose pixels were released adds 524288 to the first
// and nothing to the second.
Texture::Footprint Texture::SharedFootprint() {
    Footprint sum;
    for (const auto& [key, held] : Cache()) {
        const std::shared_ptr<Texture> texture = held.lock();
        if (!texture) continue;
        ++sum.files;
        const std::size_t bytes =
            static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
        sum.pixelBytes += bytes;
        if (texture->cpuReadable) sum.readBytes += bytes;
        sum.cpuBytes += texture->pixels.size();
    }
    return sum;
}

void Texture::ReleasePixelsIfUnread() const {
    if (cpuReadable || pixels.empty()) return;
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
    // Afterwards GetPixel gives Color::Clear(), SetPixel does nothing and SavePng refuses.
    std::vector<uint8_t>().swap(pixels);
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
    // The signs are tested first because a negative side would turn into a huge size_t in the
    // product. Rows must be tightly packed, top row first.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::Error("texture from pixels: " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(w) + "x" + std::to_string(h) + " RGBA image");
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->width = w;
    texture->height = h;
    texture->pixels = std::move(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string textureName) {
    if (!surface) return nullptr;
    // A surface already in our byte order is copied as it is (a decoded RGBA PNG): no conversion.
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGBA32;
    // rgba is either the caller's surface or a converted one made here; only the converted one is
    // freed below, so the caller keeps ownership of its own.
    SDL_Surface* rgba = direct ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error("cannot convert texture '" + textureName + "' to RGBA: " + SDL_GetError());
        return nullptr;
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        Log::Error("texture '" + textureName + "' has no pixels (" + std::to_string(rgba->w) + "x" +
                   std::to_string(rgba->h) + ")");
        if (!direct) SDL_FreeSurface(rgba);
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->name = std::move(textureName);
    texture->width = rgba->w;
    texture->height = rgba->h;
    // Appended row by row into reserved room: no pass that zeroes the buffer first.
    texture->pixels.reserve(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are found by pitch, which may include padding after the pixels; only rowBytes are
        // copied, so the texture's rows stay tightly packed.
        const uint8_t* line = src + static_cast<size_t>(row) * static_cast<size_t>(rgba->pitch);
        texture->pixels.insert(texture->pixels.end(), line, line + rowBytes);
    }
    if (locked) SDL_UnlockSurface(rgba);
    if (!direct) SDL_FreeSurface(rgba);
    if (texture->width == 0 || texture->height == 0) texture->width = texture->height = 0;
    return texture;
}

// Changes x and y in place to a stored pixel according to wrapMode; false means there is nothing
// to read.
bool Texture::Resolve(int& x, int& y) const {
    if (Empty() || pixels.empty()) return false;
    x = Wrap(x, width, wrapMode);
    y = Wrap(y, height, wrapMode);
    return true;
}

Color Texture::GetPixel(int x, int y) const {
    if (!Resolve(x, y)) return Color::Clear();
    // y counts from the bottom, so in a texture 4 high y = 0 is stored row 3.
    const size_t row = static_cast<size_t>(height - 1 - y);
    const uint8_t* p = &pixels[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (Empty() || !std::isfinite(u) || !std::isfinite(v)) return Color::Clear();
    // Pixel centres lie at half positions, hence the shift: with width 4, u = 0.5 gives 1.5, an
    // even mix of columns 1 and 2. At u = 0 it gives -0.5, so column -1 is read, which Wrap turns
    // into the last column under Repeat and column 0 when clamping.
    const float fx = u * static_cast<float>(width) - 0.5f;
    const float fy = v * static_cast<float>(height) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

Color Texture::Sample(float u, float v) const {
    if (filterMode == FilterMode::Bilinear) return GetPixelBilinear(u, v);
    if (Empty() || !std::isfinite(u) || !std::isfinite(v)) return Color::Clear();
    // u = 1 lands on x = width, one past the end; GetPixel wraps it to column 0 or clamps it to
    // the last.
    return GetPixel(static_cast<int>(std::floor(u * static_cast<float>(width))),
                    static_cast<int>(std::floor(v * static_cast<float>(height))));
}

void Texture::SetPixel(int x, int y, Color c) {
    // Unlike GetPixel, coordinates outside the texture are ignored instead of wrapped, so a stray
    // write cannot land on the opposite edge.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    const size_t row = static_cast<size_t>(height - 1 - y);
    uint8_t* p = &pixels[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    const auto byte = [](float f) {
        // Clamped before rounding so the result fits a byte: 0.5 becomes 127.5 and is stored as
        // 128, and 1.7 is stored as 255.
        return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
    // Moves on only when a pixel was written; ignored calls leave it as it was.
    ++revision;
}

bool Texture::SavePng(const std::filesystem::path& path) const {
    if (Empty() || pixels.empty()) {
        Log::Error("cannot save empty texture '" + name + "' to '" + path.string() + "'");
        return false;
    }
    // The surface borrows the texture's buffer without copying it, so pixels must stay put until
    // the surface is freed; freeing it leaves the buffer alone. The const_cast is needed because
    // SDL takes a non-const pointer, though saving only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width,
                                                              height, 32, Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("cannot save texture '" + path.string() + "': " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok) Log::Error("cannot save texture '" + path.string() + "': " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace platform
