// GhostRun: one recorded run of a car, the "ghost" a person can race: the car's pose (position,
// heading, the side it lies on, whether it was shown) and its hook (out or not, where it held)
// sampled at a fixed rate of race time, and the run's race time and driver name. At drawing time
// the pose between two samples is interpolated (position and hook point linearly, the heading along
// the shorter arc); the side, the hook's state and the car's visibility are those of the earlier
// sample.
//
// The stored form (Encode/Decode) is a versioned binary record carried as base64 text, since the
// preference store keeps integers, floats and texts. Little-endian:
//   "TRGH", u16 version (1), u16 samples per second, u32 sample count, f32 race time,
//   u8 name length, the name (UTF-8), then per sample 16 bytes: f32 x, f32 y (metres),
//   u16 heading (1/65536 of a turn), u8 flags (bits 0-2 side, bit 3 hook out, bit 4 car shown),
//   u8 0, i16 hook x and i16 hook y relative to the car (centimetres); last an FNV-1a checksum of
//   everything before it.
// At 20 samples a second a minute of racing is 1200 samples: 19,200 bytes of record, 25,600 bytes
// of text. A stored run is at most maxSamples samples long (at most 128 KiB of text), so the ghosts
// of every track the game can list stay far below the preference file's own cap.
//
// Decode is a reader of outside data: it refuses, with a reason, text over maxTextBytes, bad
// base64, another format or version, counts out of bounds, a length that does not match the
// count, values that are not finite or out of range, and a checksum that does not match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"

namespace game {

class GhostRun {
public:
    static constexpr uint16_t formatVersion = 1;
    static constexpr int minSampleRate = 1;
    static constexpr int maxSampleRate = 60;
    static constexpr int defaultSampleRate = 20; // the recorder's, when tuning.json does not say
    static constexpr size_t maxSamples = 6000;
    static constexpr size_t maxNameBytes = 32;
    static constexpr int maxSides = 8;
    static constexpr float maxCoordinate = 1.0e6f; // metres
    static constexpr size_t headerBytes = 17;      // up to the name
    static constexpr size_t sampleBytes = 16;
    static constexpr size_t checksumBytes = 4;
    static constexpr size_t maxRecordBytes =
        headerBytes + maxNameBytes + maxSamples * sampleBytes + checksumBytes;
    static constexpr size_t maxTextBytes = (maxRecordBytes + 2) / 3 * 4;

    struct Pose {
        platform::Vector2 position;
        float angle = 0.0f; // radians, the car's +x from the world's +x
        int side = 0;
        bool ropeOut = false;
        platform::Vector2 hookPoint; // world, metres; meaningful while ropeOut
        bool shown = false;
    };

    int sampleRate = defaultSampleRate;
    float raceTime = 0.0f;
    std::string playerName;
    std::vector<Pose> samples;

    bool Empty() const { return samples.empty(); }
    // Seconds covered by the samples.
    float Duration() const;
    // The pose at race time t (seconds). Before the first sample: the first; after the last: the
    // last, not shown (the run is over). Allocates nothing.
    Pose At(float t) const;

    // The stored text of this run (the samples as they will read back: quantised heading and hook).
    void Encode(std::string& out) const;
    // Reads a stored run into out; false with a reason (out left empty) when the text is refused.
    static bool Decode(std::string_view text, GhostRun& out, std::string* reason);
    // The race time a stored text's header gives, read from its first bytes only (nothing of the
    // rest is checked); false when those do not start a record of this format.
    static bool PeekRaceTime(std::string_view text, float& raceTime);

    // The pose as the stored form keeps it (heading to 1/65536 turn, hook offset to the centimetre).
    static Pose Quantised(const Pose& pose);
};

} // namespace game
