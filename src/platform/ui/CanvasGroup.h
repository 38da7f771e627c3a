// CanvasGroup: fades and locks a whole UI subtree. Its alpha multiplies the drawing colour of every
// graphic below it; interactable = false makes every selectable below it non-interactable;
// blocksRaycasts = false lets pointers pass through its graphics. Groups nest (alphas multiply,
// flags combine) up to a group with ignoreParentGroups. Only active and enabled groups count.
// Enabled groups keep themselves in one short list, so the lookups the UI makes for every control
// and graphic each frame compare a few pointers per ancestor instead of casting every component.
#pragma once

#include "platform/scene/Component.h"

namespace platform {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on the object and above it.
    static float AlphaOf(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform
