#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// The active and enabled groups. A group leaves before it is destroyed (OnDisable always runs
// first), so the list never holds a dead one. Several groups on one object combine the same way in
// any order (alphas multiply, flags combine), so the order of the list does not matter.
std::vector<const CanvasGroup*>& EnabledGroups() {
    static std::vector<const CanvasGroup*> groups;
    return groups;
}

// Calls f on every counting group from the object up; f returns false to stop early.
template <typename F> void ForEachGroup(const GameObject* object, F&& f) {
    const std::vector<const CanvasGroup*>& groups = EnabledGroups();
    if (groups.empty()) return;
    for (const GameObject* g = object; g;) {
        bool stop = false;
        for (const CanvasGroup* group : groups) {
            if (group->gameObject() != g) continue;
            if (!f(*group)) return;
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
        const Transform* parent = g->transform()->Parent();
        g = parent ? parent->gameObject() : nullptr;
    }
}

} // namespace

void CanvasGroup::OnEnable() {
    auto& groups = EnabledGroups();
    if (groups.capacity() == 0) groups.reserve(64);
    groups.push_back(this);
}

void CanvasGroup::OnDisable() {
    std::erase(EnabledGroups(), this);
}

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
