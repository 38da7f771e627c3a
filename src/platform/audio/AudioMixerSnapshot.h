// A named mix: one level in decibels per mixer group. The mixer fades between snapshots; a snapshot
// holds a level for every group, so moving to it fully defines the mix.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/audio/AudioGroup.h"

namespace platform {

struct AudioMixerSnapshot {
    std::string name;
    // Decibels per group, indexed by AudioGroup; 0 dB leaves the group as its exposed level says.
    std::array<float, kAudioGroupCount> levels{0.0f, 0.0f, 0.0f};

    AudioMixerSnapshot() = default;
    AudioMixerSnapshot(std::string name_, float musicDb, float soundDb, float atmoDb)
        : name(std::move(name_)), levels{musicDb, soundDb, atmoDb} {}

    float Level(AudioGroup group) const { return levels[static_cast<int>(group)]; }
    AudioMixerSnapshot& SetLevel(AudioGroup group, float decibels) {
        levels[static_cast<int>(group)] = decibels;
        return *this;
    }
};

} // namespace platform
