// A burst of particles that an effect plays each time it starts (the car's sparks, smoke and landing
// dust, the hook's grip): its values, their reader from tuning.json and the components that make it.
#pragma once

#include <string>

#include "platform/core/Color.h"

namespace platform {
class GameObject;
}
namespace game {
class ParticleEffect;
}

namespace scenes {

class Tuning;

constexpr float kOneBurst = 0.05f; // a burst within three frames

// count particles over duration seconds, each living lifeTime seconds, leaving at speed m/s and
// slowed by drag. In tuning.json the keys of the same names under one path.
struct Particles {
    int count;
    float duration, lifeTime, speed, size;
    float endSize; // times the start size at the end of a particle's life
    float drag;
    platform::Color color;
};

// How a burst leaves its object: born within shapeRadius all round it, their speed and size
// varied, with fadeOut fading away over their life, drawn at the sorting order.
struct Spread {
    float shapeRadius, speedJitter, sizeJitter;
    bool fadeOut;
    int order;
};

// Replaces each value of p found under base ("car.explosion.sparks"); a value out of its range is
// reported and leaves the one in p.
void ReadParticles(const Tuning& tuning, const std::string& base, Particles& p);

// A particle system on go that plays once per start of the returned effect (pooled up front, so the
// first burst allocates nothing); the effect lasts effectLifeTime seconds.
game::ParticleEffect* AddBurst(platform::GameObject* go, const Particles& particles, const Spread& spread,
                               float effectLifeTime);

} // namespace scenes
