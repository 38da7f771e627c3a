// Designer values (assets/config/tuning.json), through the readers that turn them into settings.
#include "FuzzSupport.h"
#include "scenes/CameraTuning.h"
#include "scenes/ControlClusterPrefab.h"
#include "scenes/Palette.h"
#include "scenes/PhysicsTuning.h"
#include "scenes/RopePrefabs.h"
#include "scenes/Tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    scenes::Tuning tuning;
    tuning.LoadFromString(fuzz::Text(data, size));
    const auto rope = scenes::RopePrefabs::LoadRopeSettings(tuning);
    if (rope.nodePoolSize > scenes::RopePrefabs::RopeSettings::kMaxNodePoolSize ||
        rope.ropePoolSize > scenes::RopePrefabs::RopeSettings::kMaxRopePoolSize)
        __builtin_trap();
    (void)scenes::RopePrefabs::LoadHookSettings(tuning);
    (void)scenes::PhysicsTuning::Load(tuning);
    (void)scenes::CameraTuning::Load(tuning);
    (void)scenes::Palette::FromTuning(tuning);
    (void)scenes::ControlClusterPrefab::ReadSettings(tuning);
    return 0;
}
