// The game's mix: three groups (Music, Sound, Atmo), each with two gain stages in decibels.
//
// - The exposed level of a group is the player's volume, set with SetFloat("Music", dB) and read with
//   GetFloat. It starts at 0 dB (unity).
// - The snapshot level of a group comes from the active snapshot (for example "InGame" or "Paused",
//   defined by the caller with AddSnapshot) and is faded with TransitionTo.
//
// The two stages add up in decibels (they multiply as gains), so a snapshot change never undoes the
// player's volume and a volume change never cancels a snapshot fade: SetFloat does not override the
// snapshot, it sits in front of it. Anything at or below -80 dB, minus infinity included, is silence.
// Levels above +20 dB are clamped to +20 dB.
//
// Transitions interpolate linearly in decibels (a fade sounds even to the ear), with silence counted as
// -80 dB while fading; the target's exact values (minus infinity included) are taken at the end.
// Update() must be called with real (unscaled) time so that fades also run while the game is paused.
//
// The mixer owns no audio resources; the audio system listens to OnChanged and pushes new gains to
// its voices.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioMixerSnapshot.h"

namespace platform {

class AudioMixer {
public:
    static constexpr float kSilenceDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    // 0 for anything at or below -80 dB (and NaN); 10^(dB/20) otherwise.
    static float DecibelsToLinear(float decibels);
    // 20·log10(linear); minus infinity for 0 and below.
    static float LinearToDecibels(float linear);

    AudioMixer() = default;

    // Exposed levels by name ("Music", "Sound", "Atmo"). SetFloat refuses an unknown name or NaN
    // (returns false and logs); GetFloat returns false for an unknown name and leaves dB untouched.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    void SetLevel(AudioGroup group, float decibels);
    float Level(AudioGroup group) const { return exposed[Index(group)]; }

    // Adds a snapshot, or replaces the one with the same name.
    void AddSnapshot(const AudioMixerSnapshot& snapshot);
    bool HasSnapshot(std::string_view name) const;
    // Starts a fade from the current snapshot levels (wherever a running fade has got to) to the named
    // snapshot over `seconds` of real time; 0 or less switches at once. False (and a log) for an unknown
    // snapshot, which leaves the mix as it was.
    bool TransitionTo(std::string_view snapshot, float seconds);
    // Name of the snapshot the mix is at or fading to; empty before the first transition.
    const std::string& CurrentSnapshot() const { return targetName; }
    bool IsTransitioning() const { return transitionDuration > 0.0f; }
    // Advances a running fade. Negative or NaN deltas are ignored.
    void Update(float realDeltaSeconds);

    // Snapshot stage of a group (0 dB before any snapshot is used).
    float SnapshotLevel(AudioGroup group) const { return snapshot[Index(group)]; }
    // Exposed + snapshot, in decibels.
    float EffectiveDecibels(AudioGroup group) const;
    // The linear factor a voice of this group is multiplied with.
    float GroupGain(AudioGroup group) const { return gains[Index(group)]; }

    // Called after any change of a group gain (one call per change, not per group).
    void SetOnChanged(std::function<void()> callback) { onChanged = std::move(callback); }

private:
    static int Index(AudioGroup group) { return static_cast<int>(group); }
    const AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    void Recompute();

    std::array<float, kAudioGroupCount> exposed{0.0f, 0.0f, 0.0f};
    std::array<float, kAudioGroupCount> snapshot{0.0f, 0.0f, 0.0f};
    std::array<float, kAudioGroupCount> gains{1.0f, 1.0f, 1.0f};

    std::vector<AudioMixerSnapshot> snapshots;
    std::string targetName;
    std::array<float, kAudioGroupCount> fadeFrom{};
    std::array<float, kAudioGroupCount> fadeTo{};
    float transitionDuration = 0.0f;
    float transitionElapsed = 0.0f;

    std::function<void()> onChanged;
};

} // namespace platform
