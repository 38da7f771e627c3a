/*
 * Copies the settings to and from the preference store, one key per field; isCrossHairEnabled is
 * not among them and keeps the value the caller's container holds.
 */
#include "game/persistence/SaveManager.h"

#include "platform/prefs/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

void SaveManager::SaveSettings(const SettingsContainer& settings) {
    PlayerPrefs::SetInt("quality", settings.quality);
    PlayerPrefs::SetFloat("musicVolume", settings.musicVolume);
    PlayerPrefs::SetFloat("soundVolume", settings.soundVolume);
    PlayerPrefs::SetFloat("atmoVolume", settings.atmoVolume);
}

SettingsContainer& SaveManager::LoadSettings(SettingsContainer& settings) {
    // Without a saved set the caller's values come back unchanged and so act as the defaults.
    if (!PlayerPrefs::HasKey("quality")) return settings;
    settings.quality = PlayerPrefs::GetInt("quality");
    settings.musicVolume = PlayerPrefs::GetFloat("musicVolume");
    settings.soundVolume = PlayerPrefs::GetFloat("soundVolume");
    settings.atmoVolume = PlayerPrefs::GetFloat("atmoVolume");
    return settings;
}

} // namespace game
