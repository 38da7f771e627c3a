/*
 * Sums parallel damped combs, then runs the sum through all-passes in series; delay lines keep
 * their contents between calls, so a tail carries into the next buffer.
 */
#include "Reverb.h"

namespace sfxgen {

namespace {
// Mutually prime delay lengths (samples at 44.1 kHz) so the echoes never line up into a pitch.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPassLengths = {556, 441, 341, 225};
} // namespace

// A roomSize of 0 to 1 gives feedback of 0.7 to 0.98; at 1.0 the echoes would no longer die away.
Reverb::Reverb(float roomSize, float damping) : feedback(0.7f + 0.28f * roomSize), damp(damping * 0.4f) {
    for (std::size_t i = 0; i < combs.size(); ++i) combs[i].line.assign(kCombLengths[i], 0.0f);
    for (std::size_t i = 0; i < allPasses.size(); ++i) allPasses[i].line.assign(kAllPassLengths[i], 0.0f);
}

float Reverb::Process(float in) {
    const float input = in * 0.015f;
    float out = 0.0f;
    for (Comb& c : combs) {
        float y = c.line[c.pos];
        c.filter = y * (1.0f - damp) + c.filter * damp;
        c.line[c.pos] = input + c.filter * feedback;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : allPasses) {
        float delayed = a.line[a.pos];
        // Must come before out is overwritten, as the line stores this stage's input.
        a.line[a.pos] = out + delayed * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = delayed - out;
    }
    return out;
}

void Reverb::Apply(std::vector<float>& buffer, float wet, float dry, bool circular) {
    if (circular) {
        // Output is dropped; this pass only fills the delay lines, so the next one starts with the
        // buffer's end still ringing, as in a repeating loop.
        for (float v : buffer) Process(v);
    }
    for (float& v : buffer) v = dry * v + wet * Process(v);
}

} // namespace sfxgen
