/*
 * Runs a pool of particles in which Simulate first ages, moves and removes the living ones and
 * then emits new ones, so a newborn is not moved until the next step. All births go through Emit,
 * which limits them to the free room and keeps the vector within its reserved capacity. Emission
 * and playing are separate flags: a one-shot system stops emitting at its duration but plays on
 * until it is empty.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {

namespace {
uint32_t systemsSeeded = 0;
constexpr float kTwoPi = 6.28318530718f;
} // namespace

void ParticleSystem::ReservePool() {
    // A capacity of 0 or more means the pool is taken, so later changes to maxParticles have no
    // effect.
    if (capacity >= 0) return;
    capacity = std::max(maxParticles, 0);
    particles.reserve(static_cast<size_t>(capacity));
    if (rngState == 0) rngState = randomSeed != 0 ? randomSeed : 0x9E3779B9u * ++systemsSeeded;
    // xorshift never leaves zero, so the state must start at something else.
    if (rngState == 0) rngState = 1;
}

void ParticleSystem::Awake() {
    ReservePool();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Play() {
    ReservePool();
    // A one-shot system that has stopped emitting but still has living particles passes this test
    // and starts over.
    if (isPlaying && emitting) return;
    isPlaying = true;
    emitting = true;
    playbackTime = 0.0f;
    emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    isPlaying = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles.clear();
}

float ParticleSystem::NextRandom() {
    // xorshift32: small, repeatable, no allocation.
    uint32_t x = rngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rngState = x;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Spawn() {
    Transform* t = transform();
    // In local space the particle is stored relative to the emitter, so no transform is applied at
    // birth.
    const Quaternion rotation = t && simulateInWorldSpace ? t->Rotation() : Quaternion::Identity();
    const Vector3 origin = t && simulateInWorldSpace ? t->Position() : Vector3{};

    const float spread = std::clamp(spreadAngle, 0.0f, 360.0f) * Quaternion::kDegToRad;
    // A spread of 90 gives angles from -45 up to 45 degrees; a positive one leans to the left. The
    // order of the random draws here is part of what a seed reproduces.
    const float angle = (NextRandom() - 0.5f) * spread; // from up, counter-clockwise
    const Vector3 localDirection{-std::sin(angle), std::cos(angle), 0.0f};
    // The square root spreads births evenly over the area; without it they would crowd the centre.
    // A draw of 0.25 lands at half the radius.
    const float r = shapeRadius * std::sqrt(NextRandom());
    const float phi = NextRandom() * kTwoPi;
    const Vector3 localOffset{r * std::cos(phi), r * std::sin(phi), 0.0f};

    // The jitters draw only when set, so systems without them keep their sequence.
    const float speed = speedJitter > 0.0f
                            ? startSpeed * (1.0f - std::clamp(speedJitter, 0.0f, 1.0f) * NextRandom())
                            : startSpeed;
    const float size = sizeJitter > 0.0f
                           ? startSize * (1.0f - std::clamp(sizeJitter, 0.0f, 1.0f) * NextRandom())
                           : startSize;
    Particle p;
    p.position = origin + rotation.Rotate(localOffset);
    p.velocity = rotation.Rotate(localDirection) * speed;
    p.color = startColor;
    p.size = size;
    p.startSize = size;
    p.age = 0.0f;
    p.lifetime = startLifetime;
    particles.push_back(p);
}

int ParticleSystem::Emit(int count) {
    ReservePool();
    const int room = capacity - static_cast<int>(particles.size());
    const int n = std::clamp(count, 0, room);
    for (int i = 0; i < n; ++i) Spawn();
    return n;
}

void ParticleSystem::Simulate(float deltaTime) {
    // Particles left after Stop still move, and a zero step, as while paused, changes nothing.
    if ((!isPlaying && particles.empty()) || deltaTime <= 0.0f) return;
    ReservePool();

    // Drag 0.5 over 0.1 seconds keeps 0.95 of the velocity; the floor at 0 stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that the moved one is processed
            // in this step too.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        if (colorOverLifetime) p.color = Color::Lerp(startColor, endColor, life);
        p.size = p.startSize * (1.0f + (endSizeMultiplier - 1.0f) * life);
        ++i;
    }

    if (emitting) {
        const float before = playbackTime;
        playbackTime += deltaTime;
        float emitSpan = deltaTime;
        if (!looping && playbackTime >= duration) {
            // Only the part of the step inside the duration emits: from 0.95 with a step of 0.1
            // and duration 1, that is 0.05 seconds.
            emitSpan = std::max(0.0f, duration - before);
            emitting = false;
        } else if (looping && duration > 0.0f && playbackTime >= duration) {
            playbackTime = std::fmod(playbackTime, duration);
        }
        emitDebt += std::max(emissionRate, 0.0f) * emitSpan;
        // Fractions carry over between steps: at 10 per second and steps of 0.016 the debt grows
        // by 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
        const int whole = static_cast<int>(emitDebt);
        if (whole > 0) {
            // The debt is paid even when the pool is full, so dropped particles do not burst out
            // later.
            emitDebt -= static_cast<float>(whole);
            Emit(whole);
        }
    }
    // A one-shot system plays until its last particle has died.
    if (!emitting && particles.empty()) isPlaying = false;
}

} // namespace platform
