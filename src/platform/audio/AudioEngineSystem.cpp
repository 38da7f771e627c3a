/*
 * Each EndOfFrame reuses the cached listener target, moves the listener to it, then updates the
 * audio with unscaled time.
 */
#include "platform/audio/AudioEngineSystem.h"

#include "platform/audio/AudioListenerTarget.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace platform {

AudioEngineSystem::AudioEngineSystem(const AudioSystemDef& def) : audio(std::make_unique<AudioSystem>(def)) {}

void AudioEngineSystem::EndOfFrame() {
    if (!audio) return;
    AudioListenerTarget* target = listenerTarget.Get();
    // A missing or inactive target starts a new search; if that finds none, the listener keeps its
    // last position.
    if (!target || !target->gameObject()->ActiveInHierarchy()) {
        World* w = World::Current();
        target = w ? w->FindObjectOfType<AudioListenerTarget>() : nullptr;
        listenerTarget = target;
    }
    if (target) audio->Listener().SetPosition(target->transform()->Position());
    audio->Update(Time::UnscaledDeltaTime());
}

void AudioEngineSystem::Shutdown() {}

} // namespace platform
