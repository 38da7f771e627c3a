/*
 * Builds the grappling hook from tuning values: settings and sprites are loaded first, then turned
 * into node and rope prefabs, which fill two pools, and finally a thrower is put on each car that
 * is passed in. The rope pool points at the node pool, and a thrower points at the rope pool, so
 * they have to be made in that order. The prefabs hold their own copies of the settings, so
 * changing a RopeSettings afterwards does not alter ropes made from them. Objects are wired
 * together by hand, through the pointers assigned after or while their components are added.
 */
#include "scenes/RopePrefabs.h"

#include <algorithm>
#include <cmath>

#include "game/effects/ParticleEffect.h"
#include "game/flow/GameLayers.h"
#include "game/hook/Node.h"
#include "game/hook/NodePool.h"
#include "game/hook/RopePool.h"
#include "game/hook/RopeScript.h"
#include "game/hook/SwingDamping.h"
#include "game/hook/ThrowHook.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::GameObject;
using platform::Rigidbody2D;
using platform::Vector2;

namespace {

// Makes one sprite out of a whole image file. The pivot is a fraction of the image's size, its
// centre by default, and pixelsPerUnit sets how large the picture is in the world.
std::shared_ptr<platform::Sprite> LoadSprite(const std::filesystem::path& file, float pixelsPerUnit,
                                             platform::Vector2 pivot = {0.5f, 0.5f}) {
    std::shared_ptr<platform::Texture> texture = platform::Texture::LoadShared(file);
    // A texture that did not load gives a null sprite, which travels on through HookSprites to the
    // renderers.
    if (!texture) return nullptr;
    const platform::Sprite::Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                       static_cast<float>(texture->Height())};
    auto sprite = std::make_shared<platform::Sprite>(texture, whole, pivot, pixelsPerUnit);
    // The file name without its extension: hook.png becomes "hook".
    sprite->name = file.stem().string();
    return sprite;
}

} // namespace

RopePrefabs::RopeSettings RopePrefabs::LoadRopeSettings(const Tuning& tuning) {
    // Serves as a general range from zero up, for the speeds and drags below as well as for
    // lengths.
    constexpr Bounds kLength = Bounds::Between(0.0, 1.0e3);
    constexpr Bounds kOrder = Bounds::Between(-1000, 1000);
    RopeSettings s;
    tuning.Read("rope.speed", s.speed, kLength);
    tuning.Read("rope.distance", s.distance, Bounds::Between(0.05, 10.0));
    // Zero is allowed for this count and for both pool sizes, but growPoolStep must be at least 1,
    // so that a pool asked to grow gains something.
    tuning.Read("rope.maxNodeCount", s.maxNodeCount, Bounds::Between(0, RopeSettings::kMaxNodeCountBound));
    tuning.Read("rope.nodeMass", s.nodeMass, Bounds::Between(0.001, 100.0));
    tuning.Read("rope.nodeLinearDrag", s.nodeLinearDrag, kLength);
    tuning.Read("rope.nodeAngularDrag", s.nodeAngularDrag, kLength);
    tuning.Read("rope.hookTriggerRadius", s.hookTriggerRadius, Bounds::Between(0.01, 10.0));
    tuning.Read("rope.lineWidth", s.lineWidth, Bounds::Between(0.0, 10.0));
    tuning.Read("rope.lineOutlineWidth", s.lineOutlineWidth, Bounds::Between(0.0, 10.0));
    tuning.Read("rope.lineOutlineColor", s.lineOutlineColor);
    tuning.Read("rope.lineHighlightColor", s.lineHighlightColor);
    tuning.Read("rope.grip.count", s.gripCount, Bounds::Between(0, 256));
    tuning.Read("rope.grip.speed", s.gripSpeed, kLength);
    tuning.Read("rope.grip.lifeTime", s.gripLifeTime, Bounds::Between(0.01, 60.0));
    tuning.Read("rope.grip.size", s.gripSize, Bounds::Between(0.01, 10.0));
    tuning.Read("rope.grip.color", s.gripColor);
    tuning.Read("rope.lineSortingOrder", s.lineSortingOrder, kOrder);
    tuning.Read("rope.hookSortingOrder", s.hookSortingOrder, kOrder);
    tuning.Read("rope.ropePoolSize", s.ropePoolSize, Bounds::Between(0, RopeSettings::kMaxRopePoolSize));
    tuning.Read("rope.nodePoolSize", s.nodePoolSize, Bounds::Between(0, RopeSettings::kMaxNodePoolSize));
    tuning.Read("rope.growPoolStep", s.growPoolStep, Bounds::Between(1, RopeSettings::kMaxGrowPoolStep));
    return s;
}

RopePrefabs::HookSettings RopePrefabs::LoadHookSettings(const Tuning& tuning) {
    HookSettings s;
    tuning.Read("hook.minCrossHairDistance", s.minCrossHairDistance, Bounds::Between(0.0, 100.0));
    tuning.Read("hook.cooldown", s.cooldown, Bounds::Between(0.01, 60.0));
    tuning.Read("hook.sliderRange", s.sliderRange, Bounds::Above(0.0, 100.0));
    tuning.Read("hook.crossHairOrigin", s.crossHairOrigin, Bounds::Between(-100.0, 100.0));
    tuning.Read("hook.tiedAngularDrag", s.tiedAngularDrag, Bounds::Between(0.0, 1.0e3));
    tuning.Read("hook.crossHairSortingOrder", s.crossHairSortingOrder, Bounds::Between(-1000, 1000));
    // The list is parsed here by hand because it is an array of pairs. A missing key or a value
    // that is not an array leaves the default points in place.
    if (const nlohmann::json* points = tuning.Node("hook.throwPoints"); points && points->is_array()) {
        std::vector<Vector2> read;
        // An empty list counts as bad, since a thrower needs somewhere to throw from.
        bool good = !points->empty();
        for (const nlohmann::json& p : *points) {
            // The size is tested before the elements are indexed, so p[0] and p[1] exist when
            // their types are checked.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                good = false;
                break;
            }
            read.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        // All or nothing: [[0.9, 0], [1]] fails at its second entry, and the default pair is kept
        // whole instead of one new point being used alone.
        if (good) s.throwPoints = std::move(read);
    }
    return s;
}

RopePrefabs::HookSprites RopePrefabs::LoadSprites(const std::filesystem::path& assetsDir) {
    const std::filesystem::path dir = assetsDir / "sprites" / "hook";
    HookSprites sprites;
    // The hook's pivot is its eye, where the rope starts (tools/hookgen draws it there).
    sprites.hook = LoadSprite(dir / "hook.png", 56.0f, {0.5f, 26.0f / 32.0f});
    sprites.crossHairReloaded = LoadSprite(dir / "crosshair_ready.png", 64.0f);
    sprites.crossHairNotReloaded = LoadSprite(dir / "crosshair_cooling.png", 64.0f);
    return sprites;
}

float RopePrefabs::LongestThrow(const HookSettings& hook) {
    float longest = 0.0f;
    for (const Vector2& p : hook.throwPoints) {
        for (float side : {-1.0f, 1.0f}) {
            const Vector2 aim = hook.crossHairOrigin + Vector2(0.0f, side * hook.sliderRange);
            longest = std::max(longest, Vector2::Distance(p, aim));
        }
    }
    return longest;
}

platform::Prefab RopePrefabs::NodePrefab(const RopeSettings& rope) {
    // The settings are captured by value because the prefab runs this later, when the caller's
    // reference may be gone.
    return platform::Prefab("RopeNode", [rope](platform::World& w, platform::Transform* parent) {
        GameObject* go = w.CreateGameObject("RopeNode", parent);
        go->layer = game::GameLayers::Rope;
        // The effect comes first, so its creation step switches the object off before the body
        // and joint ever wake: a pooled node costs the physics nothing until it is used.
        auto* node = go->AddComponent<game::Node>();
        auto* body = go->AddComponent<Rigidbody2D>([&](Rigidbody2D& b) {
            b.bodyType = Rigidbody2D::BodyType::Dynamic;
            b.mass = rope.nodeMass;
            b.linearDrag = rope.nodeLinearDrag;
            b.angularDrag = rope.nodeAngularDrag;
        });
        // Left unconfigured here: the joint has no partner until the node becomes part of a chain.
        auto* joint = go->AddComponent<platform::HingeJoint2D>();
        node->thisGameObject = go;
        node->thisTransform = go->transform();
        node->staysOnParent = false; // a child of the flying head would be dragged with it
        node->thisRigidbody2D = body;
        node->thisHingeJoint2D = joint;
        return go;
    });
}

platform::Prefab RopePrefabs::RopePrefab(const RopeSettings& rope,
                                         std::shared_ptr<platform::Sprite> hookSprite) {
    // Copies the settings and shares ownership of the sprite, so the artwork lives as long as the
    // prefab does.
    return platform::Prefab("Rope", [rope, hookSprite](platform::World& w, platform::Transform* parent) {
        GameObject* go = w.CreateGameObject("Rope", parent);
        go->layer = game::GameLayers::Rope;
        auto* head = go->AddComponent<game::RopeScript>([&](game::RopeScript& r) {
            r.speed = rope.speed;
            r.distance = rope.distance;
            r.maxNodeCount = rope.maxNodeCount;
        });
        // Kinematic, so that the flight code and not gravity or forces decides where the head is.
        auto* body = go->AddComponent<Rigidbody2D>([](Rigidbody2D& b) {
            b.bodyType = Rigidbody2D::BodyType::Kinematic;
            // Teleported by the flight step: the joints built in the next step must find the head
            // where it was put, not half way through a glide.
            b.smoothKinematicMoves = false;
        });
        go->AddComponent<platform::CircleCollider2D>([&](platform::CircleCollider2D& c) {
            // A trigger reports what it touches without pushing it away.
            c.radius = rope.hookTriggerRadius;
            c.isTrigger = true;
        });
        auto* joint = go->AddComponent<platform::HingeJoint2D>();
        auto* line = go->AddComponent<platform::LineRenderer>([&](platform::LineRenderer& l) {
            // Equal widths at both ends keep the rope from tapering, and its points are given in
            // world space, so they do not move with the head's transform.
            l.startWidth = rope.lineWidth;
            l.endWidth = rope.lineWidth;
            l.useWorldSpace = true;
            l.sortingOrder = rope.lineSortingOrder;
            l.outlineWidth = rope.lineOutlineWidth;
            l.outlineColor = rope.lineOutlineColor;
            l.highlightColor = rope.lineHighlightColor;
        });
        auto* sprite = go->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& s) {
            s.sprite = hookSprite;
            s.sortingOrder = rope.hookSortingOrder;
        });
        // The renderer starts off, so a rope waiting in its pool shows no hook.
        sprite->SetEnabled(false);
        // The burst where the hook grips, on a child of the head; it plays out in world space.
        GameObject* grip = w.CreateGameObject("Grip", go->transform());
        grip->layer = game::GameLayers::Rope;
        auto* gripSystem = grip->AddComponent<platform::ParticleSystem>([&](platform::ParticleSystem& p) {
            // Room for at least one particle, even when gripCount is 0 and nothing is emitted.
            p.maxParticles = std::max(rope.gripCount, 1);
            p.duration = 0.05f;
            // The default 14 bits over 0.05 s make 280 per second, so the full count is thrown in
            // a single short puff.
            p.emissionRate = static_cast<float>(rope.gripCount) / p.duration;
            p.looping = false;
            p.playOnAwake = false;
            p.startLifetime = rope.gripLifeTime;
            p.startSpeed = rope.gripSpeed;
            p.startSize = rope.gripSize;
            p.startColor = rope.gripColor;
            p.colorOverLifetime = true;
            // Fades to the same colour at zero alpha, without a shift in hue.
            p.endColor = {rope.gripColor.r, rope.gripColor.g, rope.gripColor.b, 0.0f};
            p.endSizeMultiplier = 0.4f;
            p.spreadAngle = 360.0f;
            p.drag = 4.0f;
            p.speedJitter = 0.6f;
            // One above the hook, so the grit is drawn over it.
            p.sortingOrder = rope.hookSortingOrder + 1;
            p.ReservePool(); // the rope starts off, and its burst must not allocate at its first grip
        });
        auto* gripEffect = grip->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& e) {
            e.thisGameObject = grip;
            e.thisTransform = grip->transform();
            e.staysOnParent = true;
            // Has to outlast the last particle. With the defaults, one born at 0.05 s dies at 0.40
            // s, and the effect runs to 0.45 s; a duration raised above 0.1 s would need a larger
            // allowance here.
            e.maxLifeTime = rope.gripLifeTime + 0.1f;
            e.thisParticleSystem = gripSystem;
        });
        // The head is linked last because its collaborators, the grip effect among them, did not
        // exist when it was added. A component added to this recipe needs its link here too.
        head->gripEffect = gripEffect;
        head->thisGameObject = go;
        head->thisTransform = go->transform();
        head->staysOnParent = false;
        head->thisRigidbody2D = body;
        head->thisHingeJoint2D = joint;
        head->lineRenderer = line;
        head->thisSpriteRenderer = sprite;
        return go;
    });
}

game::RopePool* RopePrefabs::CreatePools(platform::World& world, const RopeSettings& rope,
                                         std::shared_ptr<platform::Sprite> hookSprite,
                                         game::SceneLoader* sceneLoader) {
    GameObject* root = world.CreateGameObject("HookPools");
    // Marking the root keeps both pools, which are its children, across scene loads.
    world.DontDestroyOnLoad(root);
    GameObject* nodeObject = world.CreateGameObject("NodePool", root->transform());
    // Comes before the rope pool, which takes the pointer to it below.
    auto* nodePool = nodeObject->AddComponent<game::NodePool>([&](game::NodePool& p) {
        p.thisTransform = nodeObject->transform();
        p.sceneLoader = sceneLoader;
        p.effectPrefab = NodePrefab(rope);
        p.growPoolStep = rope.growPoolStep;
        // Nodes are shared by all ropes of the pool: the default 64 cover two full ropes of 24
        // with 16 to spare, and longer use relies on the pool growing by growPoolStep.
        p._estimatedPoolSize = rope.nodePoolSize;
    });
    GameObject* ropeObject = world.CreateGameObject("RopePool", root->transform());
    return ropeObject->AddComponent<game::RopePool>([&](game::RopePool& p) {
        p.thisTransform = ropeObject->transform();
        p.sceneLoader = sceneLoader;
        p.effectPrefab = RopePrefab(rope, hookSprite);
        p.growPoolStep = rope.growPoolStep;
        p.nodePool = nodePool;
        p._estimatedPoolSize = rope.ropePoolSize;
    });
}

// Expects the Rigidbody2D to be on the car already, since both components added here look it up at
// that moment. Without a car nothing is created and null is returned.
game::ThrowHook* RopePrefabs::AddThrowHook(GameObject* car, game::RopePool* ropePool,
                                           const HookSettings& hook, const HookSprites& sprites) {
    if (!car) return nullptr;
    platform::World& w = *car->world();
    platform::Transform* carTransform = car->transform();
    // The origin and the marker start at the same spot but are separate objects, so the marker can
    // move with the aim while the origin stays as its reference.
    GameObject* origin = w.CreateGameObject("CrossHairOrigin", carTransform);
    origin->transform()->SetLocalPosition(hook.crossHairOrigin);
    GameObject* marker = w.CreateGameObject("CrossHair", carTransform);
    marker->transform()->SetLocalPosition(hook.crossHairOrigin);
    auto* markerRenderer = marker->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& s) {
        // Starts with the cooling picture; the thrower receives both sprites and the renderer so
        // that it can swap them.
        s.sprite = sprites.crossHairNotReloaded;
        s.sortingOrder = hook.crossHairSortingOrder;
    });
    std::vector<platform::Ref<platform::Transform>> throwPoints;
    for (size_t i = 0; i < hook.throwPoints.size(); ++i) {
        GameObject* point = w.CreateGameObject("ThrowPoint" + std::to_string(i), carTransform);
        // Local to the car, so the points turn and travel with it; they keep the order of the
        // settings.
        point->transform()->SetLocalPosition(hook.throwPoints[i]);
        throwPoints.emplace_back(point->transform());
    }
    auto* thrower = car->AddComponent<game::ThrowHook>([&](game::ThrowHook& t) {
        t.thisRigidbody2D = car->GetComponent<Rigidbody2D>();
        t.crossHair = marker->transform();
        t.crossHairOrigion = origin->transform();
        t.crossHairSpriteRenderer = markerRenderer;
        t.crossHairReloadedSprite = sprites.crossHairReloaded;
        t.crossHairNotReloadedSprite = sprites.crossHairNotReloaded;
        t.throwHookOrigions = std::move(throwPoints);
        t.ropePool = ropePool;
        t.minCrossHairDistance = hook.minCrossHairDistance;
        t.cooldown = hook.cooldown;
    });
    // Added after the thrower because it keeps a pointer to it.
    car->AddComponent<game::SwingDamping>([&](game::SwingDamping& d) {
        d.thisRigidbody2D = car->GetComponent<Rigidbody2D>();
        d.throwHook = thrower;
        d.tiedAngularDrag = hook.tiedAngularDrag;
    });
    return thrower;
}

} // namespace scenes
