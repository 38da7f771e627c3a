// Reads and writes the settings under "quality", "musicVolume", "soundVolume" and "atmoVolume".
// "quality" marks a saved set. Writing does not flush; the game flushes at quit.
#pragma once

#include "game/persistence/SettingsContainer.h"
#include "platform/scene/Component.h"

namespace game {

class SaveManager : public platform::Component {
public:
    void SaveSettings(const SettingsContainer& settings);
    SettingsContainer& LoadSettings(SettingsContainer& settings);
};

} // namespace game
