// Designer values (assets/config/tuning.json), through the readers that turn them into settings.
#include "FuzzSupport.h"
#include "game/input/ComputerDriver.h"
#include "scenes/CameraTuning.h"
#include "scenes/ComputerDriverPrefab.h"
#include "scenes/ControlClusterPrefab.h"
#include "scenes/Palette.h"
#include "scenes/ParticleBurst.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/RopePrefabs.h"
#include "scenes/Tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    scenes::Tuning tuning;
    // The result isn't looked at, so the readers below also run on the tuning left by refused
    // input.
    tuning.LoadFromString(fuzz::Text(data, size));
    // These two sizes are checked because they set how large the pools get; the limits themselves
    // are allowed.
    const auto rope = scenes::RopePrefabs::LoadRopeSettings(tuning);
    if (rope.nodePoolSize > scenes::RopePrefabs::RopeSettings::kMaxNodePoolSize ||
        rope.ropePoolSize > scenes::RopePrefabs::RopeSettings::kMaxRopePoolSize)
        __builtin_trap();
    (void)scenes::RopePrefabs::LoadHookSettings(tuning);
    (void)scenes::PhysicsTuning::Load(tuning);
    (void)scenes::CameraTuning::Load(tuning);
    (void)scenes::Palette::FromTuning(tuning);
    (void)scenes::ControlClusterPrefab::ReadSettings(tuning);
    // One level object serves both names, so the check after the loop sees what it holds once
    // "expert" has been read.
    game::ComputerDriverLevel level;
    for (const char* name : {"casual", "expert"})
        (void)scenes::ComputerDriverPrefab::LoadLevel(tuning, name, level);
    // Both ends are allowed: 0 and maxAimValues pass, one more traps.
    if (level.aimLevels < 0 || level.aimLevels > static_cast<int>(game::ComputerDriver::maxAimValues))
        __builtin_trap();
    for (const char* name : {"", "casual", "expert"})
        (void)scenes::ComputerDriverPrefab::LoadPlanner(tuning, name);
    // A burst's count sizes its particle pool.
    scenes::Particles sparks{1, scenes::kOneBurst, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, {1, 1, 1, 1}};
    // Starts from valid values, which the reader may replace from the tuning; afterwards a count
    // of 256 passes and 257 or -1 traps.
    scenes::ReadParticles(tuning, "car.explosion.sparks", sparks);
    if (sparks.count < 0 || sparks.count > 256) __builtin_trap();
    return 0;
}
