/*
 * Shapes, generates and post-processes mono sample buffers. The envelopes and oscillators keep no
 * state: the caller advances time and phase and passes them in for each sample. The buffer
 * functions work on whole sounds, mostly in place, while Peak() and Rms() just measure and
 * ProcessLoop() returns a new buffer. HighPass() joins the parts, driving a filter straight
 * through a one-shot sound or through ProcessLoop() for a loop.
 */
#include "Synth.h"

#include <algorithm>

#include "SvfFilter.h"

namespace sfxgen {

float AttackDecay(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // With attack 0 this test fails for any t that gets here, so there is no division by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0.0f) return 0.0f;
    auto held = [&](float u) {
        if (u < attack) return u / attack;
        u -= attack;
        return sustain + (1.0f - sustain) * std::exp(-u / decay);
    };
    if (t < length) return held(t);
    // Release falls from the level really reached, not from sustain: a note of 0.05 s with an
    // attack of 0.1 s fades from 0.5 without a jump.
    const float atRelease = held(length);
    const float r = (t - length) / release;
    return r >= 1.0f ? 0.0f : atRelease * (1.0f - r) * (1.0f - r);
}

float Swell(float t, float length, float peakAt) {
    if (t <= 0.0f || t >= length) return 0.0f;
    const float x = t / length;
    // Two ramps meet at 1. With peakAt 0.25, both x = 0.125 and x = 0.625 give 0.5.
    const float u = x < peakAt ? x / peakAt : 1.0f - (x - peakAt) / (1.0f - peakAt);
    // Smoothstep both ways: no corners to click.
    return u * u * (3.0f - 2.0f * u);
}

namespace {
// Correction within one increment of the phase's wrap: it tends to 1 just before and is -1 at 0,
// so the saw passes through 0 there instead of leaping from 1 to -1.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
} // namespace

float PolyBlepSaw(float phase, float increment) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, increment);
}

float PolyBlepPulse(float phase, float increment, float width) {
    float v = phase < width ? 1.0f : -1.0f;
    v += PolyBlep(phase, increment);
    float shifted = phase - width;
    // The falling edge needs its own phase, brought back into [0, 1).
    if (shifted < 0.0f) shifted += 1.0f;
    v -= PolyBlep(shifted, increment);
    return v;
}

void MixInto(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap) {
    const int n = static_cast<int>(dst.size());
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        int at = offset + static_cast<int>(i);
        if (wrap) {
            at %= n;
            // % keeps the sign: -3 in a loop of 10 must land on 7.
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        dst[static_cast<size_t>(at)] += gain * src[i];
    }
}

Buffer ProcessLoop(const Buffer& in, const std::function<float(int, float)>& process) {
    const int n = static_cast<int>(in.size());
    for (int i = 0; i < n; ++i) process(i, in[static_cast<size_t>(i)]);
    Buffer out(in.size());
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = process(i, in[static_cast<size_t>(i)]);
    return out;
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float v : buffer) peak = std::max(peak, std::fabs(v));
    return peak;
}

float Rms(const Buffer& buffer) {
    double sum = 0.0;
    for (float v : buffer) sum += double(v) * v;
    return buffer.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

void Normalize(Buffer& buffer, float peak) {
    const float current = Peak(buffer);
    if (current <= 0.0f) return;
    const float gain = peak / current;
    for (float& v : buffer) v *= gain;
}

void FadeEdges(Buffer& buffer, float fadeIn, float fadeOut) {
    const int n = static_cast<int>(buffer.size());
    const int in = std::min(Samples(fadeIn), n);
    const int out = std::min(Samples(fadeOut), n);
    for (int i = 0; i < in; ++i)
        buffer[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    for (int i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(out);
        // Counts back from the last sample, which becomes exactly 0.
        buffer[static_cast<size_t>(n - 1 - i)] *= g * g;
    }
}

void SoftClip(Buffer& buffer, float drive) {
    // Scaled so that an input of 1 still comes out as 1; drive must not be 0.
    const float norm = 1.0f / std::tanh(drive);
    for (float& v : buffer) v = std::tanh(v * drive) * norm;
}

void HighPass(Buffer& buffer, float cutoff, bool circular) {
    SvfFilter hp;
    hp.Set(cutoff, 0.7071f, kRate);
    if (circular) {
        buffer = ProcessLoop(buffer, [&](int, float x) { return hp.High(x); });
    } else {
        for (float& v : buffer) v = hp.High(v);
    }
}

} // namespace sfxgen
