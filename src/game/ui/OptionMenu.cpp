/*
 * Keeps one settings record in step with the sliders, the saved data and the platform. Setup loads
 * the record and moves the sliders to it; after that a slider's id picks a step function, which
 * compares the slider with the record and applies only a difference. Start applies the quality and
 * the three volumes without comparing. Opening and closing the panel takes a detour through the
 * game flow object, with DoSetOptionMenuGameObject doing the actual flip.
 */
#include "game/ui/OptionMenu.h"

#include <cmath>

#include "game/flow/GameFlow.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/PlayerSlider.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"

namespace game {

using platform::AudioMixer;
using platform::AudioSystem;

namespace {
// Callers pass the recorded value as fallback, so a missing slider reads as unchanged and its
// setting survives a save.
float SliderValue(const PlayerSlider* slider, float fallback) {
    const platform::Slider* s = slider ? slider->GetSlider() : nullptr;
    return s ? s->Value() : fallback;
}
void SetSliderValue(PlayerSlider* slider, float value) {
    if (platform::Slider* s = slider ? slider->GetSlider() : nullptr) s->SetValue(value);
}
} // namespace

AudioMixer* OptionMenu::Mixer() const {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return nullptr;
    AudioMixer& mixer = audio->Mixer();
    // A name the mixer already has is skipped, so later edits to a snapshot's fields do not reach
    // the mixer through here.
    for (const auto* snapshot : {&inGameSnapShot, &pausedSnapShot, &muteSnapShot})
        if (!mixer.HasSnapshot(snapshot->name)) mixer.AddSnapshot(*snapshot);
    return &mixer;
}

// On the decibel scale a volume of 1 becomes 0 dB and 0.5 about -6 dB.
void OptionMenu::SetLevel(const char* level, float volume) {
    if (AudioSystem* audio = AudioSystem::Current())
        audio->Mixer().SetFloat(level, AudioMixer::LinearToDecibels(volume));
}

void OptionMenu::Awake() {
    // Sized from the source list as it stands now; SetSourceActive ignores any index beyond this
    // length, and so ignores every index before this has run.
    sourceEnabled.assign(audioSources.size(), true);
}

// Applies the record directly because loading leaves record and sliders equal, and the step
// functions then skip their work.
void OptionMenu::Start() {
    ApplyQuality();
    ApplyMusicVolume();
    ApplySoundVolume();
    ApplyAtmoVolume();
    FadeToSnapShot(pausedSnapShot);
}

void OptionMenu::Setup(GameFlow* manager, SaveManager* saves) {
    gameManager = manager;
    saveManager = saves;
    LoadSettingsContainer();
    // Flag and panel are reset together, since the later flip inverts the flag and copies it to
    // the panel.
    isMenuOpen = false;
    if (platform::GameObject* panel = optionMenuGameObject.Get()) panel->SetActive(false);
}

void OptionMenu::LoadSettingsContainer() {
    // These defaults stand when there is no save manager.
    SettingsContainer settings(6, 1.0f, 1.0f, 1.0f);
    if (SaveManager* saves = saveManager.Get()) saves->LoadSettings(settings);
    // The record is replaced before the sliders move. Setting a slider can report a change back to
    // OnSliderMove, and a step that compares with the new record finds nothing to do; with the old
    // record still in place it would treat the load as a player's change.
    currentSettings = settings;
    SetSliderValue(qualitySlider.Get(), static_cast<float>(currentSettings.quality));
    SetSliderValue(musicSlider.Get(), currentSettings.musicVolume);
    SetSliderValue(soundSlider.Get(), currentSettings.soundVolume);
    SetSliderValue(atmoSlider.Get(), currentSettings.atmoVolume);
    // These four calls act only where a slider did not take the value it was given, and bring the
    // record into line with it.
    QualitySliderFunc();
    MusicSliderFunc();
    SoundSliderFunc();
    AtmoSliderFunc();
}

void OptionMenu::OnSliderMove(int sliderId) {
    switch (sliderId) {
    case 0: QualitySliderFunc(); break;
    case 1: MusicSliderFunc(); break;
    case 2: SoundSliderFunc(); break;
    case 3: AtmoSliderFunc(); break;
    default: break;
    }
}

void OptionMenu::SaveSettingsContainer() {
    // Reads the sliders again rather than relying on the record, because a slider still held by a
    // pointer has not been applied yet.
    currentSettings.quality = static_cast<int>(
        std::nearbyint(SliderValue(qualitySlider.Get(), static_cast<float>(currentSettings.quality))));
    currentSettings.musicVolume = SliderValue(musicSlider.Get(), currentSettings.musicVolume);
    currentSettings.soundVolume = SliderValue(soundSlider.Get(), currentSettings.soundVolume);
    currentSettings.atmoVolume = SliderValue(atmoSlider.Get(), currentSettings.atmoVolume);
    if (SaveManager* saves = saveManager.Get()) saves->SaveSettings(currentSettings);
}

void OptionMenu::SetSnapShotToInGame(bool inGame) {
    FadeToSnapShot(inGame ? inGameSnapShot : pausedSnapShot);
}

void OptionMenu::FadeToSnapShot(const platform::AudioMixerSnapshot& snapshot) {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    // Mixer() has added this menu's own three snapshots; this covers a caller's snapshot with
    // another name.
    if (!mixer->HasSnapshot(snapshot.name)) mixer->AddSnapshot(snapshot);
    mixer->TransitionTo(snapshot.name, snapShotTransitionTime);
}

void OptionMenu::SetOptionMenuGameObject() {
    // Shown means this component is live and, when it does not sit on the panel itself, the
    // panel is up as well; so the same test works wherever the designer put the component.
    const platform::GameObject* panel = optionMenuGameObject.Get();
    const bool shown = IsActiveAndEnabled() && (!panel || panel->ActiveInHierarchy());
    if (GameFlow* flow = gameManager ? gameManager.Get() : GameFlow::Instance.Get())
        flow->SetOptionMenuGameObject(!shown);
}

void OptionMenu::DoSetOptionMenuGameObject() {
    // A flip, not a set: two calls cancel each other, so the caller has to know the present state.
    isMenuOpen = !isMenuOpen;
    if (platform::GameObject* panel = optionMenuGameObject.Get()) panel->SetActive(isMenuOpen);
}

void OptionMenu::QualitySliderFunc() {
    // nearbyint in the default rounding mode takes halves to the even neighbour: 2.5 -> 2, 3.5 -> 4.
    const int quality = static_cast<int>(
        std::nearbyint(SliderValue(qualitySlider.Get(), static_cast<float>(currentSettings.quality))));
    // Compared after rounding, so moving from 3.0 to 3.2 applies nothing.
    if (quality == currentSettings.quality) return;
    currentSettings.quality = quality;
    ApplyQuality();
}

// The stored parameter is a reference into currentSettings, so the assignment below updates the
// record itself. Moving from 0.8 to 0.5 stores 0.5, sends about -6 dB and keeps the source on; a
// repeated report of 0.5 returns early.
void OptionMenu::VolumeStep(const PlayerSlider* slider, float& stored, const char* level, int source) {
    const float volume = SliderValue(slider, stored);
    // Exact comparison works here because the record holds the slider's value unrounded.
    if (volume == stored) return;
    stored = volume;
    SetLevel(level, volume);
    SetSourceActive(source, volume > 0.0f);
}

void OptionMenu::MusicSliderFunc() {
    VolumeStep(musicSlider.Get(), currentSettings.musicVolume, "Music", 0);
}
void OptionMenu::SoundSliderFunc() {
    VolumeStep(soundSlider.Get(), currentSettings.soundVolume, "Sound", 1);
}
void OptionMenu::AtmoSliderFunc() {
    VolumeStep(atmoSlider.Get(), currentSettings.atmoVolume, "Atmo", 2);
}

void OptionMenu::ApplyQuality() {
    platform::Application::SetQualityLevel(currentSettings.quality);
}
void OptionMenu::ApplyMusicVolume() {
    SetLevel("Music", currentSettings.musicVolume);
}
void OptionMenu::ApplySoundVolume() {
    SetLevel("Sound", currentSettings.soundVolume);
}
void OptionMenu::ApplyAtmoVolume() {
    SetLevel("Atmo", currentSettings.atmoVolume);
}

void OptionMenu::SetSourceActive(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(sourceEnabled.size())) return;
    const size_t i = static_cast<size_t>(index);
    // A source already in the wanted state is left alone, so a change from 0.3 to 0.5 does not
    // start its sound over.
    if (sourceEnabled[i] == on) return;
    // The flag changes even when the place holds no source.
    sourceEnabled[i] = on;
    platform::AudioSource* source = i < audioSources.size() ? audioSources[i].Get() : nullptr;
    if (!source) return;
    if (on) {
        // Enabled before it plays, and in the other branch stopped before it is disabled, so both
        // calls reach an enabled source.
        source->SetEnabled(true);
        source->Play();
    } else {
        source->Stop();
        source->SetEnabled(false);
    }
}

} // namespace game
