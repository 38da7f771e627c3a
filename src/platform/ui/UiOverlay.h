// UiOverlay: draws the retained UI over the cameras. Added to a Renderer as an overlay, it draws
// every active root canvas of the current world from the lowest sorting order up, and inside each
// canvas its graphics in drawing order (parents before children, later siblings on top):
//  - images: a rectangle in the draw colour, or the sprite's part of its texture stretched over the
//    rectangle and tinted by the colour (a null sprite, or one without pixels, draws the plain
//    rectangle). preserveAspect fits the sprite into the rectangle, centred. Filled images show
//    the filled part of the rectangle with the matching part of the sprite (the picture is
//    revealed, not squeezed). Sliced images draw like simple ones: sprites carry no borders.
//  - texts: in their face (DejaVu Sans, its bold, or the condensed display face, see FontFace) at
//    fontSize canvas units, i.e. fontSize times the pixels per canvas unit (and any scale of the
//    rectangle), placed by the alignment inside the rectangle; "\n" starts a new line; "<u>" runs
//    are underlined in the text colour. Text is not wrapped or clipped to its rectangle.
// UI rectangles have their origin at the lower-left corner of the screen; the renderer's at the
// top left: a rectangle at y with height h covers pixel rows (screenHeight - y - h) to
// (screenHeight - y).
//
// Each frame it first gives the renderer's output size to Canvas::SetScreenSize and arranges the
// layout groups, so the UI always lays out for the screen it is drawn on. A warm frame allocates
// nothing (labels that change every frame, like the race clock, included).
//
// Not owned by the renderer: remove it from the renderer before it goes, or let it outlive the
// renderer.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

class Canvas;
class Graphic;
class Image;
class Text;
class World;

class UiOverlay : public RenderOverlay {
public:
    UiOverlay();

    void DrawOverlay(Renderer& renderer) override;

    // Graphics drawn by the last frame.
    int lastDrawnGraphics = 0;

    // The styled pieces of a label's string as TextMarkup::Parse splits it, without allocating:
    // visit(std::string_view piece, bool underline) for consecutive non-empty pieces in order.
    // Unlike Parse, neighbouring pieces may share a style. Without richText the whole string is
    // one plain piece.
    template <typename Visit> static void VisitRuns(std::string_view text, bool richText, Visit&& visit);

private:
    void CollectCanvases(const World& world);
    void DrawImage(Renderer& renderer, const Image& image);
    void DrawLabel(Renderer& renderer, const Text& text);

    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    std::vector<float> lineWidths;
};

template <typename Visit> void UiOverlay::VisitRuns(std::string_view text, bool richText, Visit&& visit) {
    if (!richText) {
        if (!text.empty()) visit(text, false);
        return;
    }
    constexpr std::string_view open = "<u>", close = "</u>";
    int depth = 0;
    size_t start = 0, i = 0;
    auto flush = [&](size_t end) {
        if (end > start) visit(text.substr(start, end - start), depth > 0);
    };
    while (i < text.size()) {
        if (text.compare(i, open.size(), open) == 0) {
            flush(i);
            ++depth;
            i += open.size();
            start = i;
        } else if (depth > 0 && text.compare(i, close.size(), close) == 0) {
            flush(i);
            --depth;
            i += close.size();
            start = i;
        } else {
            ++i;
        }
    }
    flush(text.size());
}

} // namespace platform
