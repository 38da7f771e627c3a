// A plain drawing of the UI for the screen tests: images as filled rectangles, texts with the
// game's font in their alignment. It is enough to look at a screen and to test the pixels that
// matter (a page is shown, a button sits where a finger lands), not a model of the final art.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace uitest {

class UiSnapshot : public platform::RenderOverlay {
public:
    explicit UiSnapshot(platform::World& world) : world(world) {}

    void DrawOverlay(platform::Renderer& renderer) override {
        using namespace platform;
        const float height = static_cast<float>(renderer.Height());
        Canvas::ForceUpdateCanvases(world);
        std::vector<Canvas*> canvases;
        Canvas::CollectRootCanvases(world, canvases);
        for (Canvas* canvas : canvases) {
            std::vector<Graphic*> graphics;
            canvas->CollectGraphics(graphics);
            for (Graphic* g : graphics) {
                if (auto* image = dynamic_cast<Image*>(g)) {
                    const Rectangle r = image->DrawnScreenRect();
                    renderer.FillRect(r.x, height - r.y - r.height, r.width, r.height, image->DrawColor());
                } else if (auto* text = dynamic_cast<Text*>(g)) {
                    const Rectangle r = text->rectTransform()->ScreenRect();
                    const float pixels = text->fontSize * canvas->ScaleFactor();
                    const float w = renderer.MeasureText(text->text, pixels, text->face);
                    const Vector2 at = AlignmentPoint(text->alignment);
                    const float x = r.x + (r.width - w) * at.x;
                    const float top = r.y + r.height - (r.height - pixels * 1.15f) * (1.0f - at.y);
                    renderer.DrawText(text->text, x, height - top, pixels, text->DrawColor(), text->face);
                }
            }
        }
    }

private:
    platform::World& world;
};

} // namespace uitest
