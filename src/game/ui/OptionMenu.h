// The options panel, reachable from the main menu and the pause menu: graphics quality and the
// music, sound and atmosphere volumes, each on a slider. It applies the quality to the platform
// and the volumes to the mixer's exposed levels "Music", "Sound" and "Atmo" (20·log10 of the
// linear volume), switches an audio source off while its volume is 0, keeps the settings record
// in step with the sliders and saves it when asked at quit. It also owns the mixer's snapshots
// and moves the mix between the in-game and the paused one when play starts and stops.
//
// The mixer is the running audio system's (AudioSystem::Current()); this menu registers its three
// snapshots there before every move, so a mixer never lacks them. Each slider carries a
// SliderListener that reports its release through OnSliderMove with the slider's id (0 quality,
// 1 music, 2 sound, 3 atmosphere).
#pragma once

#include <vector>

#include "game/input/AbstractSliderListener.h"
#include "game/persistence/SettingsContainer.h"
#include "platform/audio/AudioMixerSnapshot.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioMixer;
class AudioSource;
class GameObject;
} // namespace platform

namespace game {

class GameFlow;
class PlayerSlider;
class SaveManager;

class OptionMenu : public AbstractSliderListener {
public:
    // Designer values.
    platform::Ref<platform::GameObject> optionMenuGameObject; // the panel shown and hidden
    platform::Ref<PlayerSlider> qualitySlider;                // id 0; rounded value = quality level
    platform::Ref<PlayerSlider> musicSlider;                  // id 1; linear volume, 1 = full
    platform::Ref<PlayerSlider> soundSlider;                  // id 2
    platform::Ref<PlayerSlider> atmoSlider;                   // id 3
    // The mix while racing, in the menus and while paused, and a silent one (only FadeToSnapShot
    // selects it). Their levels sit behind the player's volumes.
    platform::AudioMixerSnapshot inGameSnapShot{"InGame", -6.0f, 0.0f, 0.0f};
    platform::AudioMixerSnapshot pausedSnapShot{"Paused", 0.0f, -12.0f, -10.0f};
    platform::AudioMixerSnapshot muteSnapShot{"Mute", -80.0f, -80.0f, -80.0f};
    float snapShotTransitionTime = 0.5f;
    // Place 0 follows the music volume, 1 the sound volume, 2 the atmosphere volume.
    std::vector<platform::Ref<platform::AudioSource>> audioSources;

    bool isMenuOpen = false;
    std::vector<bool> sourceEnabled; // one per audio source, all true when the menu is created
    SettingsContainer currentSettings{6, 1.0f, 1.0f, 1.0f};

    void Awake() override;
    void Start() override;

    // Called by the game manager at its set-up.
    void Setup(GameFlow* manager, SaveManager* saves);
    void LoadSettingsContainer();
    // Slider released: 0 quality, 1 music, 2 sound, 3 atmosphere; other ids do nothing.
    void OnSliderMove(int sliderId) override;
    // Called by the game manager when the application quits.
    void SaveSettingsContainer();
    // Handler of the game manager's play-state event.
    void SetSnapShotToInGame(bool inGame);
    void FadeToSnapShot(const platform::AudioMixerSnapshot& snapshot);
    // The buttons that open and close the panel: asks the game manager to open it while it is
    // hidden and to close it while it is shown.
    void SetOptionMenuGameObject();
    // Flips the panel (the game manager calls it).
    void DoSetOptionMenuGameObject();

    void QualitySliderFunc();
    void MusicSliderFunc();
    void SoundSliderFunc();
    void AtmoSliderFunc();
    void ApplyQuality();
    void ApplyMusicVolume();
    void ApplySoundVolume();
    void ApplyAtmoVolume();
    void SetSourceActive(int index, bool on);

    GameFlow* GetGameManager() const { return gameManager.Get(); }
    SaveManager* GetSaveManager() const { return saveManager.Get(); }

private:
    // The running mixer with this menu's snapshots in it, or null without an audio system.
    platform::AudioMixer* Mixer() const;
    void VolumeStep(const PlayerSlider* slider, float& stored, const char* level, int source);
    static void SetLevel(const char* level, float volume);

    platform::Ref<GameFlow> gameManager;
    platform::Ref<SaveManager> saveManager;
};

} // namespace game
