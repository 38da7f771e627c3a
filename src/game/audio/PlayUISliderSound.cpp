/*
 * Follows one slider drag through sound: a grab at once, a drag sound after a delay, and a release
 * at the end. The delegate's events drive it, and hasClicked marks a drag in progress from the
 * first drag event until an end or abort clears it.
 */
#include "game/audio/PlayUISliderSound.h"

#include <cstddef>

#include "game/audio/UISoundPlayer.h"

namespace game {

void PlayUISliderSound::Start() {
    if (!isPlayerSliderDelegate) sliderSoundPlayer = UISoundPlayer::Instance;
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
    // subscribed stays false when Start found no delegate, so there is nothing to remove.
    if (!subscribed || !source) return;
    source->DragSliderSound.Remove(this, &PlayUISliderSound::PlayDrag);
    source->EndSliderSound.Remove(this, &PlayUISliderSound::PlayEndSlider);
    source->EndSliderSoundAlways.Remove(this, &PlayUISliderSound::PlayEndSliderAlways);
    source->AbortSound.Remove(this, &PlayUISliderSound::AbortSound);
    subscribed = false;
}

void PlayUISliderSound::PlayDrag() {
    // Repeated drag events stop here, so they neither replay the grab nor restart the delay.
    if (hasClicked) return;
    hasClicked = true;
    if (SoundPlayer* grab = Place(grabPlace)) grab->Play();
    StopRoutine(dragSoundRoutine);
    dragSoundRoutine = StartRoutine(DragSoundRoutine());
}

void PlayUISliderSound::PlayEndSlider() {
    // An end with no drag before it stays silent here, unlike in PlayEndSliderAlways.
    if (hasClicked) EndStep();
}

void PlayUISliderSound::PlayEndSliderAlways() {
    EndStep();
}

void PlayUISliderSound::AbortSound() {
    hasClicked = false;
    if (SoundPlayer* drag = Place(dragPlace)) drag->Stop();
    StopRoutine(dragSoundRoutine);
}

void PlayUISliderSound::EndStep() {
    hasClicked = false;
    if (SoundPlayer* drag = Place(dragPlace)) drag->Stop();
    // Without this, a drag shorter than dragSoundDelay would start its drag sound after the
    // release.
    StopRoutine(dragSoundRoutine);
    if (SoundPlayer* release = Place(releasePlace)) release->Play();
}

SoundPlayer* PlayUISliderSound::Place(int place) const {
    const SliderSoundPlayer* player = sliderSoundPlayer.Get();
    // The negative test comes before the cast, which would turn -1 into a huge index. With two
    // entries, places 0 and 1 are valid and 2 gives null.
    if (!player || place < 0 || static_cast<std::size_t>(place) >= player->SliderSoundPlayers.size())
        return nullptr;
    return player->SliderSoundPlayers[static_cast<std::size_t>(place)].Get();
}

platform::Routine PlayUISliderSound::DragSoundRoutine() {
    co_await platform::WaitForSecondsRealtime{dragSoundDelay};
    if (SoundPlayer* drag = Place(dragPlace)) drag->Play();
}

} // namespace game
