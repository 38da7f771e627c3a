/*
 * Answers what the ground is at a world point by mapping it to a grid cell and looking that cell
 * up in a hash table that Slot fills on demand. Look, MarkDriven and IsBehind share the table, so
 * a cell's road reading and the time it was last driven over sit in one slot and are lost
 * together. Until Reserve is called, Look asks the detector directly and no trail is kept.
 */
#include "game/input/CameraGroundSight.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameLayers.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace game {

void CameraGroundSight::Reserve(int bits) {
    // A power of two, since Slot wraps its index with size - 1 as a bit mask.
    const size_t size = size_t{1} << std::clamp(bits, 4, 24);
    keys.assign(size, 0);
    values.assign(size, 0);
    drivenAt.assign(size, -1.0e30f);
    used = 0;
}

void CameraGroundSight::Forget() {
    // Zero in values alone marks a slot empty; old keys and drive times stay until Slot overwrites
    // them.
    std::fill(values.begin(), values.end(), uint8_t{0});
    used = 0;
}

size_t CameraGroundSight::Slot(platform::Vector2 worldPoint) const {
    const FrictionDetection* reader = detector.Get();
    const float cell = cellSize > 0.0f ? cellSize : 0.25f;
    const float fx = std::floor(worldPoint.x / cell), fy = std::floor(worldPoint.y / cell);
    const platform::Vector2 centre{(fx + 0.5f) * cell, (fy + 0.5f) * cell};
    // Each signed cell index fills 32 bits, so negative cells get keys of their own: x = -0.1 with
    // cell 0.25 gives index -1 and upper half FFFFFFFF.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(fx))) << 32) |
                         static_cast<uint32_t>(static_cast<int32_t>(fy));
    uint64_t h = key + 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    const size_t mask = keys.size() - 1;
    // Ends at the key or at an empty slot, and the fill limit guarantees an empty one: 16 slots
    // restart at 12 used.
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
        if (values[i] == 0) {
            // A table three quarters full starts again rather than probe for ever.
            if (used * 4 >= keys.size() * 3) {
                std::fill(values.begin(), values.end(), uint8_t{0});
                used = 0;
                return Slot(worldPoint);
            }
            keys[i] = key;
            values[i] = reader && reader->IsRoadAt(centre) ? 2 : 1;
            drivenAt[i] = -1.0e30f;
            ++used;
            return i;
        }
        if (keys[i] == key) return i;
    }
}

Ground CameraGroundSight::Look(platform::Vector2 worldPoint) const {
    if (!view.Contains(worldPoint) || !detector.Get()) return Ground::Unseen;
    if (keys.empty()) {
        const float cell = cellSize > 0.0f ? cellSize : 0.25f;
        const platform::Vector2 centre{(std::floor(worldPoint.x / cell) + 0.5f) * cell,
                                       (std::floor(worldPoint.y / cell) + 0.5f) * cell};
        return detector->IsRoadAt(centre) ? Ground::Road : Ground::Dirt;
    }
    return values[Slot(worldPoint)] == 2 ? Ground::Road : Ground::Dirt;
}

void CameraGroundSight::MarkDriven(platform::Vector2 worldPoint, float time) {
    if (keys.empty()) return;
    drivenAt[Slot(worldPoint)] = time;
}

bool CameraGroundSight::IsBehind(platform::Vector2 worldPoint) const {
    if (keys.empty() || !view.Contains(worldPoint)) return false;
    const float t = drivenAt[Slot(worldPoint)];
    return t >= trailFrom && t <= trailTo;
}

bool CameraGroundSight::WallBetween(platform::Vector2 a, platform::Vector2 b) const {
    if (!view.Contains(a) || !view.Contains(b)) return false;
    const platform::PhysicsWorld2D* physics = platform::PhysicsWorld2D::Current();
    return physics && physics->Linecast(a, b, 1u << GameLayers::Walls);
}

} // namespace game
