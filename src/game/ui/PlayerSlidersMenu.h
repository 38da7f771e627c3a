// The base of the player selection: the colour palette and its legend. Each palette colour gets a
// copy of the swatch template in the legend, painted in that colour and captioned with its name
// (a player is named after the colour they choose, so the name is what they pick). The legend's
// item for "no player" is part of the legend itself, not made here.
#pragma once

#include <string>
#include <vector>

#include "game/flow/ColorPallet.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Prefab.h"

namespace platform {
class Transform;
}

namespace game {

class GameManager;

class PlayerSlidersMenu : public platform::Component {
public:
    ColorPallet playerColors;                           // designer
    platform::Ref<platform::Transform> legendTransform; // designer: holds the swatches
    // designer: one swatch, an Image on its root and optionally a Text child named "Name".
    platform::Prefab colorPrefab;
    platform::Ref<GameManager> gameManager; // the game manager's single instance

    // The players chosen by the last start attempt: colour, name, slot index, colour index.
    std::vector<platform::Color> chosenColors;
    std::vector<std::string> chosenNames;
    std::vector<int> chosenCorners;
    std::vector<int> chosenColorIds;

    std::vector<platform::Color> colors;
    std::vector<std::string> colorNames;
    int colorCount = 0;
    std::vector<int> colorIds; // 0, 1, ..., colorCount - 1

    void Awake() override;

protected:
    // The creation step; derived menus run it first.
    virtual void DoAwake();
};

} // namespace game
