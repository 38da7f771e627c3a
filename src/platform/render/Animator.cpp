/*
 * Keeps one playback record per layer, holding a state index and a time in seconds, and turns the
 * records into a sprite on the renderer. Play fills a record and Step moves the times; both end in
 * ShowFrame, which walks the layers from the top down. The indices only mean something for the set
 * in playingSet, so Play and Step drop the records when clips points elsewhere, and StateOf treats
 * them as empty until then.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {

void Animator::Awake() {
    // Reserving one slot per layer up front lets the resize in Play grow the vector without
    // allocating.
    if (clips) layers.reserve(static_cast<size_t>(clips->LayerCount()));
    target = spriteRenderer ? spriteRenderer : Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
}

void Animator::LateUpdate() {
    Step(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int hash = StringToHash(stateName);
    if (!clips || clips->FindState(hash, layer) < 0) {
        // Only the latest missing hash is remembered, so repeating the same bad request every
        // frame logs once. Both overloads share the field.
        if (hash != lastMissingHash) {
            lastMissingHash = hash;
            Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                         "' has no state '" + std::string(stateName) + "' on layer " + std::to_string(layer));
        }
        return;
    }
    Play(hash, layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    const int index = clips ? clips->FindState(stateNameHash, layer) : -1;
    if (index < 0) {
        if (stateNameHash != lastMissingHash) {
            lastMissingHash = stateNameHash;
            Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                         "' has no state with hash " + std::to_string(stateNameHash) + " on layer " +
                         std::to_string(layer));
        }
        return;
    }
    if (playingSet != clips.get()) {
        // The designer swapped the set: indices into the old one mean nothing now.
        layers.clear();
        playingSet = clips.get();
    }
    const AnimationClipSet::State& state = clips->GetState(index);
    // Layers skipped by the resize get stateIndex -1 and count as not playing: a first Play on
    // layer 2 creates 0, 1 and 2, with 0 and 1 idle.
    if (layers.size() <= static_cast<size_t>(state.layer))
        layers.resize(static_cast<size_t>(state.layer) + 1);
    // The slot comes from the state that was found, because the layer argument may be -1.
    LayerPlayback& playback = layers[static_cast<size_t>(state.layer)];
    playback.stateIndex = index;
    const float length = state.Length();
    float t = std::max(normalizedTime, 0.0f);
    // A looping state keeps the fraction, so 2.25 starts at 0.25 and 1.0 at the beginning; a
    // one-shot state is capped at 1 below.
    if (state.loop && t >= 1.0f) t -= std::floor(t);
    playback.time = std::min(t, 1.0f) * length;
    ShowFrame();
}

void Animator::Step(float deltaTime) {
    // After a swap of the set nothing is drawn, so the last sprite stays until the next Play.
    if (playingSet != clips.get()) {
        layers.clear();
        playingSet = clips.get();
        return;
    }
    const float dt = deltaTime * speed;
    for (LayerPlayback& playback : layers) {
        const AnimationClipSet::State* state = StateOf(playback);
        if (!state) continue;
        const float length = state->Length();
        if (length <= 0.0f) continue;
        playback.time += dt;
        if (state->loop) {
            playback.time = std::fmod(playback.time, length);
            // fmod keeps the sign of its first argument, so with a negative speed -0.25 in a state
            // of length 1 becomes 0.75.
            if (playback.time < 0.0f) playback.time += length;
        } else {
            playback.time = std::clamp(playback.time, 0.0f, length);
        }
    }
    ShowFrame();
}

const AnimationClipSet::State* Animator::StateOf(const LayerPlayback& layer) const {
    if (!clips || playingSet != clips.get() || layer.stateIndex < 0 ||
        layer.stateIndex >= clips->StateCount())
        return nullptr;
    return &clips->GetState(layer.stateIndex);
}

int Animator::FrameOf(const LayerPlayback& layer) const {
    const AnimationClipSet::State* state = StateOf(layer);
    if (!state || state->frames.empty()) return -1;
    const int count = static_cast<int>(state->frames.size());
    // Written as a negated test so that a NaN rate also ends up on frame 0.
    if (!(state->frameRate > 0.0f)) return 0;
    int frame = static_cast<int>(std::floor(layer.time * state->frameRate));
    // With 4 frames at 8 per second, a time of 0.5 gives frame 4: a loop wraps it to 0, while the
    // clamp holds a one-shot on 3.
    if (state->loop) frame %= count;
    return std::clamp(frame, 0, count - 1);
}

void Animator::ShowFrame() {
    // Looks again when Awake found no renderer or has not run yet.
    if (!target)
        target = spriteRenderer ? spriteRenderer : Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    SpriteRenderer* renderer = target.Get();
    if (!renderer) return;
    // The test comes before the decrement, so an empty list ends at once and the unsigned index
    // never wraps inside the body.
    for (size_t i = layers.size(); i-- > 0;) {
        const int frame = FrameOf(layers[i]);
        if (frame < 0) continue;
        // StateOf cannot be null here, since FrameOf has just returned a valid frame for the same
        // record.
        const std::shared_ptr<Sprite>& sprite = StateOf(layers[i])->frames[static_cast<size_t>(frame)];
        if (renderer->sprite != sprite) renderer->sprite = sprite;
        return;
    }
}

bool Animator::IsPlaying(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers.size() &&
           StateOf(layers[static_cast<size_t>(layer)]);
}

int Animator::CurrentStateHash(int layer) const {
    if (!IsPlaying(layer)) return 0;
    return StateOf(layers[static_cast<size_t>(layer)])->nameHash;
}

float Animator::NormalizedTime(int layer) const {
    if (!IsPlaying(layer)) return 0.0f;
    const LayerPlayback& playback = layers[static_cast<size_t>(layer)];
    const float length = StateOf(playback)->Length();
    return length > 0.0f ? playback.time / length : 0.0f;
}

int Animator::CurrentFrame(int layer) const {
    if (!IsPlaying(layer)) return -1;
    return FrameOf(layers[static_cast<size_t>(layer)]);
}

} // namespace platform
