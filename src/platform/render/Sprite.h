// Sprite: a rectangle of a texture, with a pivot and a scale (pixels per unit), that renderers draw
// and game code reads (the road reader looks up the pixel under a car). No drawing happens here.
//
// Rectangles are in pixels with y from the BOTTOM of the texture, like Texture::GetPixel. rect is
// the sprite's rectangle in its own image; textureRect is where its pixels are in texture. They are
// the same unless the sprite was packed into an atlas. A sprite packed in Tight mode has no
// rectangle of its own in the atlas (its outline follows the artwork), so its pixels cannot be
// looked up by rectangle: IsPixelReadable() is false for it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/Texture.h"

namespace platform {

class Sprite {
public:
    enum class PackingMode { Rectangle, Tight };

    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        constexpr bool operator==(const Rect&) const = default;
        bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    };

    Sprite() = default;
    // rect defaults to the whole texture; textureRect starts equal to rect.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);
    explicit Sprite(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Rect textureRect;
    Vector2 pivot{0.5f, 0.5f}; // within rect: (0, 0) bottom-left, (1, 1) top-right
    float pixelsPerUnit = 100.0f;
    bool packed = false;
    PackingMode packingMode = PackingMode::Rectangle;

    // Size in world units.
    Vector2 Size() const;
    // The pivot in pixels from the rectangle's bottom-left corner.
    Vector2 PivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
    // World-unit bounds relative to the pivot: bottom-left and top-right corners.
    Vector2 LocalMin() const;
    Vector2 LocalMax() const;

    // A texture to read and a rectangle to read it by (not tightly packed).
    bool IsPixelReadable() const;
    // Maps a point in the sprite's local space (world units, pivot at the origin, unflipped) to a
    // pixel of texture. False when the point is outside the sprite or the sprite is not readable.
    bool LocalPointToPixel(Vector2 local, int& pixelX, int& pixelY) const;
    // Unfiltered colour under a local point; false (and color left alone) where LocalPointToPixel is.
    bool SampleLocalPoint(Vector2 local, Color& color) const;
};

} // namespace platform
