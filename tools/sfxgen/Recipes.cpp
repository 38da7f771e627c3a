#include "Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "Noise.h"
#include "Reverb.h"
#include "SvfFilter.h"

namespace sfxgen {

namespace {

// ---------------------------------------------------------------------------------------------------
// Shared voices

struct Mode {
    float freq;
    float decay;
    float amp;
};

// Struck metal, wood or plastic: a few inharmonic partials, each dying at its own rate.
Buffer Modal(const std::vector<Mode>& modes, float seconds, Noise& noise, float attack = 0.0004f) {
    Buffer out(static_cast<size_t>(Samples(seconds)), 0.0f);
    for (const Mode& m : modes) {
        const float phase = noise.Uniform() * kTwoPi;
        for (size_t i = 0; i < out.size(); ++i) {
            const float t = Seconds(static_cast<int>(i));
            out[i] += m.amp * AttackDecay(t, attack, m.decay) * std::sin(kTwoPi * m.freq * t + phase);
        }
    }
    return out;
}

// A tone gliding exponentially from f0 to f1 over `glide` seconds, with a touch of second harmonic.
Buffer Chirp(float f0, float f1, float glide, float seconds, float attack, float decay, float second = 0.0f) {
    Buffer out(static_cast<size_t>(Samples(seconds)), 0.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float f = Expo(f0, f1, Clamp01(t / glide));
        phase += f / kRate;
        phase -= std::floor(phase);
        out[i] = AttackDecay(t, attack, decay) *
                 (std::sin(kTwoPi * phase) + second * std::sin(2.0f * kTwoPi * phase));
    }
    return out;
}

// Noise through a band-pass whose centre follows centre(t); gain(t) shapes it.
template <typename Centre, typename Gain>
Buffer SweptNoise(float seconds, float q, Noise& noise, Centre centre, Gain gain, bool pink = false) {
    Buffer out(static_cast<size_t>(Samples(seconds)), 0.0f);
    SvfFilter f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        f.Set(centre(t), q, kRate);
        out[i] = gain(t) * f.Band(pink ? noise.Pink() : noise.White());
    }
    return out;
}

// A short click: the very first millisecond of any hit.
Buffer Click(float centre, float decay, Noise& noise) {
    Buffer out(static_cast<size_t>(Samples(decay * 8.0f)), 0.0f);
    SvfFilter f;
    f.Set(centre, 1.2f, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = AttackDecay(Seconds(static_cast<int>(i)), 0.0002f, decay) * f.Band(noise.White());
    }
    return out;
}

// A low thump: a sine dropping in pitch, the body of impacts and explosions.
Buffer Thump(float f0, float f1, float seconds, float decay) {
    return Chirp(f0, f1, decay * 2.5f, seconds, 0.002f, decay, 0.15f);
}

// ---------------------------------------------------------------------------------------------------
// Engine: combustion pulses ringing an exhaust of a few resonances, like a real pipe does.

struct Resonance {
    float freq;
    float q;
    float gain;
};

struct EngineTone {
    float pulseDecay; // seconds; shorter is snappier
    float noiseMix;   // share of noise in a pulse: rasp
    float bodyCutoff; // the low thud of each firing
    float bodyGain;
    std::vector<Resonance> resonances;
    float drive; // saturation of the whole
    float outputCutoff;
};

struct Firing {
    float time;
    float amp;
};

Buffer RenderEngine(const std::vector<Firing>& firings, float seconds, const EngineTone& tone, bool loop,
                    std::uint32_t seed) {
    Noise noise(seed);
    Buffer excitation(static_cast<size_t>(Samples(seconds)), 0.0f);
    Buffer pulse(static_cast<size_t>(Samples(0.02f)), 0.0f);
    for (const Firing& firing : firings) {
        for (size_t i = 0; i < pulse.size(); ++i) {
            const float t = Seconds(static_cast<int>(i));
            const float env = (1.0f - std::exp(-t / 0.0004f)) * std::exp(-t / tone.pulseDecay);
            pulse[i] = env * ((1.0f - tone.noiseMix) + tone.noiseMix * noise.White());
        }
        MixInto(excitation, pulse, Samples(firing.time), firing.amp, loop);
    }

    SvfFilter body;
    body.Set(tone.bodyCutoff, 0.9f, kRate);
    std::vector<SvfFilter> pipes(tone.resonances.size());
    for (size_t k = 0; k < pipes.size(); ++k)
        pipes[k].Set(tone.resonances[k].freq, tone.resonances[k].q, kRate);
    auto resonate = [&](int, float x) {
        float y = body.Low(x) * tone.bodyGain;
        for (size_t k = 0; k < pipes.size(); ++k) y += pipes[k].Band(x) * tone.resonances[k].gain;
        return y;
    };
    Buffer y;
    if (loop) {
        y = ProcessLoop(excitation, resonate);
    } else {
        y.resize(excitation.size());
        for (size_t i = 0; i < y.size(); ++i) y[i] = resonate(static_cast<int>(i), excitation[i]);
    }
    Normalize(y, 1.0f);
    SoftClip(y, tone.drive);
    SvfFilter out;
    out.Set(tone.outputCutoff, 0.7071f, kRate);
    if (loop) {
        y = ProcessLoop(y, [&](int, float x) { return out.Low(x); });
    } else {
        for (float& v : y) v = out.Low(v);
    }
    HighPass(y, 28.0f, loop);
    return y;
}

// The engine loops play all race long, two cars at once, under every other sound: they are mastered
// well below the event sounds (about -21 dBFS peak, -31 dBFS RMS) so that the events stand out of a
// two-player mix and it keeps its headroom (the race sound test measures both).
constexpr float kEngineLoopPeak = 0.09f;
// A stuck engine is a warning (it overheats and blows up): it rises above the running ones.
constexpr float kStrainedLoopPeak = 0.16f;

// Evenly spaced firings of a four-cylinder engine over a loop: each cylinder fires a little differently
// and no two firings are quite alike, which is what makes it sound like a motor and not a buzzer.
std::vector<Firing> LoopFirings(int count, float seconds, const std::array<float, 4>& cylinders,
                                float ampJitter, float timeJitter, Noise& noise) {
    std::vector<Firing> firings;
    const float period = seconds / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float amp = cylinders[static_cast<size_t>(i % 4)] * (1.0f + ampJitter * noise.White());
        firings.push_back({static_cast<float>(i) * period + timeJitter * period * noise.White(), amp});
    }
    return firings;
}

const EngineTone kWarmEngine{0.0008f,
                             0.3f,
                             170.0f,
                             0.5f,
                             {{105.0f, 1.2f, 0.35f},
                              {240.0f, 2.5f, 1.0f},
                              {520.0f, 3.0f, 1.1f},
                              {1150.0f, 3.0f, 1.3f},
                              {2600.0f, 2.0f, 0.7f}},
                             1.9f,
                             5000.0f};

Buffer EngineLoop() {
    // 96 firings a second: a four-cylinder at 2880 rpm, a relaxed cruise.
    Noise noise(11);
    const float seconds = 1.0f;
    auto firings = LoopFirings(96, seconds, {1.0f, 0.84f, 0.94f, 0.8f}, 0.07f, 0.008f, noise);
    Buffer y = RenderEngine(firings, seconds, kWarmEngine, true, 12);
    Normalize(y, kEngineLoopPeak);
    return y;
}

Buffer EngineStrainedLoop() {
    // Flat out and going nowhere: high revs, one lazy cylinder, rough firings, intake hiss and a whine.
    Noise noise(21);
    const float seconds = 1.0f;
    auto firings = LoopFirings(168, seconds, {1.0f, 0.66f, 0.95f, 0.58f}, 0.2f, 0.02f, noise);
    const EngineTone strained{0.0005f,
                              0.5f,
                              230.0f,
                              0.4f,
                              {{175.0f, 2.0f, 0.6f},
                               {430.0f, 4.0f, 1.0f},
                               {960.0f, 5.0f, 1.0f},
                               {2150.0f, 4.0f, 0.8f},
                               {3900.0f, 3.0f, 0.4f}},
                              3.6f,
                              6500.0f};
    Buffer y = RenderEngine(firings, seconds, strained, true, 22);

    // Labouring: the revs hunt a little, twice a second (whole cycles per loop keep the seam clean).
    for (size_t i = 0; i < y.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        y[i] *= 0.88f + 0.12f * std::sin(kTwoPi * 2.0f * t);
    }
    // Gear whine at eight times the firing rate, wobbling three times per loop.
    float phase = 0.0f;
    for (size_t i = 0; i < y.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float f = 1344.0f * (1.0f + 0.004f * std::sin(kTwoPi * 3.0f * t));
        phase += f / kRate;
        phase -= std::floor(phase);
        y[i] += 0.05f * std::sin(kTwoPi * phase);
    }
    // Intake hiss pulsing with the firings.
    Buffer hiss(y.size());
    Noise hissNoise(23);
    for (float& v : hiss) v = hissNoise.White();
    SvfFilter bp;
    bp.Set(2800.0f, 1.5f, kRate);
    hiss = ProcessLoop(hiss, [&](int i, float x) {
        const float firingPhase = std::fmod(Seconds(i) * 168.0f, 1.0f);
        return bp.Band(x) * (0.5f + 0.5f * std::exp(-firingPhase * 4.0f));
    });
    MixInto(y, hiss, 0, 0.12f);
    Normalize(y, kStrainedLoopPeak);
    return y;
}

Buffer Ignition() {
    const float seconds = 1.9f;
    Noise noise(31);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);

    // Solenoid clack, then the starter motor: a whirring saw, chugging against each compression.
    MixInto(y,
            Modal({{1450.0f, 0.03f, 0.6f}, {2630.0f, 0.02f, 0.4f}, {4100.0f, 0.012f, 0.25f}}, 0.15f, noise),
            0, 0.5f);
    {
        SvfFilter lp;
        lp.Set(1400.0f, 0.9f, kRate);
        float phase = 0.0f;
        const float crankEnd = 0.68f;
        for (int i = 0; i < Samples(crankEnd + 0.1f); ++i) {
            const float t = Seconds(i);
            const float f = Lerp(190.0f, 245.0f, Clamp01(t / crankEnd));
            const float inc = f / kRate;
            phase += inc;
            phase -= std::floor(phase);
            const float chug = 0.45f + 0.55f * std::pow(0.5f + 0.5f * std::sin(kTwoPi * 8.5f * t), 2.0f);
            const float env = Clamp01((t - 0.04f) / 0.05f) * Clamp01((crankEnd + 0.08f - t) / 0.08f);
            y[static_cast<size_t>(i)] +=
                0.28f * env * chug * lp.Low(PolyBlepSaw(phase, inc) + 0.3f * noise.White());
        }
    }
    // Cranking thumps through the engine, then it catches: a few ragged firings, a rev, and it settles
    // at the cruising engine's own firing rate so the loop takes over without a jump.
    std::vector<Firing> firings;
    for (int k = 0; k < 6; ++k) firings.push_back({0.07f + k / 8.5f, 0.25f + 0.1f * noise.Uniform()});
    float phase = 0.0f;
    for (int i = Samples(0.66f); i < Samples(seconds); ++i) {
        const float t = Seconds(i);
        float f;
        if (t < 0.95f) {
            f = Expo(28.0f, 165.0f, Clamp01((t - 0.66f) / 0.29f));
        } else {
            f = Lerp(165.0f, 96.0f, Clamp01((t - 0.95f) / 0.5f));
        }
        phase += f / kRate;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            const bool ragged = t < 0.8f;
            firings.push_back({t, ragged ? 0.5f + 0.5f * noise.Uniform() : 0.92f + 0.08f * noise.White()});
        }
    }
    Buffer engine = RenderEngine(firings, seconds, kWarmEngine, false, 32);
    for (size_t i = 0; i < engine.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The rev blips louder than the idle it falls back to.
        engine[i] *= 0.75f + 0.25f * std::exp(-std::pow((t - 0.98f) / 0.18f, 2.0f));
    }
    MixInto(y, engine, 0, 0.9f);
    FadeEdges(y, 0.001f, 0.35f);
    Normalize(y, 0.8f);
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Car events

Buffer Explosion() {
    const float seconds = 2.6f;
    Noise noise(41);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);

    MixInto(y, Thump(72.0f, 26.0f, 1.2f, 0.22f), 0, 1.0f);
    // The blast: noise whose brightness collapses as the fireball rolls out.
    MixInto(y,
            SweptNoise(
                seconds, 0.8f, noise, [](float t) { return Expo(5000.0f, 150.0f, Clamp01(t / 0.75f)); },
                [](float t) {
                    return AttackDecay(t, 0.003f, 0.3f) * 0.75f + AttackDecay(t, 0.02f, 0.9f) * 0.3f;
                }),
            0, 1.4f);
    // The fireball's roar in the middle of the spectrum.
    MixInto(y,
            SweptNoise(
                seconds, 1.1f, noise, [](float t) { return Expo(900.0f, 320.0f, Clamp01(t / 1.0f)); },
                [](float t) { return AttackDecay(t, 0.01f, 0.45f); }, true),
            0, 1.2f);
    // Rumble that lingers.
    {
        SvfFilter lp;
        lp.Set(260.0f, 0.7f, kRate);
        for (size_t i = 0; i < y.size(); ++i) {
            const float t = Seconds(static_cast<int>(i));
            y[i] += 0.9f * AttackDecay(t, 0.04f, 0.75f) * lp.Low(noise.Brown());
        }
    }
    // Crackle of burning bits, thinning out.
    for (int k = 0; k < 70; ++k) {
        const float t = 0.03f + 1.7f * std::pow(noise.Uniform(), 1.8f);
        MixInto(y, Click(noise.Uniform(1800.0f, 5200.0f), 0.0015f, noise), Samples(t),
                0.5f * std::exp(-t / 0.7f) * noise.Uniform(0.3f, 1.0f));
    }
    // Debris: a few metal pieces landing.
    for (int k = 0; k < 5; ++k) {
        const float t = noise.Uniform(0.45f, 1.5f);
        const float base = noise.Uniform(900.0f, 1700.0f);
        MixInto(y,
                Modal({{base, 0.035f, 1.0f}, {base * 2.31f, 0.025f, 0.6f}, {base * 3.89f, 0.015f, 0.4f}},
                      0.2f, noise),
                Samples(t), 0.035f * noise.Uniform(0.5f, 1.0f));
    }
    Normalize(y, 1.0f);
    SoftClip(y, 2.2f);
    Reverb room(0.55f, 0.5f);
    room.Apply(y, 0.3f, 1.0f, false);
    HighPass(y, 25.0f, false);
    FadeEdges(y, 0.0005f, 0.5f);
    Normalize(y, 0.95f);
    return y;
}

Buffer Flip() {
    const float seconds = 0.6f;
    Noise noise(51);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);
    // Up and over: a rising swish and a little cartoon lift in pitch.
    MixInto(y,
            SweptNoise(
                0.26f, 2.2f, noise, [](float t) { return Expo(600.0f, 3200.0f, Clamp01(t / 0.2f)); },
                [](float t) { return Swell(t, 0.26f, 0.7f); }),
            0, 0.8f);
    MixInto(y, Chirp(300.0f, 780.0f, 0.18f, 0.22f, 0.03f, 0.12f, 0.3f), 0, 0.12f);
    // Landing on the other side, with a bounce.
    for (auto [at, gain] : {std::pair{0.22f, 1.0f}, std::pair{0.31f, 0.45f}}) {
        const int offset = Samples(at);
        MixInto(y, Thump(120.0f, 62.0f, 0.25f, 0.06f), offset, 0.8f * gain);
        MixInto(y, Click(1300.0f, 0.008f, noise), offset, 0.5f * gain);
        MixInto(y,
                Modal({{430.0f, 0.07f, 0.5f},
                       {980.0f, 0.05f, 0.4f},
                       {1630.0f, 0.04f, 0.3f},
                       {2760.0f, 0.03f, 0.2f}},
                      0.25f, noise),
                offset, 0.35f * gain);
    }
    FadeEdges(y, 0.002f, 0.1f);
    Normalize(y, 0.85f);
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Grappling hook

Buffer HookThrow() {
    const float seconds = 0.5f;
    Noise noise(61);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);
    // The hook whirls out: a whoosh that rises as it leaves and falls away, in two layers an octave apart.
    auto centre = [](float t) {
        return t < 0.17f ? Expo(420.0f, 2300.0f, t / 0.17f)
                         : Expo(2300.0f, 850.0f, Clamp01((t - 0.17f) / 0.33f));
    };
    MixInto(y, SweptNoise(seconds, 4.5f, noise, centre, [](float t) { return Swell(t, 0.5f, 0.32f); }), 0,
            1.0f);
    MixInto(y,
            SweptNoise(
                seconds, 2.0f, noise, [&](float t) { return 0.5f * centre(t); },
                [](float t) { return Swell(t, 0.5f, 0.3f); }, true),
            0, 0.9f);
    // The line paying out: a thin zip on top.
    MixInto(y,
            SweptNoise(
                0.3f, 6.0f, noise, [](float t) { return Expo(5200.0f, 3600.0f, Clamp01(t / 0.3f)); },
                [](float t) { return Swell(t, 0.3f, 0.25f); }),
            Samples(0.05f), 0.25f);
    FadeEdges(y, 0.002f, 0.05f);
    Normalize(y, 0.8f);
    return y;
}

Buffer HookAttach() {
    const float seconds = 0.65f;
    Noise noise(71);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);
    // Steel on steel: a bright inharmonic ring over a dull thud, then the chain settles.
    MixInto(y,
            Modal({{620.0f, 0.22f, 1.0f},
                   {1187.0f, 0.16f, 0.7f},
                   {1741.0f, 0.12f, 0.6f},
                   {2493.0f, 0.09f, 0.5f},
                   {3312.0f, 0.06f, 0.35f},
                   {4570.0f, 0.04f, 0.25f},
                   {6020.0f, 0.03f, 0.15f}},
                  seconds, noise),
            0, 0.55f);
    MixInto(y, Click(3200.0f, 0.003f, noise), 0, 1.0f);
    MixInto(y, Thump(155.0f, 90.0f, 0.3f, 0.05f), 0, 0.7f);
    for (auto [at, gain] : {std::pair{0.035f, 0.3f}, std::pair{0.072f, 0.2f}, std::pair{0.115f, 0.12f}}) {
        const float base = noise.Uniform(1900.0f, 2600.0f);
        MixInto(y,
                Modal({{base, 0.03f, 1.0f}, {base * 1.93f, 0.02f, 0.6f}, {base * 3.1f, 0.012f, 0.4f}}, 0.15f,
                      noise),
                Samples(at), gain);
    }
    FadeEdges(y, 0.0003f, 0.1f);
    Normalize(y, 0.85f);
    return y;
}

Buffer RopeRelease() {
    const float seconds = 0.55f;
    Noise noise(81);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);
    // The latch lets go...
    MixInto(y, Modal({{2400.0f, 0.015f, 1.0f}, {3930.0f, 0.01f, 0.6f}}, 0.1f, noise), 0, 0.4f);
    // ...the slack rope twangs (a stiff string sagging in pitch)...
    for (int n = 1; n <= 10; ++n) {
        const float stiffness = 1.0f + 0.0009f * n * n;
        const float decay = 0.32f / (1.0f + 0.45f * n);
        float phase = noise.Uniform();
        for (size_t i = 0; i < y.size(); ++i) {
            const float t = Seconds(static_cast<int>(i));
            const float f0 = Expo(132.0f, 116.0f, Clamp01(t / 0.3f));
            phase += f0 * n * stiffness / kRate;
            phase -= std::floor(phase);
            y[i] += (0.55f / n) * AttackDecay(t, 0.001f, decay) * std::sin(kTwoPi * phase);
        }
    }
    // ...and whips away.
    MixInto(y,
            SweptNoise(
                0.28f, 2.0f, noise, [](float t) { return Expo(3200.0f, 520.0f, Clamp01(t / 0.28f)); },
                [](float t) { return AttackDecay(t, 0.012f, 0.08f); }),
            Samples(0.01f), 0.8f);
    FadeEdges(y, 0.0005f, 0.12f);
    Normalize(y, 0.8f);
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Menus

Buffer SliderGrab() {
    Noise noise(91);
    Buffer y(static_cast<size_t>(Samples(0.12f)), 0.0f);
    MixInto(y, Chirp(880.0f, 1320.0f, 0.03f, 0.12f, 0.002f, 0.035f, 0.25f), 0, 0.8f);
    MixInto(y, Click(2600.0f, 0.0012f, noise), 0, 0.6f);
    FadeEdges(y, 0.0005f, 0.03f);
    Normalize(y, 0.5f);
    return y;
}

Buffer SliderDragLoop() {
    // A soft ratchet: eight ticks, one every 60 ms, looped while the slider moves.
    Noise noise(101);
    const int ticks = 8;
    const float spacing = 0.06f;
    Buffer y(static_cast<size_t>(Samples(ticks * spacing)), 0.0f);
    for (int k = 0; k < ticks; ++k) {
        const float accent = (k % 2 == 0) ? 1.0f : 0.78f;
        Buffer tick = Click(noise.Uniform(3000.0f, 3400.0f), 0.0035f, noise);
        MixInto(tick, Chirp(2400.0f, 2300.0f, 0.01f, 0.03f, 0.0005f, 0.006f), 0, 0.3f);
        MixInto(y, tick, Samples(k * spacing), accent * noise.Uniform(0.9f, 1.0f), true);
    }
    // Ticks are short: at this peak the loop is heard over the engines while a finger moves.
    Normalize(y, 0.7f);
    return y;
}

Buffer SliderRelease() {
    Noise noise(111);
    Buffer y(static_cast<size_t>(Samples(0.15f)), 0.0f);
    MixInto(y, Chirp(1320.0f, 760.0f, 0.045f, 0.15f, 0.002f, 0.04f, 0.25f), 0, 0.8f);
    MixInto(y, Chirp(320.0f, 260.0f, 0.02f, 0.08f, 0.001f, 0.015f), 0, 0.5f);
    MixInto(y, Click(2200.0f, 0.0012f, noise), 0, 0.6f);
    FadeEdges(y, 0.0005f, 0.04f);
    Normalize(y, 0.5f);
    return y;
}

Buffer UiClick() {
    // A small wooden tock.
    Noise noise(121);
    Buffer y =
        Modal({{1610.0f, 0.028f, 1.0f}, {3870.0f, 0.014f, 0.45f}, {6120.0f, 0.008f, 0.25f}}, 0.09f, noise);
    MixInto(y, Click(4000.0f, 0.0008f, noise), 0, 0.8f);
    FadeEdges(y, 0.0003f, 0.02f);
    Normalize(y, 0.55f);
    return y;
}

// An FM bell: a carrier and an inharmonic modulator whose depth fades, so the strike is bright and the
// ring is pure.
Buffer Bell(float freq, float seconds, float decay) {
    Buffer out(static_cast<size_t>(Samples(seconds)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float index = 2.6f * std::exp(-t / 0.12f) + 0.25f;
        const float mod = std::sin(kTwoPi * freq * 1.4f * t);
        out[i] = AttackDecay(t, 0.0015f, decay) *
                 (std::sin(kTwoPi * freq * t + index * mod) + 0.2f * std::sin(kTwoPi * freq * 2.0f * t));
    }
    return out;
}

Buffer LapChime() {
    const float seconds = 1.6f;
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);
    MixInto(y, Bell(MidiToHz(88.0f), 1.4f, 0.45f), 0, 0.8f);              // E6
    MixInto(y, Bell(MidiToHz(95.0f), 1.4f, 0.55f), Samples(0.13f), 0.9f); // B6
    Reverb room(0.6f, 0.4f);
    room.Apply(y, 0.35f, 1.0f, false);
    FadeEdges(y, 0.0005f, 0.3f);
    Normalize(y, 0.7f);
    return y;
}

// A brass-like note: three detuned saws through a filter that opens on the attack.
Buffer Brass(float freq, float length, float seconds, float vibratoDepth) {
    Buffer out(static_cast<size_t>(Samples(seconds)), 0.0f);
    std::array<float, 3> phase{0.0f, 0.33f, 0.66f};
    const std::array<float, 3> detune{1.0f, 1.0035f, 0.9965f};
    SvfFilter lp;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float vibrato = 1.0f + vibratoDepth * Clamp01((t - 0.25f) / 0.3f) * std::sin(kTwoPi * 5.5f * t);
        float v = 0.0f;
        for (size_t k = 0; k < 3; ++k) {
            const float inc = freq * detune[k] * vibrato / kRate;
            phase[k] += inc;
            phase[k] -= std::floor(phase[k]);
            v += PolyBlepSaw(phase[k], inc);
        }
        const float brightness = 700.0f + 3200.0f * AttackDecay(t, 0.035f, 0.25f) + 900.0f;
        lp.Set(std::min(brightness, freq * 9.0f), 0.9f, kRate);
        out[i] = Adsr(t, length, 0.018f, 0.09f, 0.78f, 0.14f) * lp.Low(v / 3.0f);
    }
    return out;
}

Buffer FinishFanfare() {
    const float seconds = 3.6f;
    Noise noise(131);
    Buffer y(static_cast<size_t>(Samples(seconds)), 0.0f);
    struct Note {
        float at;
        float length;
        std::vector<float> notes;
    };
    const std::vector<Note> score = {
        {0.00f, 0.10f, {67.0f, 64.0f}},
        {0.13f, 0.10f, {67.0f, 64.0f}},
        {0.26f, 0.10f, {67.0f, 64.0f}},
        {0.39f, 0.42f, {72.0f, 67.0f, 64.0f}},
        {0.88f, 0.16f, {69.0f, 65.0f}},
        {1.07f, 0.16f, {71.0f, 67.0f}},
        {1.26f, 1.55f, {72.0f, 76.0f, 79.0f, 60.0f, 84.0f}},
    };
    for (const Note& n : score) {
        for (float note : n.notes) {
            const float gain = note == n.notes.front() ? 0.5f : 0.32f;
            MixInto(y, Brass(MidiToHz(note), n.length, n.length + 0.3f, n.length > 1.0f ? 0.006f : 0.0f),
                    Samples(n.at), gain);
        }
    }
    // Timpani under the big notes, a cymbal on the last.
    MixInto(y, Thump(98.0f, 88.0f, 0.8f, 0.25f), Samples(0.39f), 0.5f);
    MixInto(y, Thump(65.0f, 60.0f, 1.2f, 0.4f), Samples(1.26f), 0.7f);
    {
        SvfFilter hp;
        hp.Set(5200.0f, 0.7f, kRate);
        std::array<SvfFilter, 3> ring;
        const std::array<float, 3> ringFreqs{6230.0f, 8410.0f, 10870.0f};
        for (size_t k = 0; k < ring.size(); ++k) ring[k].Set(ringFreqs[k], 8.0f, kRate);
        const int start = Samples(1.26f);
        for (int i = start; i < static_cast<int>(y.size()); ++i) {
            const float t = Seconds(i - start);
            const float x = noise.White();
            float v = hp.High(x);
            for (SvfFilter& r : ring) v += 0.6f * r.Band(x);
            y[static_cast<size_t>(i)] += 0.16f * AttackDecay(t, 0.002f, 0.9f) * v;
        }
    }
    Reverb hall(0.75f, 0.45f);
    hall.Apply(y, 0.3f, 1.0f, false);
    HighPass(y, 30.0f, false);
    FadeEdges(y, 0.001f, 0.6f);
    Normalize(y, 0.85f);
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Menu music: eight bars at 120 bpm in C major (C, Am, F, G twice), drums, bass, chord stabs and a lead.
// Everything is written into the loop with wrap-around, so notes ringing at the end continue at the
// start, and the effects run over it twice.

constexpr float kBeat = 0.5f;
constexpr float kBar = 4.0f * kBeat;
constexpr int kBars = 8;

Buffer Kick() {
    Buffer k = Chirp(150.0f, 48.0f, 0.07f, 0.35f, 0.001f, 0.16f);
    Noise noise(141);
    MixInto(k, Click(1800.0f, 0.0015f, noise), 0, 0.35f);
    return k;
}

Buffer Snare(Noise& noise) {
    Buffer s = Chirp(210.0f, 180.0f, 0.03f, 0.25f, 0.001f, 0.05f);
    SvfFilter bp;
    bp.Set(3600.0f, 0.8f, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.45f * s[i] +
               0.8f * AttackDecay(Seconds(static_cast<int>(i)), 0.001f, 0.075f) * bp.Band(noise.White());
    }
    return s;
}

Buffer Hat(Noise& noise, float decay) {
    Buffer h(static_cast<size_t>(Samples(decay * 6.0f)), 0.0f);
    SvfFilter hp;
    hp.Set(7500.0f, 0.8f, kRate);
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = AttackDecay(Seconds(static_cast<int>(i)), 0.0005f, decay) * hp.High(noise.White());
    return h;
}

Buffer Bass(float freq, float length) {
    Buffer out(static_cast<size_t>(Samples(length + 0.05f)), 0.0f);
    SvfFilter lp;
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float inc = freq / kRate;
        phase += inc;
        phase -= std::floor(phase);
        lp.Set(220.0f + 1400.0f * AttackDecay(t, 0.004f, 0.06f), 1.3f, kRate);
        const float v = 0.6f * lp.Low(PolyBlepSaw(phase, inc)) + 0.5f * std::sin(kTwoPi * phase);
        out[i] = Adsr(t, length, 0.004f, 0.12f, 0.55f, 0.04f) * v;
    }
    return out;
}

// Electric-piano-like stab: a 1:1 FM pair whose brightness dies quickly.
Buffer Keys(float freq, float length) {
    Buffer out(static_cast<size_t>(Samples(length + 0.25f)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float index = 1.6f * std::exp(-t / 0.08f) + 0.2f;
        const float v = std::sin(kTwoPi * freq * t + index * std::sin(kTwoPi * freq * t));
        out[i] = Adsr(t, length, 0.003f, 0.25f, 0.35f, 0.2f) * v;
    }
    return out;
}

Buffer Lead(float freq, float length) {
    Buffer out(static_cast<size_t>(Samples(length + 0.12f)), 0.0f);
    SvfFilter lp;
    lp.Set(std::min(freq * 5.0f, 5000.0f), 0.8f, kRate);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float vibrato = 1.0f + 0.005f * Clamp01((t - 0.15f) / 0.2f) * std::sin(kTwoPi * 5.2f * t);
        const float inc = freq * vibrato / kRate;
        phase += inc;
        phase -= std::floor(phase);
        const float v = lp.Low(0.6f * PolyBlepPulse(phase, inc, 0.3f) + 0.5f * std::sin(kTwoPi * phase));
        out[i] = Adsr(t, length, 0.012f, 0.2f, 0.7f, 0.09f) * v;
    }
    return out;
}

Buffer MenuMusicLoop() {
    Noise noise(151);
    Buffer drums(static_cast<size_t>(Samples(kBars * kBar)), 0.0f);
    Buffer bass(drums.size(), 0.0f);
    Buffer keys(drums.size(), 0.0f);
    Buffer lead(drums.size(), 0.0f);

    const Buffer kick = Kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const float b = bar * kBar;
        MixInto(drums, kick, Samples(b), 1.0f, true);
        MixInto(drums, kick, Samples(b + 2.0f * kBeat), 1.0f, true);
        if (bar % 2 == 1) MixInto(drums, kick, Samples(b + 2.5f * kBeat), 0.7f, true);
        MixInto(drums, Snare(noise), Samples(b + kBeat), 0.55f, true);
        MixInto(drums, Snare(noise), Samples(b + 3.0f * kBeat), 0.55f, true);
        for (int e = 0; e < 8; ++e) {
            const bool open = (bar % 4 == 3) && e == 7;
            MixInto(drums, Hat(noise, open ? 0.12f : 0.025f), Samples(b + e * 0.5f * kBeat),
                    (e % 2 == 1 ? 0.2f : 0.12f) * noise.Uniform(0.85f, 1.0f), true);
        }
    }

    // Chords as MIDI notes: root for the bass, voicing for the keys.
    struct Chord {
        float root;
        std::array<float, 3> voicing;
    };
    const std::array<Chord, 4> progression = {
        Chord{36.0f, {64.0f, 67.0f, 72.0f}}, // C
        Chord{33.0f, {64.0f, 69.0f, 72.0f}}, // Am
        Chord{29.0f, {65.0f, 69.0f, 72.0f}}, // F
        Chord{31.0f, {62.0f, 67.0f, 71.0f}}, // G
    };
    // Bass line in eighths, as offsets from the root: root, root, octave, root, fifth, root, octave, fifth.
    const std::array<float, 8> bassLine = {0.0f, 0.0f, 12.0f, 0.0f, 7.0f, 0.0f, 12.0f, 7.0f};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = progression[static_cast<size_t>(bar % 4)];
        const float b = bar * kBar;
        for (int e = 0; e < 8; ++e) {
            MixInto(bass, Bass(MidiToHz(c.root + bassLine[static_cast<size_t>(e)]), 0.2f),
                    Samples(b + e * 0.5f * kBeat), e % 2 == 0 ? 1.0f : 0.8f, true);
        }
        // Stabs on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            for (float note : c.voicing)
                MixInto(keys, Keys(MidiToHz(note), 0.16f), Samples(b + (beat + 0.5f) * kBeat), 0.33f, true);
        }
    }

    // The tune: (start in beats, length in beats, MIDI note).
    struct Tone {
        float at;
        float length;
        float note;
    };
    const std::vector<Tone> melody = {
        {0, 1, 76},     {1, 0.5f, 79},     {1.5f, 0.5f, 81},  {2, 1, 79},     {3, 1, 76},  // C
        {4, 1, 72},     {5, 0.5f, 76},     {5.5f, 0.5f, 74},  {6, 2, 72},                  // Am
        {8, 1, 69},     {9, 0.5f, 72},     {9.5f, 0.5f, 74},  {10, 1, 77},    {11, 1, 76}, // F
        {12, 1.5f, 74}, {13.5f, 0.5f, 71}, {14, 1, 74},       {15, 1, 79},                 // G
        {16, 0.5f, 76}, {16.5f, 0.5f, 79}, {17, 1, 84},       {18, 0.5f, 83}, {18.5f, 0.5f, 81},
        {19, 1, 79},                                                                       // C
        {20, 1, 81},    {21, 0.5f, 79},    {21.5f, 0.5f, 76}, {22, 2, 72},                 // Am
        {24, 1, 77},    {25, 0.5f, 76},    {25.5f, 0.5f, 74}, {26, 1, 72},    {27, 1, 69}, // F
        {28, 1, 71},    {29, 1, 74},       {30, 2, 67},                                    // G
    };
    for (const Tone& t : melody) {
        MixInto(lead, Lead(MidiToHz(t.note), t.length * kBeat * 0.92f), Samples(t.at * kBeat), 0.5f, true);
    }
    // A dotted-eighth echo on the lead.
    {
        const int delay = Samples(0.75f * kBeat);
        Buffer echo(lead.size(), 0.0f);
        const int n = static_cast<int>(lead.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i) {
                const int from = (i - delay + n) % n;
                echo[static_cast<size_t>(i)] =
                    lead[static_cast<size_t>(from)] + 0.35f * echo[static_cast<size_t>(from)];
            }
        }
        for (size_t i = 0; i < lead.size(); ++i) lead[i] += 0.3f * echo[i];
    }

    Buffer y(drums.size(), 0.0f);
    MixInto(y, drums, 0, 0.75f);
    MixInto(y, bass, 0, 0.55f);
    MixInto(y, keys, 0, 0.4f);
    MixInto(y, lead, 0, 0.42f);
    Reverb room(0.5f, 0.5f);
    room.Apply(y, 0.18f, 1.0f, true);
    HighPass(y, 30.0f, true);
    Normalize(y, 1.0f);
    SoftClip(y, 1.3f);
    Normalize(y, 0.8f);
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Desert wind: a broad gusting body, a thin whistle round the rocks, blown sand in the strong gusts
// and a low rumble. Gusts are slow sums of sines with whole cycles per loop, so the loop closes.

Buffer DesertWindLoop() {
    const float seconds = 12.0f;
    const int n = Samples(seconds);
    Noise noise(161);
    // One loop of white noise; pink and brown are coloured from it round the loop, so all three
    // continue across the seam.
    Buffer white(static_cast<size_t>(n));
    for (float& v : white) v = noise.White();
    Buffer other(static_cast<size_t>(n));
    for (float& v : other) v = noise.White();
    Noise colour(162);
    const Buffer pink = ProcessLoop(other, [&](int, float x) { return colour.PinkFrom(x); });
    const Buffer brown = ProcessLoop(white, [&](int, float x) { return colour.BrownFrom(x); });
    auto gust = [&](float t, float a, float b, float c, float pa, float pb, float pc) {
        const float w = kTwoPi / seconds;
        return Clamp01(0.5f + 0.26f * std::sin(w * a * t + pa) + 0.16f * std::sin(w * b * t + pb) +
                       0.1f * std::sin(w * c * t + pc));
    };

    SvfFilter body, whistle, sand, rumble;
    sand.Set(4200.0f, 0.7f, kRate);
    rumble.Set(110.0f, 0.7f, kRate);
    Buffer y = ProcessLoop(Buffer(static_cast<size_t>(n), 0.0f), [&](int i, float) {
        const size_t s = static_cast<size_t>(i);
        const float t = Seconds(i);
        const float g = gust(t, 1.0f, 2.0f, 5.0f, 0.3f, 1.7f, 4.1f);
        const float g2 = gust(t, 3.0f, 4.0f, 7.0f, 2.2f, 0.4f, 5.3f);
        body.Set(330.0f * std::pow(2.0f, 1.1f * g), 0.9f, kRate);
        whistle.Set(1050.0f * std::pow(2.0f, 0.7f * g2), 16.0f, kRate);
        float v = (0.3f + 0.7f * g) * body.Band(pink[s]) * 1.4f;
        v += 0.22f * g2 * g2 * whistle.Band(white[s]);
        v += 0.06f * g * g * g * sand.High(white[s]);
        v += 0.35f * rumble.Low(brown[s]);
        return v;
    });
    Normalize(y, 0.6f);
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Meadow: a soft breeze through long grass, leaves rustling in its puffs, crickets far off and a few
// birds. Quieter and calmer than the desert: the grass tracks should sound like a summer afternoon.
// As in the wind, every slow change has whole cycles per loop and the birds are mixed in with
// wrap-around, so the loop closes.

// A bird's phrase: notes gliding between two pitches with a warble, each shaped by its own swell.
struct BirdNote {
    float at;     // seconds into the phrase
    float length; // seconds
    float from;   // Hz
    float to;     // Hz
    float warble; // depth of the fast pitch wobble, as a fraction
    float gain;
};

Buffer BirdPhrase(const std::vector<BirdNote>& notes, float warbleRate) {
    float end = 0.0f;
    for (const BirdNote& n : notes) end = std::max(end, n.at + n.length);
    Buffer out(static_cast<size_t>(Samples(end + 0.02f)), 0.0f);
    for (const BirdNote& n : notes) {
        float phase = 0.0f;
        const int start = Samples(n.at);
        for (int i = 0; i < Samples(n.length); ++i) {
            const float t = Seconds(i);
            const float u = t / n.length;
            const float f = Expo(n.from, n.to, u) * (1.0f + n.warble * std::sin(kTwoPi * warbleRate * t));
            phase += f / kRate;
            phase -= std::floor(phase);
            const float env = std::sin(std::numbers::pi_v<float> * u);
            out[static_cast<size_t>(start + i)] +=
                n.gain * env * env * (std::sin(kTwoPi * phase) + 0.12f * std::sin(2.0f * kTwoPi * phase));
        }
    }
    return out;
}

Buffer MeadowLoop() {
    const float seconds = 16.0f;
    const int n = Samples(seconds);
    Noise noise(171);
    Buffer white(static_cast<size_t>(n));
    for (float& v : white) v = noise.White();
    Buffer other(static_cast<size_t>(n));
    for (float& v : other) v = noise.White();
    Noise colour(172);
    const Buffer pink = ProcessLoop(white, [&](int, float x) { return colour.PinkFrom(x); });
    const float w = kTwoPi / seconds;
    // Puffs of breeze: slow, gentle, never quite still.
    auto breeze = [&](float t) {
        return Clamp01(0.45f + 0.22f * std::sin(w * 1.0f * t + 0.8f) + 0.14f * std::sin(w * 3.0f * t + 2.1f) +
                       0.08f * std::sin(w * 7.0f * t + 4.4f));
    };

    // The grass: pink noise through a low, soft band that brightens a little in each puff; the leaves:
    // a brighter hiss, grainy, only in the stronger puffs.
    SvfFilter grass, leaves, air;
    air.Set(180.0f, 0.7f, kRate);
    Buffer y = ProcessLoop(Buffer(static_cast<size_t>(n), 0.0f), [&](int i, float) {
        const size_t s = static_cast<size_t>(i);
        const float t = Seconds(i);
        const float b = breeze(t);
        grass.Set(700.0f * std::pow(2.0f, 0.8f * b), 0.8f, kRate);
        leaves.Set(3600.0f + 1400.0f * b, 1.4f, kRate);
        const float grain = 0.55f + 0.45f * std::fabs(std::sin(kTwoPi * 9.0f * t + 3.0f * b));
        float v = (0.25f + 0.75f * b) * grass.Band(pink[s]);
        v += 0.35f * b * b * grain * leaves.Band(other[s]);
        v += 0.25f * air.Low(pink[s]);
        return v;
    });
    Normalize(y, 0.35f);

    // Crickets far off: a 4.4 kHz chirp of four pulses, about twice a second, fading in and out slowly.
    {
        Buffer crickets(static_cast<size_t>(n), 0.0f);
        const float period = seconds / 30.0f;
        for (int k = 0; k < 30; ++k) {
            const float at = k * period + 0.02f * noise.White();
            const float level = 0.5f + 0.5f * std::sin(w * 2.0f * (k * period) + 1.3f);
            for (int p = 0; p < 4; ++p) {
                Buffer pulse(static_cast<size_t>(Samples(0.018f)), 0.0f);
                for (size_t i = 0; i < pulse.size(); ++i) {
                    const float t = Seconds(static_cast<int>(i));
                    const float env = std::sin(std::numbers::pi_v<float> * t / 0.018f);
                    pulse[i] = env * std::sin(kTwoPi * 4400.0f * t);
                }
                MixInto(crickets, pulse, Samples(at + p * 0.026f), 0.05f * (0.3f + 0.7f * level), true);
            }
        }
        MixInto(y, crickets, 0, 1.0f, true);
    }

    // Birds: a lark's trill high up, a blackbird-like whistle nearer, a few short chips.
    const Buffer lark = BirdPhrase({{0.00f, 0.09f, 3400.0f, 4100.0f, 0.03f, 1.0f},
                                    {0.11f, 0.07f, 4300.0f, 3800.0f, 0.03f, 0.8f},
                                    {0.20f, 0.09f, 3600.0f, 4500.0f, 0.04f, 1.0f},
                                    {0.31f, 0.06f, 4600.0f, 4000.0f, 0.03f, 0.7f},
                                    {0.39f, 0.12f, 3900.0f, 4800.0f, 0.05f, 0.9f},
                                    {0.53f, 0.08f, 4700.0f, 4200.0f, 0.03f, 0.7f}},
                                   38.0f);
    const Buffer whistle = BirdPhrase({{0.00f, 0.22f, 1650.0f, 2050.0f, 0.01f, 1.0f},
                                       {0.26f, 0.14f, 2300.0f, 1900.0f, 0.015f, 0.8f},
                                       {0.44f, 0.30f, 1800.0f, 1500.0f, 0.02f, 0.9f}},
                                      7.0f);
    const Buffer chip = BirdPhrase({{0.0f, 0.035f, 5200.0f, 3900.0f, 0.0f, 1.0f}}, 1.0f);
    for (auto [at, gain] : {std::pair{1.3f, 0.05f}, std::pair{6.9f, 0.04f}, std::pair{12.4f, 0.05f}})
        MixInto(y, lark, Samples(at), gain, true);
    for (auto [at, gain] : {std::pair{3.6f, 0.07f}, std::pair{10.2f, 0.06f}})
        MixInto(y, whistle, Samples(at), gain, true);
    for (float at : {4.9f, 5.05f, 8.3f, 14.6f, 14.72f}) MixInto(y, chip, Samples(at), 0.03f, true);

    Reverb field(0.35f, 0.6f);
    field.Apply(y, 0.15f, 1.0f, true);
    HighPass(y, 40.0f, true);
    Normalize(y, 0.5f);
    return y;
}

} // namespace

const std::vector<Recipe>& AllRecipes() {
    static const std::vector<Recipe> recipes = {
        {"engine_loop.wav", SoundWriter::Format::Wav16, EngineLoop, true},
        {"engine_strained_loop.wav", SoundWriter::Format::Wav16, EngineStrainedLoop, true},
        {"ignition.wav", SoundWriter::Format::Wav16, Ignition, false},
        {"explosion.wav", SoundWriter::Format::Wav16, Explosion, false},
        {"hook_throw.wav", SoundWriter::Format::Wav16, HookThrow, false},
        {"hook_attach.wav", SoundWriter::Format::Wav16, HookAttach, false},
        {"rope_release.wav", SoundWriter::Format::Wav16, RopeRelease, false},
        {"flip.wav", SoundWriter::Format::Wav16, Flip, false},
        {"slider_grab.wav", SoundWriter::Format::Wav16, SliderGrab, false},
        {"slider_drag_loop.wav", SoundWriter::Format::Wav16, SliderDragLoop, true},
        {"slider_release.wav", SoundWriter::Format::Wav16, SliderRelease, false},
        {"ui_click.wav", SoundWriter::Format::Wav16, UiClick, false},
        {"lap_chime.wav", SoundWriter::Format::Wav16, LapChime, false},
        {"finish_fanfare.wav", SoundWriter::Format::Wav16, FinishFanfare, false},
        {"menu_music_loop.ogg", SoundWriter::Format::OggVorbis, MenuMusicLoop, true},
        {"desert_wind_loop.ogg", SoundWriter::Format::OggVorbis, DesertWindLoop, true},
        {"meadow_loop.ogg", SoundWriter::Format::OggVorbis, MeadowLoop, true},
    };
    return recipes;
}

} // namespace sfxgen
