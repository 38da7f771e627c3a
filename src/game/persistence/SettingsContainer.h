// The player's settings: graphics quality and the music, sound and atmosphere volumes (linear,
// 0 silent to 1 full).
#pragma once

namespace game {

struct SettingsContainer {
    bool isCrossHairEnabled = true;
    int quality = 6;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    float atmoVolume = 1.0f;

    SettingsContainer(int q, float music, float sound, float atmo)
        : quality(q), musicVolume(music), soundVolume(sound), atmoVolume(atmo) {}
};

} // namespace game
