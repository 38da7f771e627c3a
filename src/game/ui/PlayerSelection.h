// The player selection: one labelled slider per player slot, each choosing no player (0) or one
// colour of the palette (v = colour v - 1). The start button hands the chosen players to the game
// manager in slot order and opens the level selection; two slots on the same colour, or no player
// at all, never reach the manager (the later duplicate slot is reset to no player, an empty choice
// puts the first slot back on the first colour, and the page stays).
#pragma once

#include <string>
#include <vector>

#include "game/ui/PlayerSlidersMenu.h"
#include "platform/core/Ref.h"
#include "platform/scene/Prefab.h"

namespace platform {
class GameObject;
class Transform;
} // namespace platform

namespace game {

class MainMenu;
class PlayerSlider;

class PlayerSelection : public PlayerSlidersMenu {
public:
    static constexpr int levelSelectionMenu = 2; // the page the start button opens

    platform::Ref<platform::Transform> playerSlidersTransform; // designer: holds the sliders
    platform::Prefab playerSlider;                             // designer: a PlayerSlider on its root
    platform::Ref<platform::GameObject> startButton;           // designer: kept after the sliders
    platform::Ref<platform::GameObject> backButton;            // designer: kept after the start button
    platform::Ref<MainMenu> mainMenu;                          // designer
    std::string playerText = "Player ";                        // designer: label prefix

    std::vector<platform::Ref<PlayerSlider>> playerSliders;
    int playerSliderCount = 0;

    void StartButton();

protected:
    void DoAwake() override;

private:
    // Keyboard and pad walk the sliders made here and then the button row (MenuNavigation).
    void LinkNavigation();
};

} // namespace game
