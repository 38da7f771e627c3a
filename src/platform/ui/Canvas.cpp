/*
 * Derives each canvas's scale from one shared screen size, and walks the transform hierarchy to
 * find root canvases and the graphics below them. ForceUpdateCanvases also runs pending layout
 * groups from the top of the hierarchy down, so sizes set by a parent are in place before its
 * children are arranged.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

namespace {

// In pixels. SetScreenSize keeps both axes finite and at least 1, so ScaleFactor can take
// logarithms of their ratios.
Vector2 screenSize{1920.0f, 1080.0f};

void CollectGraphicsOf(const Transform* t, std::vector<Graphic*>& out) {
    const GameObject* go = t->gameObject();
    // An inactive object hides its whole subtree, whereas a disabled component below is skipped
    // alone and the children are still visited.
    if (!go->ActiveInHierarchy()) return;
    for (const auto& c : go->Components()) {
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back(g);
    }
    for (int i = 0; i < t->ChildCount(); ++i) CollectGraphicsOf(t->GetChild(i), out);
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
    return d;
}

} // namespace

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.0f && std::isfinite(constantScaleFactor) ? constantScaleFactor : 1.0f;
    // Written as negated comparisons so that NaN is rejected too.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    // Blending the logarithms gives a geometric mean: a 3840x1080 screen with a 1920x1080
    // reference has logs 1 and 0, so a match of 0.5 gives about 1.41, between 2 for width and 1
    // for height.
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    // Extreme references can overflow or underflow the scale; 1 keeps the division in CanvasSize
    // valid.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

Vector2 Canvas::CanvasSize() const {
    return screenSize / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform()->Parent();
    // The search starts at the parent so that this canvas does not count as its own ancestor.
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() const {
    return RootCanvasOf(gameObject());
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    CollectGraphicsOf(transform(), out);
}

void Canvas::SetScreenSize(Vector2 pixels) {
    // A minimised window reports zero; keep the scale finite.
    screenSize = {std::isfinite(pixels.x) ? std::max(pixels.x, 1.0f) : 1.0f,
                  std::isfinite(pixels.y) ? std::max(pixels.y, 1.0f) : 1.0f};
}

Vector2 Canvas::ScreenSize() {
    return screenSize;
}

void Canvas::CollectRootCanvases(const World& world, std::vector<Canvas*>& out) {
    // The caller's vector may already hold entries; only those appended from here on are filtered
    // and sorted.
    const size_t first = out.size();
    world.FindObjectsOfType<Canvas>(out);
    auto keep =
        std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                       [](const Canvas* c) { return !c->IsActiveAndEnabled() || !c->IsRootCanvas(); });
    out.erase(keep, out.end());
    // Stable, so canvases of equal order stay in the order the world returned them.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

Canvas* Canvas::RootCanvasOf(const GameObject* object) {
    Canvas* found = nullptr;
    for (const GameObject* g = object; g;) {
        // Keeps climbing after a match; each canvas higher up replaces the last, which leaves the
        // outermost.
        if (Canvas* c = g->GetComponent<Canvas>()) found = c;
        const Transform* parent = g->transform()->Parent();
        g = parent ? parent->gameObject() : nullptr;
    }
    return found;
}

float Canvas::ScaleFactorOf(const GameObject* object) {
    const Canvas* c = object ? RootCanvasOf(object) : nullptr;
    return c ? c->ScaleFactor() : 1.0f;
}

void Canvas::ForceUpdateCanvases(const World& world) {
    std::vector<LayoutGroup*> groups;
    world.FindObjectsOfType<LayoutGroup>(groups);
    if (groups.empty()) return;
    // Depths are computed once per group, since each one is a walk up to the root.
    std::vector<std::pair<int, LayoutGroup*>> byDepth;
    byDepth.reserve(groups.size());
    for (LayoutGroup* g : groups) byDepth.emplace_back(Depth(g->transform()), g);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, group] : byDepth) {
        // NeedsLayout is asked only when the group's turn comes, because laying out a parent can
        // resize a child group and make it need layout.
        if (group->IsAlive() && group->IsActiveAndEnabled() && group->NeedsLayout()) group->CalculateLayout();
    }
}

} // namespace platform
