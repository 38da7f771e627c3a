// Test support: an audio system on the loopback device that the test renders by hand, and helpers to
// make clips and measure what comes out.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace audiotest {

inline std::vector<float> Sine(float frequency, float seconds, float amplitude = 0.25f, int rate = 44100) {
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * frequency *
                                          static_cast<float>(i) / static_cast<float>(rate));
    }
    return samples;
}

struct Loudness {
    float left = 0.0f;
    float right = 0.0f;
    float Both() const { return std::sqrt(0.5f * (left * left + right * right)); }
};

class LoopbackAudio : public ::testing::Test {
protected:
    static platform::AudioSystemDef Def() {
        platform::AudioSystemDef def;
        def.forceLoopback = true;
        def.renderLoopbackInUpdate = false;
        return def;
    }

    std::shared_ptr<platform::AudioClip> SineClip(float seconds, float frequency = 440.0f) {
        std::vector<float> samples = Sine(frequency, seconds);
        return platform::AudioClip::FromSamples("sine", samples, 1, 44100);
    }

    // RMS of each output channel over the next `seconds` of rendered sound.
    Loudness Render(float seconds) {
        int frames = static_cast<int>(seconds * static_cast<float>(audio.Frequency()));
        buffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
        EXPECT_TRUE(audio.RenderLoopback(buffer.data(), frames));
        double l = 0.0, r = 0.0;
        for (int i = 0; i < frames; ++i) {
            l += double(buffer[2 * i]) * buffer[2 * i];
            r += double(buffer[2 * i + 1]) * buffer[2 * i + 1];
        }
        return {static_cast<float>(std::sqrt(l / frames)), static_cast<float>(std::sqrt(r / frames))};
    }

    platform::AudioSystem audio{Def()};
    std::vector<float> buffer;
};

// A steady tone of the test sine at full volume comes out clearly above this; silence stays far below.
inline constexpr float kAudible = 0.01f;
inline constexpr float kSilent = 1e-5f;

} // namespace audiotest
