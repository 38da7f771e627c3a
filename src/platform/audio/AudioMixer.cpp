/*
 * Turns two decibel stages per group into the linear gains that voices multiply with. SetFloat and
 * SetLevel write the exposed stage, TransitionTo and Update move the snapshot stage, and these
 * paths end in Recompute, which refreshes the cached gains and fires the callback. A fade works on
 * copied start and end levels, with transitionDuration above zero as the sign that it is running,
 * so without calls to Update it stays at its start.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {
float ClampLevel(float decibels) {
    return std::min(decibels, AudioMixer::kMaxDecibels);
}

// Silence has no position on a decibel line; fades treat it as the silence threshold.
float FadeLevel(float decibels) {
    return std::max(decibels, AudioMixer::kSilenceDecibels);
}
} // namespace

float AudioMixer::DecibelsToLinear(float decibels) {
    if (!(decibels > kSilenceDecibels)) return 0.0f;
    // The sum of the two stages can pass the limit that the exposed and target levels keep on
    // their own: +15 dB and +10 dB make 25, which is cut to 20 and gives a gain of 10.
    return std::pow(10.0f, ClampLevel(decibels) / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
    if (!(linear > 0.0f)) return -std::numeric_limits<float>::infinity();
    return 20.0f * std::log10(linear);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    std::optional<AudioGroup> group = AudioGroupFromName(name);
    if (!group) {
        Log::Warning("Audio mixer has no exposed level \"" + std::string(name) + "\"");
        return false;
    }
    if (std::isnan(decibels)) {
        Log::Warning("Audio mixer level \"" + std::string(name) + "\" refused a value that is not a number");
        return false;
    }
    SetLevel(*group, decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    std::optional<AudioGroup> group = AudioGroupFromName(name);
    if (!group) return false;
    decibels = exposed[Index(*group)];
    return true;
}

void AudioMixer::SetLevel(AudioGroup group, float decibels) {
    if (std::isnan(decibels)) return;
    exposed[Index(group)] = ClampLevel(decibels);
    Recompute();
}

void AudioMixer::AddSnapshot(const AudioMixerSnapshot& added) {
    for (AudioMixerSnapshot& s : snapshots) {
        if (s.name == added.name) {
            s = added;
            return;
        }
    }
    snapshots.push_back(added);
}

bool AudioMixer::HasSnapshot(std::string_view name) const {
    return FindSnapshot(name) != nullptr;
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const AudioMixerSnapshot& s : snapshots) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool AudioMixer::TransitionTo(std::string_view name, float seconds) {
    const AudioMixerSnapshot* target = FindSnapshot(name);
    if (!target) {
        Log::Warning("Audio mixer has no snapshot \"" + std::string(name) + "\"");
        return false;
    }
    targetName = target->name;
    for (int i = 0; i < kAudioGroupCount; ++i) {
        fadeFrom[i] = snapshot[i];
        // The levels are copied, so replacing the snapshot later does not disturb this fade. A NaN
        // level counts as 0 dB, because it would otherwise spread into the group's sum.
        fadeTo[i] = std::isnan(target->levels[i]) ? 0.0f : ClampLevel(target->levels[i]);
    }
    transitionElapsed = 0.0f;
    if (seconds > 0.0f) {
        transitionDuration = seconds;
    } else {
        // A NaN duration also ends up here. Zero cancels a fade still running, so Update cannot
        // overwrite the levels set now.
        transitionDuration = 0.0f;
        snapshot = fadeTo;
        Recompute();
    }
    return true;
}

void AudioMixer::Update(float realDeltaSeconds) {
    if (transitionDuration <= 0.0f || !(realDeltaSeconds >= 0.0f)) return;
    transitionElapsed += realDeltaSeconds;
    if (transitionElapsed >= transitionDuration) {
        snapshot = fadeTo;
        transitionDuration = 0.0f;
        transitionElapsed = 0.0f;
    } else {
        float t = transitionElapsed / transitionDuration;
        for (int i = 0; i < kAudioGroupCount; ++i) {
            // From 0 dB to minus infinity over 2 seconds, 0.5 seconds gives t = 0.25 and -20 dB;
            // without the -80 floor the product would be infinite at once.
            float from = FadeLevel(fadeFrom[i]);
            snapshot[i] = from + (FadeLevel(fadeTo[i]) - from) * t;
        }
    }
    Recompute();
}

float AudioMixer::EffectiveDecibels(AudioGroup group) const {
    return exposed[Index(group)] + snapshot[Index(group)];
}

void AudioMixer::Recompute() {
    bool changed = false;
    for (int i = 0; i < kAudioGroupCount; ++i) {
        float gain = DecibelsToLinear(exposed[i] + snapshot[i]);
        if (gain != gains[i]) {
            gains[i] = gain;
            changed = true;
        }
    }
    // Called after the loop so that a callback reading several groups sees none with an old gain.
    if (changed && onChanged) onChanged();
}

} // namespace platform
