// Building blocks shared by the sound recipes: buffers, envelopes, oscillators and loop helpers.
// All sounds are mono at kRate.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace sfxgen {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

inline int Samples(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
inline float Seconds(int sample) {
    return static_cast<float>(sample) / kRate;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Interpolation on a log scale, for frequencies: halfway from 100 to 400 Hz is 200 Hz.
inline float Expo(float a, float b, float t) {
    return a * std::pow(b / a, t);
}
inline float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}
inline float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// Linear attack, then exponential decay with time constant `decay` (seconds).
float AttackDecay(float t, float attack, float decay);
// Attack, decay to sustain, hold until `length`, release: the shape of a played note.
float Adsr(float t, float length, float attack, float decay, float sustain, float release);
// Smooth 0 → 1 → 0 over [0, length] peaking at `peakAt` (a fraction): for swooshes.
float Swell(float t, float length, float peakAt);

// Band-limited sawtooth and pulse from a phase in [0, 1) and its per-sample increment.
float PolyBlepSaw(float phase, float increment);
float PolyBlepPulse(float phase, float increment, float width);

// Adds src into dst at offset; with wrap, what runs past the end comes in again at the start, which is
// how notes and events of a loop ring over its seam.
void MixInto(Buffer& dst, const Buffer& src, int offset, float gain, bool wrap = false);

// Runs a per-sample process over a loop twice and keeps the second pass, so that filters, delays and
// reverbs enter the loop in the state they leave it: the seam is as smooth as any other sample.
// process(sampleIndex, input) returns the output sample.
Buffer ProcessLoop(const Buffer& in, const std::function<float(int, float)>& process);

void Normalize(Buffer& buffer, float peak);
void FadeEdges(Buffer& buffer, float fadeIn, float fadeOut);
void SoftClip(Buffer& buffer, float drive);
// Removes the DC offset with a gentle high-pass (cutoff in Hz); circular for loops.
void HighPass(Buffer& buffer, float cutoff, bool circular);
float Peak(const Buffer& buffer);
float Rms(const Buffer& buffer);

} // namespace sfxgen
