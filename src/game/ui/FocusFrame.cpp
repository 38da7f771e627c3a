/*
 * Each LateUpdate looks up the selected control, checks that it can be navigated to, and lays four
 * edge images round its screen rectangle. Running after the ordinary updates lets it follow a
 * selection changed in the same frame. Any failed check hides all four edges through Show.
 */
#include "game/ui/FocusFrame.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace game {

namespace {
void Place(platform::Image* edge, float x, float y, float w, float h) {
    if (!edge) return;
    platform::RectTransform* rt = edge->rectTransform();
    if (!rt) return;
    // Anchors and pivot at the lower-left corner make the position a plain offset from that corner
    // and sizeDelta the edge's actual size.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
}
} // namespace

void FocusFrame::Show(bool show) {
    shown = show;
    for (auto& edge : edges)
        if (platform::Image* image = edge.Get(); image && image->IsEnabled() != show) image->SetEnabled(show);
}

void FocusFrame::LateUpdate() {
    const platform::EventSystem* events = platform::EventSystem::Current();
    const platform::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    const auto* control = selected ? selected->GetComponent<platform::Selectable>() : nullptr;
    const auto* rect = selected ? selected->GetComponent<platform::RectTransform>() : nullptr;
    if (!control || !rect || !selected->ActiveInHierarchy() || !control->IsActiveAndEnabled() ||
        control->navigation.mode == platform::Selectable::Navigation::Mode::None) {
        Show(false);
        return;
    }
    // The layout is forced only when the selection changes, and it must happen before ScreenRect
    // is read below.
    if (lastSelected.Get() != selected) {
        lastSelected = const_cast<platform::GameObject*>(selected);
        platform::Canvas::ForceUpdateCanvases(*world());
    }
    const float scale = platform::Canvas::ScaleFactorOf(gameObject());
    const platform::Rectangle r = rect->ScreenRect().Scaled(1.0f / scale);
    // At scale 1, a 200 by 40 control at (100, 50) with margin 6 and thickness 8 gives a frame of
    // 228 by 68 at (86, 36); its top edge starts at y 96, 6 above the control.
    const float x0 = r.x - margin - thickness, y0 = r.y - margin - thickness;
    const float w = r.width + 2.0f * (margin + thickness), h = r.height + 2.0f * (margin + thickness);
    Place(edges[0].Get(), x0, y0, w, thickness);
    Place(edges[1].Get(), x0, y0 + h - thickness, w, thickness);
    Place(edges[2].Get(), x0, y0, thickness, h);
    Place(edges[3].Get(), x0 + w - thickness, y0, thickness, h);
    Show(true);
}

} // namespace game
