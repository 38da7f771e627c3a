#include "scenes/CarPrefab.h"

#include <cmath>
#include <sstream>
#include <string>

#include "game/audio/CarEventSounds.h"
#include "game/audio/SoundEffect.h"
#include "game/audio/SoundPlayer.h"
#include "game/effects/EffectContainer.h"
#include "game/effects/ParticleEffect.h"
#include "game/effects/SmokeEffect.h"
#include "game/effects/SmokeEffectSpawner.h"
#include "game/effects/SmokePool.h"
#include "game/effects/SpriteAnimationEffect.h"
#include "game/flow/GameLayers.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/vehicle/CarColor.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/CollisionDetection.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/RespawnMarker.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/AnimationClipSet.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "scenes/CarEventSoundsPrefab.h"
#include "scenes/Tuning.h"

namespace scenes {

namespace fs = std::filesystem;
using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;
using platform::World;

namespace {

using Shape = std::vector<std::vector<Vector2>>;

// The sides the game ships with; they stand in for a list in tuning.json that cannot be used.
struct BuiltInSide {
    float roadMulti;
    float dirtMulti;
    float massMulti;
    const char* sprite;
    const char* outline;
    float pixelsPerUnit;
    std::vector<Vector2> collider;
};

const std::vector<BuiltInSide>& BuiltInSides() {
    static const std::vector<BuiltInSide> sides{
        {1.0f,
         0.55f,
         1.0f,
         "sprites/cars/car_side_0.png",
         "sprites/cars/car_side_0_outline.png",
         40.0f,
         {{1.1f, 0.4f},
          {0.95f, 0.55f},
          {-0.95f, 0.55f},
          {-1.1f, 0.4f},
          {-1.1f, -0.4f},
          {-0.95f, -0.55f},
          {0.95f, -0.55f},
          {1.1f, -0.4f}}},
        {0.8f,
         0.75f,
         1.25f,
         "sprites/cars/car_side_1.png",
         "sprites/cars/car_side_1_outline.png",
         40.0f,
         {{1.1f, 0.35f},
          {0.9f, 0.55f},
          {-0.9f, 0.55f},
          {-1.1f, 0.35f},
          {-1.1f, -0.35f},
          {-0.9f, -0.55f},
          {0.9f, -0.55f},
          {1.1f, -0.35f}}},
    };
    return sides;
}

void Report(const std::string& where, const std::string& problem) {
    platform::Log::Error("tuning.json " + where + ": " + problem);
}

std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A picture that loads, or a plain light one of the given size so the car never goes invisible.
std::shared_ptr<platform::Texture> LoadTexture(const fs::path& assetsRoot, const std::string& relative,
                                               const std::string& where, int fallbackWidth,
                                               int fallbackHeight) {
    const fs::path file = platform::Paths::ResolveInside(assetsRoot, relative);
    std::shared_ptr<platform::Texture> texture = file.empty() ? nullptr : platform::Texture::LoadShared(file);
    if (texture) return texture;
    Report(where, "\"" + relative +
                      (file.empty() ? "\" is not a file inside the assets folder" : "\" cannot be read") +
                      "; a plain picture stands in");
    auto plain =
        std::make_shared<platform::Texture>(fallbackWidth, fallbackHeight, Color{0.9f, 0.9f, 0.9f, 1.0f});
    plain->name = "plain stand-in for " + relative;
    return plain;
}

std::shared_ptr<const platform::AudioClip> LoadClip(const fs::path& assetsRoot, const std::string& relative,
                                                    const std::string& where) {
    const fs::path file = platform::Paths::ResolveInside(assetsRoot, relative);
    std::shared_ptr<const platform::AudioClip> clip =
        file.empty() ? nullptr : platform::AudioClip::Load(file);
    if (!clip)
        Report(where, "\"" + relative +
                          (file.empty() ? "\" is not a file inside the assets folder" : "\" cannot be read") +
                          "; the car is silent there");
    return clip;
}

// Frames of a picture strip laid out left to right.
std::vector<std::shared_ptr<platform::Sprite>> StripFrames(const std::shared_ptr<platform::Texture>& texture,
                                                           int frames, float pixelsPerUnit) {
    std::vector<std::shared_ptr<platform::Sprite>> out;
    if (frames < 1) frames = 1;
    const int frameWidth = std::max(texture->Width() / frames, 1);
    for (int i = 0; i < frames && i * frameWidth < texture->Width(); ++i) {
        platform::Sprite::Rect rect{static_cast<float>(i * frameWidth), 0.0f, static_cast<float>(frameWidth),
                                    static_cast<float>(texture->Height())};
        out.push_back(std::make_shared<platform::Sprite>(texture, rect, Vector2{0.5f, 0.5f}, pixelsPerUnit));
    }
    return out;
}

float PositiveOr(const Tuning& tuning, const std::string& path, float fallback) {
    const float v = tuning.Float(path, fallback);
    if (v > 0.0f) return v;
    Report(path, "must be above 0; " + Number(fallback) + " is used");
    return fallback;
}

int FramesOr(const Tuning& tuning, const std::string& path, int fallback) {
    const int v = tuning.Int(path, fallback);
    if (v >= 1 && v <= 256) return v;
    Report(path, "must be a whole number from 1 to 256; " + Number(fallback) + " is used");
    return fallback;
}

// One number of a side entry: missing, not a number or out of range gives the built-in value.
float SideNumber(const nlohmann::json& entry, const std::string& where, const char* key, float fallback,
                 bool zeroAllowed) {
    const auto it = entry.find(key);
    if (it != entry.end() && it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && (v > 0.0 || (zeroAllowed && v == 0.0)) && v < 1.0e6)
            return static_cast<float>(v);
    }
    Report(where + "." + key, std::string("must be a number ") + (zeroAllowed ? "of 0 or more" : "above 0") +
                                  "; " + Number(fallback) + " is used");
    return fallback;
}

std::string SideText(const nlohmann::json& entry, const std::string& where, const char* key,
                     const char* fallback) {
    const auto it = entry.find(key);
    if (it != entry.end() && it->is_string() && !it->get<std::string>().empty())
        return it->get<std::string>();
    Report(where + "." + key, std::string("must be the path of a picture; \"") + fallback + "\" is used");
    return fallback;
}

// A closed outline of three or more [x, y] points that encloses an area.
std::vector<Vector2> SideCollider(const nlohmann::json& entry, const std::string& where,
                                  const std::vector<Vector2>& fallback) {
    const auto it = entry.find("collider");
    std::vector<Vector2> points;
    bool ok = it != entry.end() && it->is_array() && it->size() >= 3 && it->size() <= 64;
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const nlohmann::json& p = (*it)[i];
        ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
        if (ok) {
            const double x = p[0].get<double>(), y = p[1].get<double>();
            ok = std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1000.0 && std::fabs(y) < 1000.0;
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    if (ok) {
        float twiceArea = 0.0f;
        for (size_t i = 0; i < points.size(); ++i)
            twiceArea += Vector2::Cross(points[i], points[(i + 1) % points.size()]);
        ok = std::fabs(twiceArea) > 1.0e-4f;
    }
    if (ok) return points;
    Report(where + ".collider",
           "must list 3 to 64 points [x, y] that enclose an area; the built-in shape is used");
    return fallback;
}

std::shared_ptr<const game::CarSide> MakeSide(const nlohmann::json* entry, const std::string& where,
                                              const BuiltInSide& builtIn, const fs::path& assetsRoot) {
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& e = entry ? *entry : empty;
    const bool given = entry != nullptr;
    auto side = std::make_shared<game::CarSide>();
    side->roadMulti = given ? SideNumber(e, where, "roadMulti", builtIn.roadMulti, true) : builtIn.roadMulti;
    side->dirtMulti = given ? SideNumber(e, where, "dirtMulti", builtIn.dirtMulti, true) : builtIn.dirtMulti;
    side->massMulti = given ? SideNumber(e, where, "massMulti", builtIn.massMulti, false) : builtIn.massMulti;
    const float ppu =
        given ? SideNumber(e, where, "pixelsPerUnit", builtIn.pixelsPerUnit, false) : builtIn.pixelsPerUnit;
    const std::string sprite = given ? SideText(e, where, "sprite", builtIn.sprite) : builtIn.sprite;
    const std::string outline = given ? SideText(e, where, "outline", builtIn.outline) : builtIn.outline;
    side->polygonCollider2D = {given ? SideCollider(e, where, builtIn.collider) : builtIn.collider};
    // A stand-in picture is as large as the collider says the car is.
    float width = 0.0f, height = 0.0f;
    for (const Vector2& p : side->polygonCollider2D[0]) {
        width = std::max(width, 2.0f * std::fabs(p.x));
        height = std::max(height, 2.0f * std::fabs(p.y));
    }
    const int w = std::clamp(static_cast<int>(width * ppu), 1, 4096);
    const int h = std::clamp(static_cast<int>(height * ppu), 1, 4096);
    side->carSprite =
        std::make_shared<platform::Sprite>(LoadTexture(assetsRoot, sprite, where + ".sprite", w, h), ppu);
    side->carSprite->name = sprite;
    side->carSpriteOutline =
        std::make_shared<platform::Sprite>(LoadTexture(assetsRoot, outline, where + ".outline", w, h), ppu);
    side->carSpriteOutline->name = outline;
    return side;
}

// Every designer value of a car apart from its sides, read once per recipe.
struct CarValues {
    float mass, linearDrag, angularDrag;
    platform::PhysicsMaterial2D material;
    Vector2 triggerSize;
    float acceleration, moveSpeedMax, maxSpeedFade, minSpeed, maxHeat, heatIncrease, heatWarning;
    float startHeatPrevention, carEnginePlaySoundThreshold, carBlowEnginePlaySoundThreshold,
        smokeScaleMultiplier;
    float rayDistance, flipCarCooldown;
    float respawnTime, explostionFadeTime;
    Vector2 smokePosition;
    float smokeSpawnRadius, smokeCoolDown;
    float explosionLifeTime, explosionMinPitch, explosionMaxPitch;
    float ringLifeTime, scorchLifeTime;
    int sparkCount;
    float sparkSpeed, sparkLifeTime, sparkSize, sparkDrag;
    Color sparkColor;
    float ghostAlpha, ghostBlinkPeriod, ghostHurryTime;
    float ignitionVolume, explosionVolume;
    float soundMinDistance, soundMaxDistance;
    float wrongSpeed, wrongConfirmTime, wrongPassageConfirmTime, wrongClearTime, wrongRateSmoothTime;
};

CarValues ReadValues(const Tuning& t) {
    CarValues v{};
    v.mass = PositiveOr(t, "car.body.mass", 1.0f);
    v.linearDrag = t.Float("car.body.linearDrag", 1.0f);
    v.angularDrag = t.Float("car.body.angularDrag", 3.0f);
    v.material.friction = t.Float("car.body.friction", 0.5f);
    v.material.bounciness = t.Float("car.body.bounciness", 0.1f);
    v.triggerSize = t.Vector("car.trigger.size", {2.0f, 1.0f});
    v.acceleration = t.Float("car.engine.acceleration", 1080.0f);
    v.moveSpeedMax = PositiveOr(t, "car.engine.moveSpeedMax", 14.0f);
    v.maxSpeedFade = t.Float("car.engine.maxSpeedFade", 0.5f);
    v.minSpeed = t.Float("car.engine.minSpeed", 2.0f);
    v.maxHeat = t.Float("car.engine.maxHeat", 100.0f);
    v.heatIncrease = t.Float("car.engine.heatIncrease", 0.55f);
    v.heatWarning = t.Float("car.engine.heatWarning", 50.0f);
    v.startHeatPrevention = t.Float("car.engine.startHeatPrevention", 1.0f);
    v.carEnginePlaySoundThreshold = t.Float("car.engine.carEnginePlaySoundThreshold", 0.5f);
    v.carBlowEnginePlaySoundThreshold = t.Float("car.engine.carBlowEnginePlaySoundThreshold", 10.0f);
    v.smokeScaleMultiplier = t.Float("car.engine.smokeScaleMultiplier", 0.015f);
    v.rayDistance = PositiveOr(t, "car.road.rayDistance", 1.0f);
    v.flipCarCooldown = t.Float("car.road.flipCarCooldown", 0.6f);
    v.respawnTime = t.Float("car.respawn.respawnTime", 2.0f);
    v.explostionFadeTime = t.Float("car.respawn.explostionFadeTime", 1.8f);
    v.smokePosition = t.Vector("car.smoke.position", {-1.0f, 0.0f});
    v.smokeSpawnRadius = t.Float("car.smoke.spawnRadius", 0.25f);
    v.smokeCoolDown = t.Float("car.smoke.coolDown", 0.1f);
    v.explosionLifeTime = t.Float("car.explosion.lifeTime", 1.2f);
    v.explosionMinPitch = t.Float("car.explosion.minPitch", 0.9f);
    v.explosionMaxPitch = t.Float("car.explosion.maxPitch", 1.1f);
    v.ringLifeTime = PositiveOr(t, "car.explosion.ring.lifeTime", 0.45f);
    v.scorchLifeTime = PositiveOr(t, "car.explosion.scorch.lifeTime", 1.8f);
    v.sparkCount = std::clamp(t.Int("car.explosion.sparks.count", 48), 0, 256);
    v.sparkSpeed = t.Float("car.explosion.sparks.speed", 13.0f);
    v.sparkLifeTime = PositiveOr(t, "car.explosion.sparks.lifeTime", 0.8f);
    v.sparkSize = PositiveOr(t, "car.explosion.sparks.size", 0.55f);
    v.sparkDrag = t.Float("car.explosion.sparks.drag", 2.5f);
    v.sparkColor = t.ColorValue("car.explosion.sparks.color", {1.0f, 0.85f, 0.35f, 1.0f});
    v.ghostAlpha = t.Float("car.respawn.ghostAlpha", 0.6f);
    v.ghostBlinkPeriod = PositiveOr(t, "car.respawn.ghostBlinkPeriod", 0.4f);
    v.ghostHurryTime = t.Float("car.respawn.ghostHurryTime", 0.6f);
    v.ignitionVolume = t.Float("car.sounds.ignitionVolume", 0.8f);
    v.explosionVolume = t.Float("car.sounds.explosionVolume", 1.0f);
    v.soundMinDistance = PositiveOr(t, "car.sounds.minDistance", 10.0f);
    v.soundMaxDistance = std::max(PositiveOr(t, "car.sounds.maxDistance", 100.0f), v.soundMinDistance);
    v.wrongSpeed = PositiveOr(t, "car.wrongWay.wrongSpeed", 3.0f);
    v.wrongConfirmTime = PositiveOr(t, "car.wrongWay.confirmTime", 1.5f);
    v.wrongPassageConfirmTime = PositiveOr(t, "car.wrongWay.passageConfirmTime", 0.3f);
    v.wrongClearTime = PositiveOr(t, "car.wrongWay.clearTime", 0.5f);
    v.wrongRateSmoothTime = PositiveOr(t, "car.wrongWay.rateSmoothTime", 0.25f);
    return v;
}

// Loaded once per recipe and shared by every copy.
struct CarAssets {
    std::vector<std::shared_ptr<const game::CarSide>> sides;
    std::shared_ptr<platform::AnimationClipSet> explosionClips;
    std::shared_ptr<platform::AnimationClipSet> ringClips;
    std::shared_ptr<platform::AnimationClipSet> scorchClips;
    std::shared_ptr<const platform::AudioClip> engineLoop, strainedLoop, ignition, explosion;
    CarEventSoundsPrefab::Sounds eventSounds;
};

constexpr const char* kExplodeState = "explode";
constexpr const char* kFlashState = "flash";
constexpr const char* kScorchState = "scorch";
constexpr const char* kPuffState = "puff";

// Sorting orders: the scorch mark on the ground, the outline under the body, smoke over cars, the
// explosion over everything moving and its flash over the fireball; the respawn ghost where the car is.
constexpr int kScorchOrder = 1;
constexpr int kGhostOrder = 10;
constexpr int kOutlineOrder = 9;
constexpr int kBodyOrder = 10;
constexpr int kSmokeOrder = 12;
constexpr int kExplosionOrder = 20;
constexpr int kFlashOrder = 21;

GameObject* Child(World& world, Transform* parent, const std::string& name, int layer) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->layer = layer;
    return go;
}

game::SoundPlayer* MakeSoundPlayer(World& world, Transform* car, const std::string& name,
                                   std::shared_ptr<const platform::AudioClip> clip, bool loop, float volume,
                                   const CarValues& v) {
    GameObject* go = Child(world, car, name, game::GameLayers::Cars);
    auto* source = go->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
        s.clip = std::move(clip);
        s.loop = loop;
        s.volume = volume;
        s.spatial = true;
        s.minDistance = v.soundMinDistance;
        s.maxDistance = v.soundMaxDistance;
    });
    return go->AddComponent<game::SoundPlayer>([&](game::SoundPlayer& p) { p.audioSource = source; });
}

} // namespace

std::vector<std::shared_ptr<const game::CarSide>> CarPrefab::LoadSides(const Tuning& tuning,
                                                                       const fs::path& assetsRoot) {
    const std::vector<BuiltInSide>& builtIn = BuiltInSides();
    std::vector<std::shared_ptr<const game::CarSide>> sides;
    const nlohmann::json* list = tuning.Node("car.sides");
    if (!list || !list->is_array() || list->size() < 2) {
        Report("car.sides", "must list two or more sides; the built-in sides are used");
        for (size_t i = 0; i < builtIn.size(); ++i)
            sides.push_back(
                MakeSide(nullptr, "car.sides[" + std::to_string(i) + "]", builtIn[i], assetsRoot));
        return sides;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = "car.sides[" + std::to_string(i) + "]";
        const BuiltInSide& fallback = builtIn[std::min(i, builtIn.size() - 1)];
        const nlohmann::json& entry = (*list)[i];
        if (!entry.is_object()) {
            Report(where, "must be an object; a built-in side is used");
            sides.push_back(MakeSide(nullptr, where, fallback, assetsRoot));
            continue;
        }
        sides.push_back(MakeSide(&entry, where, fallback, assetsRoot));
    }
    return sides;
}

platform::Prefab CarPrefab::SmokePuff(const Tuning& tuning, const fs::path& assetsRoot) {
    const std::string file = tuning.String("car.smoke.sprite", "sprites/cars/smoke_puff.png");
    const int frames = FramesOr(tuning, "car.smoke.frames", 4);
    const float ppu = PositiveOr(tuning, "car.smoke.pixelsPerUnit", 32.0f);
    const float frameRate = PositiveOr(tuning, "car.smoke.frameRate", 5.0f);
    const float lifeTime = tuning.Float("car.smoke.lifeTime", 0.8f);
    auto clips = std::make_shared<platform::AnimationClipSet>();
    clips->AddState(
        kPuffState,
        StripFrames(LoadTexture(assetsRoot, file, "car.smoke.sprite", 32 * frames, 32), frames, ppu),
        frameRate, false);
    std::shared_ptr<const platform::AnimationClipSet> shared = clips;
    return platform::Prefab("Smoke Puff", [shared, lifeTime](World& world, Transform* parent) {
        GameObject* go = Child(world, parent, "Smoke Puff", game::GameLayers::Cars);
        auto* renderer = go->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
            r.sprite = shared->GetState(0).frames.empty() ? nullptr : shared->GetState(0).frames[0];
            r.sortingOrder = kSmokeOrder;
        });
        auto* animator = go->AddComponent<platform::Animator>([&](platform::Animator& a) {
            a.clips = shared;
            a.spriteRenderer = renderer;
        });
        go->AddComponent<game::SmokeEffect>([&](game::SmokeEffect& e) {
            e.thisGameObject = go;
            e.thisTransform = go->transform();
            e.staysOnParent = false;
            e.maxLifeTime = lifeTime;
            e.animator = animator;
            e.animationName = kPuffState;
            e.spriteRenderer = renderer;
        });
        return go;
    });
}

game::SmokePool* CarPrefab::BuildSmokePool(World& world, const Tuning& tuning, const fs::path& assetsRoot,
                                           Transform* parent) {
    GameObject* go = world.CreateGameObject("Smoke Pool", parent);
    if (!parent) world.DontDestroyOnLoad(go);
    int size = tuning.Int("car.smoke.poolSize", 24);
    if (size < 0 || size > 1000) {
        Report("car.smoke.poolSize", "must be a whole number from 0 to 1000; 24 is used");
        size = 24;
    }
    platform::Prefab puff = SmokePuff(tuning, assetsRoot);
    return go->AddComponent<game::SmokePool>([&](game::SmokePool& p) {
        p.thisTransform = go->transform();
        p.effectPrefab = std::move(puff);
        p._estimatedPoolSize = size;
    });
}

platform::Prefab CarPrefab::Make(const Tuning& tuning, game::SmokePool* smokePool,
                                 const fs::path& assetsRoot) {
    auto assets = std::make_shared<CarAssets>();
    assets->sides = LoadSides(tuning, assetsRoot);
    {
        const std::string file = tuning.String("car.explosion.sprite", "sprites/cars/explosion.png");
        const int frames = FramesOr(tuning, "car.explosion.frames", 8);
        const float ppu = PositiveOr(tuning, "car.explosion.pixelsPerUnit", 13.0f);
        const float rate = PositiveOr(tuning, "car.explosion.frameRate", 10.0f);
        assets->explosionClips = std::make_shared<platform::AnimationClipSet>();
        assets->explosionClips->AddState(
            kExplodeState,
            StripFrames(LoadTexture(assetsRoot, file, "car.explosion.sprite", 64 * frames, 64), frames, ppu),
            rate, false);
        auto strip = [&](const char* key, const char* fallback, int defaultFrames, float defaultPpu,
                         float defaultRate, const char* state) {
            const std::string base = std::string("car.explosion.") + key;
            const std::string picture = tuning.String(base + ".sprite", fallback);
            const int count = FramesOr(tuning, base + ".frames", defaultFrames);
            auto set = std::make_shared<platform::AnimationClipSet>();
            set->AddState(state,
                          StripFrames(LoadTexture(assetsRoot, picture, base + ".sprite", 64 * count, 64), count,
                                      PositiveOr(tuning, base + ".pixelsPerUnit", defaultPpu)),
                          PositiveOr(tuning, base + ".frameRate", defaultRate), false);
            return set;
        };
        assets->ringClips = strip("ring", "sprites/cars/blast_ring.png", 6, 8.0f, 14.0f, kFlashState);
        assets->scorchClips = strip("scorch", "sprites/cars/scorch.png", 1, 12.0f, 1.0f, kScorchState);
    }
    auto clip = [&](const char* key, const char* fallback) {
        const std::string path = std::string("car.sounds.") + key;
        return LoadClip(assetsRoot, tuning.String(path, fallback), path);
    };
    assets->engineLoop = clip("engine", "sounds/engine_loop.wav");
    assets->strainedLoop = clip("strained", "sounds/engine_strained_loop.wav");
    assets->ignition = clip("ignition", "sounds/ignition.wav");
    assets->explosion = clip("explosion", "sounds/explosion.wav");
    assets->eventSounds = CarEventSoundsPrefab::Load(tuning, assetsRoot);

    const CarValues values = ReadValues(tuning);
    const Ref<game::SmokePool> pool = smokePool;
    std::shared_ptr<const CarAssets> shared = assets;

    return platform::Prefab("Car", [shared, values, pool](World& world, Transform* parent) -> GameObject* {
        // Every Awake waits until the whole car is built, so each reference below is in place first.
        platform::BuildScope scope(world);
        const CarAssets& a = *shared;
        const CarValues& v = values;
        const std::shared_ptr<const game::CarSide>& first = a.sides.front();
        constexpr int cars = game::GameLayers::Cars;

        GameObject* car = Child(world, parent, "Car", cars);
        Transform* t = car->transform();
        auto* body = car->AddComponent<platform::Rigidbody2D>([&](platform::Rigidbody2D& b) {
            b.bodyType = platform::Rigidbody2D::BodyType::Dynamic;
            b.mass = v.mass;
            b.linearDrag = v.linearDrag;
            b.angularDrag = v.angularDrag;
        });
        // Shaped like the first side until the road detector puts a side on the car.
        auto* collider = car->AddComponent<platform::PolygonCollider2D>([&](platform::PolygonCollider2D& c) {
            c.paths = first->polygonCollider2D;
            c.material = v.material;
        });

        auto* outline = Child(world, t, "Outline", cars)
                            ->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                                r.sprite = first->carSpriteOutline;
                                r.sortingOrder = kOutlineOrder;
                            });
        auto* paint = Child(world, t, "Body", cars)
                          ->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                              r.sprite = first->carSprite;
                              r.sortingOrder = kBodyOrder;
                          });

        // The trigger collider on its own object, so only its contacts reach the relay: the body's
        // solid collider touching the same checkpoint areas is not reported twice.
        GameObject* triggerObject = Child(world, t, "Trigger", cars);
        triggerObject->AddComponent<platform::BoxCollider2D>([&](platform::BoxCollider2D& c) {
            c.size = v.triggerSize;
            c.isTrigger = true;
        });
        auto* relay = triggerObject->AddComponent<game::CollisionDetection>();

        game::SoundPlayer* running = MakeSoundPlayer(world, t, "Engine Sound", a.engineLoop, true, 0.0f, v);
        game::SoundPlayer* strained =
            MakeSoundPlayer(world, t, "Strained Engine Sound", a.strainedLoop, true, 0.0f, v);
        game::SoundPlayer* ignition =
            MakeSoundPlayer(world, t, "Ignition Sound", a.ignition, false, v.ignitionVolume, v);

        GameObject* exhaust = Child(world, t, "Exhaust", cars);
        exhaust->transform()->SetLocalPosition(Vector3(v.smokePosition));
        auto* smoke = exhaust->AddComponent<game::SmokeEffectSpawner>([&](game::SmokeEffectSpawner& s) {
            s.thisTransform = exhaust->transform();
            s.smokePool = pool;
            s.randomSpawnCircleRadius = v.smokeSpawnRadius;
            s.smokeEffectCoolDown = v.smokeCoolDown;
        });

        // The explosion: its children are made first so they are awake (and off) before the
        // container, which then leaves the car for the top of the hierarchy.
        GameObject* explosion = Child(world, t, "Explosion", cars);
        GameObject* fireball = Child(world, explosion->transform(), "Fireball", cars);
        auto* fireballRenderer =
            fireball->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                const auto& frames = a.explosionClips->GetState(0).frames;
                r.sprite = frames.empty() ? nullptr : frames[0];
                r.sortingOrder = kExplosionOrder;
            });
        auto* fireballAnimator = fireball->AddComponent<platform::Animator>([&](platform::Animator& an) {
            an.clips = a.explosionClips;
            an.spriteRenderer = fireballRenderer;
        });
        auto* fireballEffect =
            fireball->AddComponent<game::SpriteAnimationEffect>([&](game::SpriteAnimationEffect& e) {
                e.thisGameObject = fireball;
                e.thisTransform = fireball->transform();
                e.staysOnParent = true;
                e.maxLifeTime = v.explosionLifeTime;
                e.animator = fireballAnimator;
                e.animationName = kExplodeState;
                e.spriteRenderer = fireballRenderer;
            });
        // A one-state sprite effect under the explosion: the flash ring, the scorch mark.
        auto animated = [&](const char* name, const std::shared_ptr<platform::AnimationClipSet>& clips,
                            const char* state, int order, float lifeTime) {
            GameObject* go = Child(world, explosion->transform(), name, cars);
            auto* renderer = go->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                const auto& frames = clips->GetState(0).frames;
                r.sprite = frames.empty() ? nullptr : frames[0];
                r.sortingOrder = order;
            });
            auto* animator = go->AddComponent<platform::Animator>([&](platform::Animator& an) {
                an.clips = clips;
                an.spriteRenderer = renderer;
            });
            return go->AddComponent<game::SpriteAnimationEffect>([&](game::SpriteAnimationEffect& e) {
                e.thisGameObject = go;
                e.thisTransform = go->transform();
                e.staysOnParent = true;
                e.maxLifeTime = lifeTime;
                e.animator = animator;
                e.animationName = state;
                e.spriteRenderer = renderer;
            });
        };
        auto* flashEffect = animated("Flash", a.ringClips, kFlashState, kFlashOrder, v.ringLifeTime);
        auto* scorchEffect = animated("Scorch", a.scorchClips, kScorchState, kScorchOrder, v.scorchLifeTime);
        // Burning pieces thrown all round, so the blast reads even over a busy ground.
        GameObject* sparks = Child(world, explosion->transform(), "Sparks", cars);
        auto* sparkSystem = sparks->AddComponent<platform::ParticleSystem>([&](platform::ParticleSystem& p) {
            p.maxParticles = std::max(v.sparkCount, 1);
            p.duration = 0.05f; // the whole burst within three frames
            p.emissionRate = static_cast<float>(v.sparkCount) / p.duration;
            p.looping = false;
            p.playOnAwake = false;
            p.startLifetime = v.sparkLifeTime;
            p.startSpeed = v.sparkSpeed;
            p.startSize = v.sparkSize;
            p.startColor = v.sparkColor;
            p.spreadAngle = 360.0f;
            p.shapeRadius = 0.6f;
            p.drag = v.sparkDrag;
        });
        auto* sparkEffect = sparks->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& e) {
            e.thisGameObject = sparks;
            e.thisTransform = sparks->transform();
            e.staysOnParent = true;
            e.maxLifeTime = v.sparkLifeTime + 0.1f;
            e.thisParticleSystem = sparkSystem;
        });
        GameObject* blast = Child(world, explosion->transform(), "Blast", cars);
        auto* blastSource = blast->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
            s.clip = a.explosion;
            s.volume = v.explosionVolume;
            s.spatial = true;
            s.minDistance = v.soundMinDistance;
            s.maxDistance = v.soundMaxDistance;
        });
        auto* blastEffect = blast->AddComponent<game::SoundEffect>([&](game::SoundEffect& e) {
            e.thisGameObject = blast;
            e.thisTransform = blast->transform();
            e.staysOnParent = true;
            e.audioSource = blastSource;
            e.doRandomizePitch = true;
            e.minPitch = v.explosionMinPitch;
            e.maxPitch = v.explosionMaxPitch;
        });
        auto* explosionEffect = explosion->AddComponent<game::EffectContainer>([&](game::EffectContainer& c) {
            c.thisGameObject = explosion;
            c.thisTransform = explosion->transform();
            c.staysOnParent = false;
            c.effects = {scorchEffect, fireballEffect, flashEffect, sparkEffect, blastEffect};
        });

        car->AddComponent<game::CarEngine>([&](game::CarEngine& e) {
            e.thisTransform = t;
            e.thisRigidbody2D = body;
            e.carEngineSoundPlayer = running;
            e.carBlowEngineSoundPlayer = strained;
            e.carIgnitionSoundPlayer = ignition;
            e.smokeEffectSpawner = smoke;
            e.acceleration = v.acceleration;
            e.moveSpeedMax = v.moveSpeedMax;
            e.maxSpeedFade = v.maxSpeedFade;
            e.minSpeed = v.minSpeed;
            e.maxHeat = v.maxHeat;
            e.heatIncrease = v.heatIncrease;
            e.heatWarning = v.heatWarning;
            e.startHeatPrevention = v.startHeatPrevention;
            e.carEnginePlaySoundThreshold = v.carEnginePlaySoundThreshold;
            e.carBlowEnginePlaySoundThreshold = v.carBlowEnginePlaySoundThreshold;
            e.smokeScaleMultiplier = v.smokeScaleMultiplier;
        });
        car->AddComponent<game::CarColor>([&](game::CarColor& c) { c.spriteRenderer = {paint}; });
        car->AddComponent<game::FrictionDetection>([&](game::FrictionDetection& f) {
            f.thisTransform = t;
            f.thisRigidbody2D = body;
            f.spriteRenderer = paint;
            f.spriteRendererOutline = outline;
            f.thisPolygonCollider2D = collider;
            f.layerMask = 1u << game::GameLayers::Ground;
            f.rayDistance = v.rayDistance;
            f.availableCarSides = a.sides;
            f.flipCarCooldown = v.flipCarCooldown;
        });
        car->AddComponent<game::RespawnTimer>([&](game::RespawnTimer& r) {
            r.thisTransform = t;
            r.respawnTime = v.respawnTime;
            r.explostionFadeTime = v.explostionFadeTime;
            r.disableSpritesOnDeath = {paint, outline};
            r.polygonCollider2D = collider;
            r.explosionEffect = explosionEffect;
        });
        auto* ghost = Child(world, t, "Respawn Ghost", cars)
                          ->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                              r.sprite = first->carSprite;
                              r.sortingOrder = kGhostOrder;
                          });
        car->AddComponent<game::RespawnMarker>([&](game::RespawnMarker& m) {
            m.respawnTimer = car->GetComponent<game::RespawnTimer>();
            m.carPicture = paint;
            m.ghost = ghost;
            m.ghostAlpha = v.ghostAlpha;
            m.blinkPeriod = v.ghostBlinkPeriod;
            m.hurryTime = v.ghostHurryTime;
        });
        auto* wrongWay = car->AddComponent<game::WrongWayDetector>([&](game::WrongWayDetector& w) {
            w.wrongSpeed = v.wrongSpeed;
            w.confirmTime = v.wrongConfirmTime;
            w.passageConfirmTime = v.wrongPassageConfirmTime;
            w.clearTime = v.wrongClearTime;
            w.rateSmoothTime = v.wrongRateSmoothTime;
        });
        game::CarEventSounds* eventSounds = CarEventSoundsPrefab::Add(world, car, a.eventSounds, v.soundMinDistance, v.soundMaxDistance);
        // Last: the tracker keeps the car across scene loads and switches it off until a race.
        auto* tracker = car->AddComponent<game::Tracker>([&](game::Tracker& tr) {
            tr.thisTransform = t;
            tr.thisGameObject = car;
        });
        relay->tracker = tracker;
        wrongWay->tracker = tracker;
        eventSounds->tracker = tracker;
        return car;
    });
}

} // namespace scenes
