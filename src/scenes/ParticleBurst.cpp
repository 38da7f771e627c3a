/*
 * Reads a burst's values from the tuning file and turns them into a particle system with an effect
 * that drives it. ReadParticles writes over a struct the caller has already filled with defaults,
 * and AddBurst joins those values with the Spread that the caller sets in code. Both components
 * land on the same object, and the effect keeps a pointer to the system.
 */
#include "scenes/ParticleBurst.h"

#include <algorithm>

#include "game/effects/ParticleEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "scenes/Tuning.h"

namespace scenes {

void ReadParticles(const Tuning& tuning, const std::string& base, Particles& p) {
    constexpr Bounds kPositive = Bounds::Above(0.0, 1.0e6);
    constexpr Bounds kNonNegative = Bounds::Between(0.0, 1.0e6);
    // Zero is a legal count and gives a burst that emits nothing; duration gets a stricter range
    // because AddBurst divides by it.
    tuning.Read(base + ".count", p.count, Bounds::Between(0, 256));
    tuning.Read(base + ".duration", p.duration, kPositive);
    tuning.Read(base + ".lifeTime", p.lifeTime, kPositive);
    tuning.Read(base + ".speed", p.speed, kNonNegative);
    tuning.Read(base + ".size", p.size, kPositive);
    tuning.Read(base + ".endSize", p.endSize, kPositive);
    tuning.Read(base + ".drag", p.drag, kNonNegative);
    tuning.Read(base + ".color", p.color);
}

game::ParticleEffect* AddBurst(platform::GameObject* go, const Particles& b, const Spread& spread,
                               float effectLifeTime) {
    auto* system = go->AddComponent<platform::ParticleSystem>([&](platform::ParticleSystem& p) {
        // Keeps room for one particle even when count is 0.
        p.maxParticles = std::max(b.count, 1);
        p.duration = b.duration;
        // The whole count leaves within one duration: 14 particles over 0.05 s make a rate of 280
        // per second.
        p.emissionRate = static_cast<float>(b.count) / p.duration;
        p.looping = false;
        p.playOnAwake = false;
        p.startLifetime = b.lifeTime;
        p.startSpeed = b.speed;
        p.startSize = b.size;
        p.startColor = b.color;
        p.colorOverLifetime = spread.fadeOut;
        // Same colour with zero alpha, so a fading particle keeps its hue.
        p.endColor = {b.color.r, b.color.g, b.color.b, 0.0f};
        p.endSizeMultiplier = b.endSize;
        p.spreadAngle = 360.0f;
        p.shapeRadius = spread.shapeRadius;
        p.drag = b.drag;
        p.speedJitter = spread.speedJitter;
        p.sizeJitter = spread.sizeJitter;
        p.sortingOrder = spread.order;
        p.ReservePool();
    });
    return go->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& e) {
        e.thisGameObject = go;
        e.thisTransform = go->transform();
        e.staysOnParent = true;
        e.maxLifeTime = effectLifeTime;
        e.thisParticleSystem = system;
    });
}

} // namespace scenes
