#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Calls f on every counting group from the object up; f returns false to stop early.
template <typename F> void ForEachGroup(const GameObject* object, F&& f) {
    for (const GameObject* g = object; g;) {
        bool stop = false;
        for (const auto& c : g->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->IsAlive() || !group->IsActiveAndEnabled()) continue;
            if (!f(*group)) return;
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
        const Transform* parent = g->transform()->Parent();
        g = parent ? parent->gameObject() : nullptr;
    }
}

} // namespace

float CanvasGroup::AlphaOf(const GameObject* object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

} // namespace platform
