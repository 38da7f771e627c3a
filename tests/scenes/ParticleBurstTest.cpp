#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "game/effects/ParticleEffect.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/ParticleBurst.h"
#include "scenes/Tuning.h"

using namespace platform;

namespace {

constexpr scenes::Particles kBuiltIn{10, 0.2f, 1.0f, 2.0f, 0.5f, 2.0f, 1.0f, {1, 1, 1, 1}};

// Each value under the path replaces the built-in one; one out of its range, or of the wrong type,
// is reported by its key and leaves the built-in one, whatever its neighbours.
TEST(ParticleBurstTest, ReadingTakesGoodValuesAndReportsEachBadOneByItsKey) {
    scenes::Tuning tuning;
    tuning.LoadFromString(R"({"fx": {"count": 300, "duration": 0.5, "lifeTime": 0, "speed": -1,
        "size": "big", "endSize": 3, "drag": 2, "color": [0, 0.5, 1]}})");
    scenes::Particles p = kBuiltIn;
    Log::StartCapture();
    scenes::ReadParticles(tuning, "fx", p);
    const std::string log = Log::StopCapture();
    for (const char* key : {"fx.count", "fx.lifeTime", "fx.speed", "fx.size"})
        EXPECT_NE(log.find(key), std::string::npos) << key << " in\n" << log;
    for (const char* key : {"fx.duration", "fx.endSize", "fx.drag", "fx.color"})
        EXPECT_EQ(log.find(key), std::string::npos) << key << " in\n" << log;
    EXPECT_EQ(p.count, kBuiltIn.count);
    EXPECT_FLOAT_EQ(p.lifeTime, kBuiltIn.lifeTime);
    EXPECT_FLOAT_EQ(p.speed, kBuiltIn.speed);
    EXPECT_FLOAT_EQ(p.size, kBuiltIn.size);
    EXPECT_FLOAT_EQ(p.duration, 0.5f);
    EXPECT_FLOAT_EQ(p.endSize, 3.0f);
    EXPECT_FLOAT_EQ(p.drag, 2.0f);
    EXPECT_EQ(p.color, (Color{0, 0.5f, 1, 1}));
}

// The burst waits for its effect, holds its particles from the start (no allocation at the first
// burst, even for a count of none) and emits its count over its duration; fading is asked for or not.
TEST(ParticleBurstTest, TheBurstIsPooledWaitsForItsEffectAndEmitsItsCountOverItsDuration) {
    World world;
    for (const auto& [count, fade] : {std::pair{10, true}, std::pair{0, false}}) {
        scenes::Particles particles = kBuiltIn;
        particles.count = count;
        GameObject* go = world.CreateGameObject("burst");
        game::ParticleEffect* effect = scenes::AddBurst(
            go, particles,
            {.shapeRadius = 0.3f, .speedJitter = 0.5f, .sizeJitter = 0.0f, .fadeOut = fade, .order = 7},
            1.5f);
        auto* system = go->GetComponent<ParticleSystem>();
        ASSERT_NE(system, nullptr);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->thisParticleSystem.Get(), system);
        EXPECT_FLOAT_EQ(effect->maxLifeTime, 1.5f);
        EXPECT_FALSE(system->playOnAwake);
        EXPECT_FALSE(system->looping);
        EXPECT_GE(system->Capacity(), std::max(count, 1));
        EXPECT_FLOAT_EQ(system->emissionRate * system->duration, static_cast<float>(count));
        EXPECT_EQ(system->colorOverLifetime, fade);
        EXPECT_FLOAT_EQ(system->endColor.a, 0.0f);
        EXPECT_EQ(system->sortingOrder, 7);
    }
}

} // namespace
