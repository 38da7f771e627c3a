// ParticleSystem: simple CPU particles. A fixed pool of maxParticles slots is reserved when the
// system wakes (or first emits) and never grows: emission past the capacity is dropped, and nothing
// is allocated per frame. Particles start at the emitter (inside shapeRadius), move in the xy plane
// within spreadAngle degrees of the emitter's up direction at startSpeed, fall with gravity, slow
// with drag and die after startLifetime seconds. They live in world space unless
// simulateInWorldSpace is false, in which case positions are relative to the emitter. A renderer
// reads Particles().
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1.0f;
        float startSize = 1.0f; // its size at birth
        float age = 0.0f;       // seconds since birth
        float lifetime = 1.0f;  // seconds it lives
    };

    // Designer values.
    int maxParticles = 100;     // capacity, taken once when the pool is reserved
    float emissionRate = 10.0f; // particles per second while playing and emitting
    float duration = 1.0f;      // seconds of emission per play (per cycle when looping)
    bool looping = true;
    bool playOnAwake = true; // plays each time the component is switched on
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float spreadAngle = 360.0f; // full cone width in degrees around the emitter's up direction
    float shapeRadius = 0.0f;   // particles are born uniformly inside this circle around the emitter
    Vector3 gravity{};          // acceleration in units per second squared
    float drag = 0.0f;          // velocity lost per second, as a fraction (1: stops within a second)
    bool simulateInWorldSpace = true;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0; // 0: a seed from the creation order, so runs repeat
    int sortingOrder = 0;    // like a sprite's: higher draws later among what the same camera sees
    // Over each particle's life: its colour goes from startColor to endColor (when
    // colorOverLifetime) and its size from startSize to startSize * endSizeMultiplier.
    bool colorOverLifetime = false;
    Color endColor = Color::Clear();
    float endSizeMultiplier = 1.0f;
    // Each particle's start speed and size are cut by up to these shares (0 … 1), drawn from the
    // system's own random sequence, so a burst is ragged rather than a perfect ring.
    float speedJitter = 0.0f;
    float sizeJitter = 0.0f;

    // Starts emitting from the start of the duration (no effect while already emitting).
    void Play();
    // Stops emitting and playing; living particles play out. With clear they go at once too.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now (also while stopped); returns how many fitted in the pool.
    int Emit(int count);
    // Advances the system by deltaTime seconds: ages, moves and kills particles, then emits.
    void Simulate(float deltaTime);

    // From Play until Stop; a one-shot system plays until its duration is over and its last
    // particle has died.
    bool IsPlaying() const { return isPlaying; }
    bool IsEmitting() const { return emitting; }
    bool HasParticles() const { return !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    int Capacity() const { return capacity; }
    float PlaybackTime() const { return playbackTime; }
    std::span<const Particle> Particles() const { return particles; }

    // Takes the pool of maxParticles now rather than when the system first wakes or emits: a
    // system inside an object that starts off (a pooled effect) reserves it while being made.
    void ReservePool();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float NextRandom(); // uniform in [0, 1)
    void Spawn();

    std::vector<Particle> particles; // living particles, unordered
    int capacity = -1;               // -1 until the pool is reserved
    bool isPlaying = false;
    bool emitting = false;
    float playbackTime = 0.0f;
    float emitDebt = 0.0f; // fraction of a particle owed by the emission rate
    uint32_t rngState = 0;
};

} // namespace platform
