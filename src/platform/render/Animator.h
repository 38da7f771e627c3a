// Animator: plays named sprite-frame states of an AnimationClipSet and shows the current frame on a
// SpriteRenderer (the one on its object unless another is given). Each layer plays one state at a
// time; the highest layer that plays a state with frames decides the sprite. Time advances in
// LateUpdate on game time (frozen while the game is paused) or, with useUnscaledTime, on real time,
// so a state played during Update is advanced in that frame whatever the creation order.
// Playing allocates nothing once every layer has been used.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/AnimationClipSet.h"
#include "platform/scene/Component.h"

namespace platform {

class SpriteRenderer;

class Animator : public Component {
public:
    std::shared_ptr<const AnimationClipSet> clips; // designer: the states
    Ref<SpriteRenderer> spriteRenderer;            // designer; null: the renderer on this object
    bool useUnscaledTime = false;                  // designer: keep playing while the game is paused
    float speed = 1.0f;                            // designer: playback rate multiplier

    static int StringToHash(std::string_view name) { return AnimationClipSet::StringToHash(name); }

    // Starts the state on the layer (-1: the lowest layer that has it) at normalizedTime (0 the
    // start, 1 the end; a looping state wraps, a one-shot state holds its last frame). The frame is
    // shown at once. An unknown state is reported once and leaves the layer as it was.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);
    // Advances every playing layer by deltaTime seconds (before speed) and shows the frame.
    void Step(float deltaTime);

    bool IsPlaying(int layer = 0) const;       // a state is set on the layer (a finished one-shot holds)
    int CurrentStateHash(int layer = 0) const; // 0 when nothing plays there
    float NormalizedTime(int layer = 0) const; // 0..1 within the state; 0 when nothing plays
    int CurrentFrame(int layer = 0) const;     // index into the state's frames; -1 when none

    void Awake() override;
    void LateUpdate() override;

private:
    struct LayerPlayback {
        int stateIndex = -1;
        float time = 0.0f; // seconds into the state, within [0, length]
    };

    const AnimationClipSet::State* StateOf(const LayerPlayback& layer) const;
    int FrameOf(const LayerPlayback& layer) const;
    void ShowFrame();

    std::vector<LayerPlayback> layers;
    const AnimationClipSet* playingSet = nullptr; // the set the layer indices refer to
    Ref<SpriteRenderer> target;
    int lastMissingHash = 0;
};

} // namespace platform
