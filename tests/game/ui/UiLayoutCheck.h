// Layout checks for the game's screens: every shown text and image inside the screen, texts big
// enough to read and wide enough for what they say, and controls that do not cover each other.
// Text widths are measured with the game's own font through the software renderer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace uitest {

inline bool Inside(platform::Rectangle inner, platform::Rectangle outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

inline bool Overlap(platform::Rectangle a, platform::Rectangle b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The widest line of a text as drawn (underline marks take no room).
inline float WidestLine(platform::Renderer& renderer, std::string text, float pixels,
                        platform::FontFace face) {
    for (const char* tag : {"<u>", "</u>"})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, std::string(tag).size());
    float widest = 0.0f;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        widest = std::max(widest, renderer.MeasureText(text.substr(start, end - start), pixels, face));
        if (end == std::string::npos) return widest;
        start = end + 1;
    }
}

// Checks what a canvas shows now. minTextPixels: the smallest font size on screen, in pixels.
// backdrops: names of pictures made larger than any screen on purpose (they are cut by its edges).
inline void CheckReadable(platform::Canvas* canvas, platform::Renderer& renderer, float minTextPixels,
                          const std::vector<std::string>& samples = {},
                          const std::vector<std::string>& backdrops = {}) {
    using namespace platform;
    Canvas::ForceUpdateCanvases(*canvas->world());
    const Vector2 screen = Canvas::ScreenSize();
    const Rectangle screenRect{0, 0, screen.x, screen.y};
    const float scale = canvas->ScaleFactor();
    std::vector<Graphic*> graphics;
    canvas->CollectGraphics(graphics);
    ASSERT_FALSE(graphics.empty());
    for (Graphic* g : graphics) {
        const Rectangle r = g->rectTransform()->ScreenRect();
        if (std::find(backdrops.begin(), backdrops.end(), g->gameObject()->name) != backdrops.end()) continue;
        EXPECT_TRUE(Inside(r, screenRect))
            << g->gameObject()->name << " leaves the " << screen.x << "x" << screen.y << " screen";
        auto* text = dynamic_cast<Text*>(g);
        if (!text || text->text.empty()) continue;
        const float pixels = text->fontSize * scale;
        EXPECT_GE(pixels, minTextPixels) << text->gameObject()->name << " '" << text->text << "'";
        std::vector<std::string> texts{text->text};
        // Longer texts the same label will show during a game.
        for (const std::string& s : samples)
            if (text->gameObject()->name == s.substr(0, s.find(':')))
                texts.push_back(s.substr(s.find(':') + 1));
        for (const std::string& shown : texts)
            EXPECT_LE(WidestLine(renderer, shown, pixels, text->face), r.width + 1.0f)
                << "'" << shown << "' does not fit its box (" << text->gameObject()->name << ")";
        const float lines = 1.0f + static_cast<float>(std::count(text->text.begin(), text->text.end(), '\n'));
        EXPECT_LE(pixels * 1.1f * lines, r.height + 1.0f)
            << text->gameObject()->name << " is taller than its box";
    }
    // Controls side by side, never on top of each other.
    std::vector<Selectable*> controls;
    canvas->gameObject()->GetComponentsInChildren(controls);
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(controls[i]->GetComponent<RectTransform>()->ScreenRect(),
                                 controls[j]->GetComponent<RectTransform>()->ScreenRect()))
                << controls[i]->gameObject()->name << " covers " << controls[j]->gameObject()->name;
}

} // namespace uitest
