// The mixer groups a sound can be routed to. Each group has one exposed level in the mixer, named by
// AudioGroupName ("Music", "Sound", "Atmo").
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class AudioGroup { Music = 0, Sound = 1, Atmo = 2 };

inline constexpr int kAudioGroupCount = 3;

constexpr std::string_view AudioGroupName(AudioGroup group) {
    switch (group) {
    case AudioGroup::Music: return "Music";
    case AudioGroup::Sound: return "Sound";
    case AudioGroup::Atmo: return "Atmo";
    }
    return "";
}

constexpr std::optional<AudioGroup> AudioGroupFromName(std::string_view name) {
    for (int i = 0; i < kAudioGroupCount; ++i) {
        if (AudioGroupName(static_cast<AudioGroup>(i)) == name) return static_cast<AudioGroup>(i);
    }
    return std::nullopt;
}

} // namespace platform
