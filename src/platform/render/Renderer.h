// Renderer: draws the world through every camera, in depth order, into the camera's part of the
// screen (sprites, lines and particles of the layers in its culling mask, sorted by their order),
// then the overlays (the UI) over the whole screen. It draws through an SDL renderer: the window's,
// or headless a software renderer on a surface, so screenshots come from the same code.
// What the graphics quality level changes: below 2, textures are sampled without filtering and
// particles draw as plain squares; below 1, at most half of each particle system's particles draw.
//
// A frame is recorded first and sent to SDL at its end. A frame that would draw exactly what the
// last one drew (same commands, same vertices, no texture changed) is neither drawn nor presented
// again in a window: an idle menu then costs next to nothing. Window events that lose the picture
// (exposed, resized) call Invalidate; at least one frame a second is drawn regardless.
// Quads whose edges and texture axes are aligned with the screen are sent as cropped, scaled
// copies of just the texels that show (SDL's software rasteriser samples triangles texel by texel
// and unfiltered; its scaled copy filters as the quality level asks and is several times faster);
// rotated or mirrored quads go through geometry, except in software, where a turned textured
// rectangle is a turned copy (half the cost of its two triangles). Opaque fills are drawn without
// blending, and a view's background is not drawn where an opaque picture covers the whole view. Outside a
// frame (tests, tools) every call draws at once.
// In software, where the target's pixels can be reached (headless, or a window's surface) and share
// the textures' layout, copies are drawn into the target here (SoftwareCopy) rather than by SDL,
// whose software copy allocates temporary pictures for turned, mirrored, past-the-edge and
// filtered blended scaled copies: a drawn frame then allocates nothing. Only a filtered, scaled
// copy of an opaque, untinted picture wholly on the target stays SDL's (its stretch is faster).
// Textures are made streaming in software so their texels can be read (locking one there hands
// out its pixels).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/FontFace.h"
#include "platform/render/SoftwareCopy.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace platform {

class Camera;
class Component;
class FontAtlas;
class Texture;
class Renderer;

// Something drawn over the cameras (the UI). Overlays draw in the order they were added.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(Renderer& renderer) = 0;
};

class Renderer : public EngineSystem {
public:
    // Draws through a renderer that someone else owns (the window).
    Renderer(SDL_Renderer* sdlRenderer, int width, int height);
    // Headless: a software renderer on its own surface.
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
    ~Renderer() override;

    static Renderer* Current();

    void Render() override;
    void SetOutputSize(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }
    SDL_Renderer* Sdl() const { return renderer; }

    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    // Reads back what was drawn last (the whole screen) and writes a PNG; false, logged, on failure.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Saved at the end of the next drawn frame, before it is shown.
    void RequestScreenshot(const std::filesystem::path& file) { pendingScreenshot = file; }
    // The colour of one pixel of the last frame (tests).
    Color ReadPixel(int x, int y);

    // Drawing helpers for the world pass and the overlays (screen pixels, y down).
    SDL_Texture* Upload(const Texture& texture);
    // Called by a texture as it dies: every renderer gives back the copy it uploaded, so a texture
    // born later at the same address is uploaded afresh and the copies do not pile up.
    static void ForgetTexture(const Texture* texture);
    // Textures uploaded and not yet forgotten (tests watch it stay flat).
    std::size_t UploadedTextureCount() const { return uploads.size(); }
    void DrawQuad(SDL_Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color);
    void FillRect(float x, float y, float w, float h, Color color);
    // Text at a baseline-free top-left position; "<u>" spans are underlined. Returns its width.
    float DrawText(std::string_view text, float x, float y, float pixelSize, Color color,
                   FontFace face = FontFace::Regular);
    float MeasureText(std::string_view text, float pixelSize, FontFace face = FontFace::Regular);
    FontAtlas* Font(int pixelSize, FontFace face);
    // Text up to kExactFontPixels is rasterised at its own whole pixel size. Larger text is drawn
    // from the atlas of the next size on a ladder of steps of kFontSizeStep, scaled down (by at
    // most 1 / kFontSizeStep): a swelling rank or lap text passes through a handful of atlases, not
    // one per pixel size (each a texture of megabytes, made mid-race).
    static constexpr int kExactFontPixels = 40;
    static constexpr float kFontSizeStep = 1.125f;
    static int AtlasPixelSize(float pixelSize);
    // The atlas that draws text of this pixel size, and the factor its metrics are drawn at.
    FontAtlas* FontForSize(float pixelSize, FontFace face, float& scale);

    // The next frame is drawn and shown even if it matches the last one.
    void Invalidate() { invalidated = true; }
    // Frames that matched the one before and were not drawn again (see above).
    int64_t SkippedFrames() const { return skippedFrames; }

    int lastDrawnSprites = 0;

    // One recorded drawing call. Laid out without padding: frames are compared byte by byte.
    struct Command {
        SDL_Texture* texture;
        float dst[4]; // fill or copy target x, y, w, h
        int rect[4];  // clip or copy source x, y, w, h
        int32_t kind;
        uint32_t color; // r, g, b, a bytes
        int32_t first;  // geometry: first vertex
        int32_t count;  // geometry: vertex count; clip: 1 set, 0 none; fill: 1 opaque, 2 opaque background
        float angle;    // turned copy: degrees clockwise on the screen, about the target's centre
        int32_t flip;   // turned copy: SDL_RendererFlip
    };

private:
    Renderer(SDL_Renderer* sdlRenderer, int width, int height, SDL_Surface* ownTarget);
    struct Drawable {
        int order;
        uint32_t sequence;
        int kind; // 0 sprite, 1 line, 2 particles
        Component* component;
    };
    // Sends one quad (corners 0-1-2, 0-2-3) to SDL. Quads wholly off the target are dropped and those
    // crossing its edge are cut to it: SDL's software rasteriser overflows on corners far outside
    // (a large screenshot puts ground tiles tens of thousands of pixels away).
    void SubmitQuad(SDL_Texture* texture, const SDL_Vertex quad[4]);
    enum CommandKind : int32_t { kClip, kClear, kFill, kGeometry, kCopy, kTurnedCopy };
    void Emit(const Command& command);
    void EmitGeometry(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices,
                      int indexCount);
    void Execute(const Command& command);
    // Draws a copy or turned copy into the target's pixels; false when it is left to SDL (not
    // software, a target out of reach or of another layout, or a copy SDL draws without the heap).
    bool DrawCopyHere(const Command& command);
    // Whether the recorded view background at index is wholly covered by a later opaque copy.
    bool CoveredLater(size_t index) const;
    void SetClip(const SDL_Rect* clip);
    // Sends an axis-aligned, unmirrored quad as a cropped copy; false when it is not one.
    bool TryCopy(SDL_Texture* texture, const SDL_Vertex quad[4]);
    // In software, sends a turned or mirrored textured rectangle as a turned copy (drawn into the
    // target by DrawCopyHere, or by SDL's rotated copy where the target is out of reach), where
    // SDL's triangles would blend each half's whole bounds through a temporary picture; false
    // when it is not one or too large for that.
    bool TryTurnedCopy(SDL_Texture* texture, const SDL_Vertex quad[4]);
    // SDL's software rasteriser also overflows when a triangle's pixel area times the texels it spans
    // is large (a ground tile magnified over a big screenshot): such triangles are split until small.
    void SubmitTriangle(SDL_Texture* texture, int texW, int texH, const SDL_Vertex& a, const SDL_Vertex& b,
                        const SDL_Vertex& c, int depth);
    void DrawCamera(Camera& camera);
    void DrawSprite(Camera& camera, Component* c);
    void DrawLine(Camera& camera, Component* c);
    void DrawParticles(Camera& camera, Component* c);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // headless target, owned
    bool ownsRenderer = false;
    bool softwareRaster = false; // SDL's software renderer (headless, or a window without a GPU)
    int width = 0;
    int height = 0;
    std::vector<RenderOverlay*> overlays;
    std::vector<Camera*> cameras;
    std::vector<Drawable> drawables;
    std::vector<class SpriteRenderer*> sprites;
    std::vector<class LineRenderer*> lines;
    std::vector<class ParticleSystem*> particles;
    std::vector<SDL_Vertex> vertices; // the frame's geometry, by command
    std::vector<Command> commands;    // the frame being recorded
    bool recording = false;
    bool invalidated = true;
    bool contentChanged = false; // a texture was made or changed this frame
    bool clipSet = false;
    int clipRect[4] = {0, 0, 0, 0};
    uint64_t lastFrameHash = 0;
    int sameFrames = 0;
    int64_t skippedFrames = 0;
    uint32_t textureFormat = 0; // what uploads are converted to (the target's own format in software)
    int textureAccess = 0;      // SDL_TextureAccess of uploads: streaming in software (see above)
    uint32_t textureMasks[3] = {0, 0, 0}; // red, green, blue of textureFormat
    softwarecopy::Scratch copyScratch;    // reserved for the output's width (see SetOutputSize)
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint32_t revision = 0;
        int filter = -1;
    };
    std::unordered_map<const Texture*, Uploaded> uploads;
    std::vector<uint8_t> conversionBuffer; // pixels converted for an upload (see Upload)
    std::unordered_map<int, std::unique_ptr<FontAtlas>> fonts;
    SDL_Texture* softDot = nullptr;
    // In software, untextured triangles are drawn through this white texel: SDL's software renderer
    // fills a plain triangle by way of a temporary picture it allocates each time (four heap
    // allocations a triangle), while a textured one is drawn straight into the target.
    SDL_Texture* whiteTexel = nullptr;
    std::filesystem::path pendingScreenshot;
};

} // namespace platform
