// RopePrefabs: the recipes of the grappling hook's pieces and the values they are built with, read
// from the "hook" and "rope" sections of assets/config/tuning.json: the rope node and rope (hook
// head) templates, the persistent object holding their pools, the hook thrower with its aim
// marker and throw points on a car, and the physics world settings and Rope layer rows the chain
// relies on. docs/ROPE.md explains the physical choices and the measurements behind them.
#pragma once

#include "platform/core/Color.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/scene/Prefab.h"

namespace platform {
class GameObject;
class PhysicsWorld2D;
class Sprite;
class World;
} // namespace platform

namespace game {
class RopePool;
class SceneLoader;
class ThrowHook;
} // namespace game

namespace scenes {

class Tuning;

class RopePrefabs {
public:
    // The chain, its pools and the physics settings ("rope" section).
    struct RopeSettings {
        // Upper bounds on the counts read from the tuning file: each sizes memory made at boot, so a
        // slip of the keyboard must not take gigabytes or minutes. Far above any rope that plays well.
        static constexpr int kMaxNodeCountBound = 1024;
        static constexpr int kMaxRopePoolSize = 64;
        static constexpr int kMaxNodePoolSize = 8192;
        static constexpr int kMaxGrowPoolStep = 256;
        float speed = 8.0f;     // world units the head flies per frame: above the longest throw
        float distance = 0.5f;  // spacing of the chain's elements, metres
        int maxNodeCount = 24;  // nodes one rope may lay
        float nodeMass = 0.05f; // kg
        float nodeLinearDrag = 0.0f;
        float nodeAngularDrag = 0.0f;
        float hookTriggerRadius = 0.2f; // metres
        float lineWidth = 0.08f;        // metres, at the hook and at the car alike
        // The rope's shading: a dark rim of lineOutlineWidth metres each side and a bright stripe.
        float lineOutlineWidth = 0.03f;
        platform::Color lineOutlineColor{0.06f, 0.06f, 0.07f, 0.85f};
        platform::Color lineHighlightColor{1.0f, 1.0f, 1.0f, 0.45f};
        // The little burst where the hook grips: gripCount bits of grit thrown gripSpeed m/s.
        int gripCount = 14;
        float gripSpeed = 3.5f;
        float gripLifeTime = 0.35f;
        float gripSize = 0.22f;
        platform::Color gripColor{0.95f, 0.9f, 0.78f, 0.9f};
        int lineSortingOrder = 20;
        int hookSortingOrder = 21;
        int ropePoolSize = 4;
        int nodePoolSize = 64;
        int growPoolStep = 1;
    };
    // The thrower on a car ("hook" section). Positions are in the car's space, +x forward.
    struct HookSettings {
        float minCrossHairDistance = 1.5f;
        float cooldown = 0.3f;    // seconds
        float sliderRange = 6.0f; // the aim slider's reach to either side; the longest aim offset
        platform::Vector2 crossHairOrigin{0.0f, 0.0f};
        std::vector<platform::Vector2> throwPoints{{0.9f, 0.0f}, {-0.9f, 0.0f}};
        int crossHairSortingOrder = 30;
        float tiedAngularDrag = 3.0f; // 1/s: the car's angular drag while its ropes are out
    };
    // Artwork of the hook and the aim marker; any of them may be null (a file that could not be
    // read is reported by the texture loader and the piece is drawn without a sprite).
    struct HookSprites {
        std::shared_ptr<platform::Sprite> hook;
        std::shared_ptr<platform::Sprite> crossHairReloaded;
        std::shared_ptr<platform::Sprite> crossHairNotReloaded;
    };

    // Values from the tuning file; each missing value keeps its default, and a value of the wrong
    // type or out of its bounds keeps it too, reported by its key.
    static RopeSettings LoadRopeSettings(const Tuning& tuning);
    static HookSettings LoadHookSettings(const Tuning& tuning);
    // sprites/hook/hook.png, crosshair_ready.png and crosshair_cooling.png under the assets folder.
    static HookSprites LoadSprites(const std::filesystem::path& assetsDir);

    // The distance from a throw point to the farthest point the marker can stand at.
    static float LongestThrow(const HookSettings& hook);

    // A node: dynamic body with no shape (it touches nothing), a hinge joint, on the Rope layer.
    static platform::Prefab NodePrefab(const RopeSettings& rope);
    // A rope: the hook head's kinematic body with its trigger and hinge joint, the line and the
    // hook sprite (off until a throw switches it on).
    static platform::Prefab RopePrefab(const RopeSettings& rope,
                                       std::shared_ptr<platform::Sprite> hookSprite);
    // A persistent "HookPools" object holding the node pool and the rope pool that takes its nodes
    // from it; both fill themselves before their first frame. Returns the rope pool.
    static game::RopePool* CreatePools(platform::World& world, const RopeSettings& rope,
                                       std::shared_ptr<platform::Sprite> hookSprite,
                                       game::SceneLoader* sceneLoader = nullptr);
    // Puts the aim marker, its base point and the throw points under the car and adds the hook
    // thrower, tied to the car's Rigidbody2D, taking its ropes from ropePool, and the swing damping
    // that lightens the car's angular drag while it is tied.
    static game::ThrowHook* AddThrowHook(platform::GameObject* car, game::RopePool* ropePool,
                                         const HookSettings& hook, const HookSprites& sprites);
};

} // namespace scenes
