/*
 * Walks the root canvases of the current world and turns their images and labels into filled
 * rectangles and textured quads. DrawOverlay sets the screen size and updates the canvases before
 * it collects anything, since the rectangles read later depend on both. The three vectors are
 * members that are cleared and refilled, so their capacity carries over between frames. DrawImage
 * and DrawLabel each count a graphic only when no early return was taken.
 */
#include "platform/ui/UiOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Pixels per unit of the label's own rectangle: the canvas scale times any scale of the
// rectangle or its parents.
float PixelsPerUnit(const RectTransform& rt, const Rectangle& screen) {
    // A label 50 units high that covers 100 pixels gives 2. Width stands in when there is no
    // height, and a rectangle without either still gets its canvas's factor, so its text can be
    // drawn.
    const Rectangle local = rt.LocalRect();
    if (local.height > 0.0f && screen.height > 0.0f) return screen.height / local.height;
    if (local.width > 0.0f && screen.width > 0.0f) return screen.width / local.width;
    return Canvas::ScaleFactorOf(rt.gameObject());
}

// The largest rectangle of the given aspect (width / height) centred inside r.
Rectangle FitAspect(Rectangle r, float aspect) {
    if (!(aspect > 0.0f) || !(r.height > 0.0f)) return r;
    // A 200 by 100 rectangle with aspect 1 is too wide (2 > 1): the width becomes 100 and x moves
    // right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

} // namespace

UiOverlay::UiOverlay() {
    // Starting capacities, not limits; the vectors grow when a scene needs more.
    canvases.reserve(16);
    graphics.reserve(256);
    lineWidths.reserve(8);
}

void UiOverlay::DrawOverlay(Renderer& renderer) {
    // Reset before the world check, so a frame without a world reports zero.
    lastDrawnGraphics = 0;
    Canvas::SetScreenSize({static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())});
    World* world = World::Current();
    if (!world) return;
    Canvas::ForceUpdateCanvases(*world);
    CollectCanvases(*world);
    for (Canvas* canvas : canvases) {
        graphics.clear();
        canvas->CollectGraphics(graphics);
        for (Graphic* g : graphics) {
            // A graphic that is neither an Image nor a Text is passed over and not counted.
            if (const auto* image = dynamic_cast<const Image*>(g))
                DrawImage(renderer, *image);
            else if (const auto* text = dynamic_cast<const Text*>(g))
                DrawLabel(renderer, *text);
        }
    }
}

void UiOverlay::CollectCanvases(const World& world) {
    // The order of Canvas::CollectRootCanvases, without the buffer its stable sort allocates
    // every frame: creation order, then a stable insertion sort by sorting order (a handful).
    canvases.clear();
    world.FindObjectsOfType<Canvas>(canvases);
    std::erase_if(canvases, [](const Canvas* c) { return !c->IsActiveAndEnabled() || !c->IsRootCanvas(); });
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        size_t j = i;
        // The strict comparison keeps equal orders in creation order: 0, 5, 5, 1 becomes 0, 1, 5,
        // 5 with the two fives not swapped.
        for (; j > 0 && canvases[j - 1]->sortingOrder > c->sortingOrder; --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
}

void UiOverlay::DrawImage(Renderer& renderer, const Image& image) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const Color color = image.DrawColor();
    if (!(color.a > 0.0f)) return;

    const Sprite* sprite = image.sprite.get();
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    SDL_Texture* uploaded = texture ? renderer.Upload(*texture) : nullptr;
    const float screenHeight = static_cast<float>(renderer.Height());

    // Past this branch uploaded is set, which implies that sprite and texture are set too; the
    // code below dereferences both without another check.
    if (!uploaded) {
        const Rectangle r = image.DrawnScreenRect();
        if (r.width <= 0.0f || r.height <= 0.0f) return;
        renderer.FillRect(r.x, screenHeight - r.y - r.height, r.width, r.height, color);
        ++lastDrawnGraphics;
        return;
    }

    Rectangle r = rt->ScreenRect();
    // Fitting comes before filling, so the fill fraction applies to the fitted picture and not to
    // the whole rectangle.
    if (image.preserveAspect && sprite->rect.height > 0.0f)
        r = FitAspect(r, sprite->rect.width / sprite->rect.height);
    // Texture coordinates: u to the right, v down from the top row (the sprite's rectangles count
    // rows from the bottom).
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    const Sprite::Rect& tr = sprite->textureRect;
    float u0 = tr.x / tw, u1 = (tr.x + tr.width) / tw;
    // In a texture 100 rows high, a sprite at y = 20 with height 30 runs from vTop 0.5 to vBottom
    // 0.8.
    float vTop = 1.0f - (tr.y + tr.height) / th, vBottom = 1.0f - tr.y / th;
    const float f = image.FillFraction();
    if (f < 1.0f) {
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            const float w = r.width * f, du = (u1 - u0) * f;
            // Rectangle and texture range are cut on the same side by the same fraction. At f =
            // 0.25 a 200 wide rectangle at x = 0 with u from 0 to 1 keeps its right 50 pixels: x =
            // 150, u0 = 0.75.
            if (image.fillOrigin == 1) {
                r.x += r.width - w;
                u0 = u1 - du;
            } else {
                u1 = u0 + du;
            }
            r.width = w;
        } else {
            const float h = r.height * f, dv = (vBottom - vTop) * f;
            // Origin 1 keeps the upper part: y grows upwards here, so the lower edge rises while
            // vTop stays.
            if (image.fillOrigin == 1) {
                r.y += r.height - h;
                vBottom = vTop + dv;
            } else {
                vTop = vBottom - dv;
            }
            r.height = h;
        }
    }
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const float top = screenHeight - r.y - r.height, bottom = screenHeight - r.y;
    // Corners and texture coordinates are listed in the same order, clockwise on screen from the
    // top left; changing one list alone would twist the picture.
    const Vector2 corners[4] = {{r.x, top}, {r.x + r.width, top}, {r.x + r.width, bottom}, {r.x, bottom}};
    const Vector2 uvs[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    renderer.DrawQuad(uploaded, corners, uvs, color);
    ++lastDrawnGraphics;
}

void UiOverlay::DrawLabel(Renderer& renderer, const Text& label) {
    const RectTransform* rt = label.rectTransform();
    if (!rt || label.text.empty()) return;
    const Color color = label.DrawColor();
    if (!(color.a > 0.0f)) return;
    const Rectangle r = rt->ScreenRect();
    const float pixelSize = label.fontSize * PixelsPerUnit(*rt, r);
    // Text smaller than one pixel is skipped, and so is a NaN or infinite size.
    if (!(pixelSize >= 1.0f) || !std::isfinite(pixelSize)) return;
    float k = 1.0f; // the atlas's metrics to screen pixels
    FontAtlas* font = renderer.FontForSize(pixelSize, label.face, k);
    if (!font || !font->Texture()) return;

    // First pass: the width of every line, for the alignment.
    lineWidths.clear();
    float width = 0.0f;
    VisitRuns(label.text, label.richText, [&](std::string_view piece, bool) {
        for (char c : piece) {
            if (c == '\n') {
                lineWidths.push_back(width);
                width = 0.0f;
            } else {
                width += static_cast<float>(font->GlyphFor(c).advance) * k;
            }
        }
    });
    // The last line has no newline to store it. This also means that there is at least one width
    // for lineStart to read.
    lineWidths.push_back(width);

    const Vector2 align = AlignmentPoint(label.alignment);
    const float lineHeight = static_cast<float>(font->LineHeight()) * k;
    const float blockHeight = lineHeight * static_cast<float>(lineWidths.size());
    const float screenHeight = static_cast<float>(renderer.Height());
    const float rectTop = screenHeight - r.y - r.height;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    float lineTop = std::round(rectTop + (r.height - blockHeight) * (1.0f - align.y));
    size_t line = 0;
    // Reads line at the time of the call, so line has to be advanced before the pen is set for a
    // new line.
    auto lineStart = [&] { return std::round(r.x + (r.width - lineWidths[line]) * align.x); };
    float pen = lineStart();

    const float thickness = std::max(1.0f, std::round(pixelSize / 14.0f));
    const float underlineOffset = static_cast<float>(font->Ascent()) * k + thickness;
    bool underlining = false;
    float underlineStart = pen;
    // Draws from underlineStart to the present pen on the present line, so it has to be called
    // before a newline moves either.
    auto endUnderline = [&] {
        if (underlining && pen > underlineStart)
            renderer.FillRect(underlineStart, lineTop + underlineOffset, pen - underlineStart, thickness,
                              color);
        underlining = false;
    };

    SDL_Texture* atlas = font->Texture();
    const float aw = static_cast<float>(font->AtlasWidth()), ah = static_cast<float>(font->AtlasHeight());
    VisitRuns(label.text, label.richText, [&](std::string_view piece, bool underline) {
        // Only a change of style ends the underline, so neighbouring underlined pieces, as nested
        // tags produce, share one unbroken line.
        if (underline != underlining) {
            endUnderline();
            underlining = underline;
            underlineStart = pen;
        }
        for (char c : piece) {
            if (c == '\n') {
                endUnderline();
                ++line;
                lineTop += lineHeight;
                pen = lineStart();
                // endUnderline has cleared the flag, so a span that crosses the newline is started
                // again at the new line's first position.
                underlining = underline;
                underlineStart = pen;
                continue;
            }
            const FontAtlas::Glyph& g = font->GlyphFor(c);
            // A glyph without pixels draws no quad but still advances the pen below.
            if (g.w > 0 && g.h > 0) {
                const float gx = pen + static_cast<float>(g.minX) * k, gw = static_cast<float>(g.w) * k;
                // With an ascent of 20 and maxY of 15, the glyph's top lies 5 atlas units below
                // the line's top, scaled by k.
                const float gy = lineTop + static_cast<float>(font->Ascent() - g.maxY) * k,
                            gh = static_cast<float>(g.h) * k;
                const Vector2 corners[4] = {{gx, gy}, {gx + gw, gy}, {gx + gw, gy + gh}, {gx, gy + gh}};
                const float x0 = static_cast<float>(g.x) / aw, x1 = static_cast<float>(g.x + g.w) / aw;
                const float y0 = static_cast<float>(g.y) / ah, y1 = static_cast<float>(g.y + g.h) / ah;
                const Vector2 uvs[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                renderer.DrawQuad(atlas, corners, uvs, color);
            }
            // The same advance as in the first pass, so the drawn line matches the width it was
            // aligned by.
            pen += static_cast<float>(g.advance) * k;
        }
    });
    // Closes an underline that runs to the end of the string, where no style change or newline
    // follows.
    endUnderline();
    ++lastDrawnGraphics;
}

} // namespace platform
