/*
 * Converts points in a sprite's local space to texture pixels and colours, and gives its bounds in
 * world units. SampleLocalPoint relies on LocalPointToPixel, which asks IsPixelReadable first, so
 * a sprite with no texture or no positive scale answers false before any pixel is touched.
 */
#include "platform/render/Sprite.h"

#include <cmath>

namespace platform {

Sprite::Sprite(std::shared_ptr<Texture> tex, Rect r, Vector2 p, float ppu)
    : texture(std::move(tex)), rect(r), textureRect(r), pivot(p), pixelsPerUnit(ppu) {
    if (texture) name = texture->name;
}

Sprite::Sprite(std::shared_ptr<Texture> tex, float ppu) : texture(std::move(tex)), pixelsPerUnit(ppu) {
    if (texture) {
        rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        name = texture->name;
    }
    textureRect = rect;
}

Vector2 Sprite::Size() const {
    // Negated so that a NaN scale gives zero size too, as zero and negative ones do.
    if (!(pixelsPerUnit > 0.0f)) return {};
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

Vector2 Sprite::LocalMin() const {
    if (!(pixelsPerUnit > 0.0f)) return {};
    return PivotPixels() * (-1.0f / pixelsPerUnit);
}

Vector2 Sprite::LocalMax() const {
    return LocalMin() + Size();
}

bool Sprite::IsPixelReadable() const {
    return texture && !texture->Empty() && pixelsPerUnit > 0.0f &&
           !(packed && packingMode == PackingMode::Tight);
}

bool Sprite::LocalPointToPixel(Vector2 local, int& pixelX, int& pixelY) const {
    if (!IsPixelReadable() || !std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    // The pivot sits at the same place of textureRect as of rect (an atlas moves, never scales).
    const float fx = textureRect.x + pivot.x * textureRect.width + local.x * pixelsPerUnit;
    // With textureRect.y 128, height 64, pivot 0.5 and 100 pixels per unit, local y 0.25 gives 128
    // + 32 + 25 = 185.
    const float fy = textureRect.y + pivot.y * textureRect.height + local.y * pixelsPerUnit;
    if (!textureRect.Contains({fx, fy})) return false;
    const int px = static_cast<int>(std::floor(fx));
    const int py = static_cast<int>(std::floor(fy));
    // textureRect can be set to reach past the texture, where GetPixel would wrap or clamp to an
    // unrelated pixel.
    if (px < 0 || py < 0 || px >= texture->Width() || py >= texture->Height()) return false;
    pixelX = px;
    pixelY = py;
    return true;
}

bool Sprite::SampleLocalPoint(Vector2 local, Color& color) const {
    int x = 0, y = 0;
    if (!LocalPointToPixel(local, x, y)) return false;
    color = texture->GetPixel(x, y);
    return true;
}

} // namespace platform
