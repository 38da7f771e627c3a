/*
 * Cuts an image's screen rectangle down to its filled part, using the fraction, method and origin
 * set on the image.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform {

float Image::FillFraction() const {
    if (type != Type::Filled) return 1.0f;
    // NaN and infinity count as empty; std::clamp alone would let NaN through into the rectangle.
    return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
}

Rectangle Image::DrawnScreenRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rectangle r = rt->ScreenRect();
    const float f = FillFraction();
    if (f >= 1.0f) return r;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        if (fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else {
        const float h = r.height * f;
        if (fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

} // namespace platform
