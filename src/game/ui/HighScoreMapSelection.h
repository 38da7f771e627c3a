// The track slider of the best-times screen: moving it loads and prints the chosen track's table.
// The player slider is read and reported to listeners, but nothing listens, so it changes nothing
// on screen.
#pragma once

#include <string>

#include "game/ui/LevelSelectionMenu.h"
#include "platform/core/Event.h"

namespace game {

class HighScoreManager;
class HighScoreMenu;

class HighScoreMapSelection : public LevelSelectionMenu {
public:
    platform::Ref<HighScoreManager> highScoreManager; // designer: the same table as the menu's
    platform::Ref<HighScoreMenu> highScoreMenu;       // designer
    platform::Ref<PlayerSlider> playerSlider;         // designer; may be left unset

    // The player slider's value, for whoever listens.
    platform::Event<int> OnPlayerChosen;

    void UpdateMap() override;
    void OnSliderMove(int sliderId) override;
    int GetPLayerInt() const;
    void UpdatePlayerName();
    void SetPlayerName(const std::string& name);

protected:
    void DoAwake() override;
};

} // namespace game
