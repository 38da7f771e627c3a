/*
 * Prepares the palette data that derived menus work from, then fills the legend from it. The
 * names, colours and ids are parallel lists indexed by palette position, though the name list may
 * be shorter than the colour list.
 */
#include "game/ui/PlayerSlidersMenu.h"

#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void PlayerSlidersMenu::Awake() {
    DoAwake();
}

void PlayerSlidersMenu::DoAwake() {
    gameManager = GameManager::Instance;
    if (!gameManager) platform::Log::Error(gameObject()->name + ": the player selection has no game manager");
    colors = playerColors.colors;
    colorNames = playerColors.colorNames;
    colorCount = static_cast<int>(colors.size());
    colorIds.resize(static_cast<size_t>(colorCount));
    for (int i = 0; i < colorCount; ++i) colorIds[static_cast<size_t>(i)] = i;

    platform::Transform* legend = legendTransform.Get();
    // The palette is copied before this point, so a menu without a legend still has its colours
    // and count.
    if (!legend) return;
    for (int j = 0; j < colorCount; ++j) {
        platform::GameObject* swatch = colorPrefab.Instantiate(*world(), legend);
        if (!swatch) continue;
        if (auto* image = swatch->GetComponent<platform::Image>())
            image->color = colors[static_cast<size_t>(j)];
        // A swatch without a "Name" child, or a colour without a name, keeps the template's
        // caption.
        if (platform::Transform* label = swatch->transform()->Find("Name"))
            if (auto* text = label->gameObject()->GetComponent<platform::Text>();
                text && static_cast<size_t>(j) < colorNames.size())
                text->SetText(colorNames[static_cast<size_t>(j)]);
    }
}

} // namespace game
