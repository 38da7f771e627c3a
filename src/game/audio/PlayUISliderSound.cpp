#include "game/audio/PlayUISliderSound.h"

namespace game {

void PlayUISliderSound::Start() {
    if (!isPlayerSliderDelegate && menuSoundPlayer) sliderSoundPlayer = menuSoundPlayer();
    SliderDelegateSound* source = sliderDelegate.Get();
    if (!source) return;
    source->DragSliderSound.Add(this, &PlayUISliderSound::PlayDrag);
    source->EndSliderSound.Add(this, &PlayUISliderSound::PlayEndSlider);
    source->EndSliderSoundAlways.Add(this, &PlayUISliderSound::PlayEndSliderAlways);
    source->AbortSound.Add(this, &PlayUISliderSound::AbortSound);
    subscribed = true;
}

void PlayUISliderSound::OnDestroy() {
    SliderDelegateSound* source = sliderDelegate.Get();
    if (!subscribed || !source) return;
    source->DragSliderSound.Remove(this, &PlayUISliderSound::PlayDrag);
    source->EndSliderSound.Remove(this, &PlayUISliderSound::PlayEndSlider);
    source->EndSliderSoundAlways.Remove(this, &PlayUISliderSound::PlayEndSliderAlways);
    source->AbortSound.Remove(this, &PlayUISliderSound::AbortSound);
    subscribed = false;
}

void PlayUISliderSound::PlayDrag() {
    if (hasClicked) return;
    hasClicked = true;
    Play(grabPlace);
    StopRoutine(dragSoundRoutine);
    dragSoundRoutine = StartRoutine(DragSoundRoutine());
}

void PlayUISliderSound::PlayEndSlider() {
    if (hasClicked) EndStep();
}

void PlayUISliderSound::PlayEndSliderAlways() {
    EndStep();
}

void PlayUISliderSound::AbortSound() {
    hasClicked = false;
    Stop(dragPlace);
    StopRoutine(dragSoundRoutine);
}

void PlayUISliderSound::EndStep() {
    hasClicked = false;
    Stop(dragPlace);
    StopRoutine(dragSoundRoutine);
    Play(releasePlace);
}

void PlayUISliderSound::Play(int place) {
    if (platform::Component* p = sliderSoundPlayer.player.Get()) sliderSoundPlayer.play(p, place);
}

void PlayUISliderSound::Stop(int place) {
    if (platform::Component* p = sliderSoundPlayer.player.Get()) sliderSoundPlayer.stop(p, place);
}

platform::Routine PlayUISliderSound::DragSoundRoutine() {
    co_await platform::WaitForSecondsRealtime{dragSoundDelay};
    Play(dragPlace);
}

} // namespace game
