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
using scenes::Bounds;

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
        {1.0f, 0.55f, 1.0f, "sprites/cars/car_side_0.png", "sprites/cars/car_side_0_outline.png", 40.0f,
         {{1.1f, 0.4f}, {0.95f, 0.55f}, {-0.95f, 0.55f}, {-1.1f, 0.4f},
          {-1.1f, -0.4f}, {-0.95f, -0.55f}, {0.95f, -0.55f}, {1.1f, -0.4f}}},
        {0.8f, 0.75f, 1.25f, "sprites/cars/car_side_1.png", "sprites/cars/car_side_1_outline.png", 40.0f,
         {{1.1f, 0.35f}, {0.9f, 0.55f}, {-0.9f, 0.55f}, {-1.1f, 0.35f},
          {-1.1f, -0.35f}, {-0.9f, -0.55f}, {0.9f, -0.55f}, {1.1f, -0.35f}}},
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

// A picture strip of the tuning: its file, its frames laid out left to right, their scale and rate.
struct StripValues {
    std::string sprite;
    int frames = 1;
    float pixelsPerUnit = 32.0f;
    float frameRate = 1.0f;
};

constexpr Bounds kFrameCount = Bounds::Between(1, 256);

StripValues ReadStrip(const Tuning& tuning, const std::string& base, StripValues v) {
    tuning.Read(base + ".sprite", v.sprite);
    tuning.Read(base + ".frames", v.frames, kFrameCount);
    tuning.Read(base + ".pixelsPerUnit", v.pixelsPerUnit, Bounds::Above(0.0, 1.0e4));
    tuning.Read(base + ".frameRate", v.frameRate, Bounds::Above(0.0, 1.0e3));
    return v;
}

// The strip's frames as one state of a clip set; a picture that cannot be read is a plain one of
// frames x frameSize pixels.
std::shared_ptr<platform::AnimationClipSet> StripClips(const fs::path& assetsRoot, const StripValues& strip,
                                                       const std::string& where, int frameSize,
                                                       const char* state) {
    auto set = std::make_shared<platform::AnimationClipSet>();
    set->AddState(state,
                  StripFrames(LoadTexture(assetsRoot, strip.sprite, where + ".sprite", frameSize * strip.frames,
                                          frameSize),
                              strip.frames, strip.pixelsPerUnit),
                  strip.frameRate, false);
    return set;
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
    float mass, linearDrag, angularDrag, friction, bounciness, acceleration, moveSpeedMax, maxSpeedFade;
    float minSpeed, maxHeat, heatIncrease, heatWarning, startHeatPrevention, carEnginePlaySoundThreshold;
    float carBlowEnginePlaySoundThreshold, smokeScaleMultiplier, rayDistance, flipCarCooldown, respawnTime;
    float explostionFadeTime, smokeSpawnRadius, smokeCoolDown, explosionLifeTime, explosionMinPitch;
    float explosionMaxPitch, ringLifeTime, scorchLifeTime, sparkSpeed, sparkLifeTime, sparkSize, sparkDrag;
    float ghostAlpha, ghostBlinkPeriod, ghostHurryTime, ignitionVolume, explosionVolume, soundMinDistance;
    float soundMaxDistance, wrongSpeed, wrongConfirmTime, wrongPassageConfirmTime, wrongClearTime;
    float wrongRateSmoothTime;
    Vector2 triggerSize{2.0f, 1.0f};
    Vector2 smokePosition{-1.0f, 0.0f};
    int sparkCount = 48;
    Color sparkColor{1.0f, 0.85f, 0.35f, 1.0f};
};

constexpr Bounds kPositive = Bounds::Above(0.0, 1.0e6);
constexpr Bounds kNonNegative = Bounds::Between(0.0, 1.0e6);

// Each number of the car with the game's own value and the values it may take.
struct CarKey {
    const char* path;
    float CarValues::*field;
    float value;
    Bounds bounds;
};
constexpr CarKey kCarKeys[] = {
        {"car.body.mass", &CarValues::mass, 1.0f, kPositive},
        {"car.body.linearDrag", &CarValues::linearDrag, 1.0f, kNonNegative},
        {"car.body.angularDrag", &CarValues::angularDrag, 3.0f, kNonNegative},
        {"car.body.friction", &CarValues::friction, 0.5f, kNonNegative},
        {"car.body.bounciness", &CarValues::bounciness, 0.1f, kNonNegative},
        {"car.engine.acceleration", &CarValues::acceleration, 1080.0f, kNonNegative},
        {"car.engine.moveSpeedMax", &CarValues::moveSpeedMax, 14.0f, kPositive},
        {"car.engine.maxSpeedFade", &CarValues::maxSpeedFade, 0.5f, kNonNegative},
        {"car.engine.minSpeed", &CarValues::minSpeed, 2.0f, kNonNegative},
        {"car.engine.maxHeat", &CarValues::maxHeat, 100.0f, kNonNegative},
        {"car.engine.heatIncrease", &CarValues::heatIncrease, 0.55f, kNonNegative},
        {"car.engine.heatWarning", &CarValues::heatWarning, 50.0f, kNonNegative},
        {"car.engine.startHeatPrevention", &CarValues::startHeatPrevention, 1.0f, kNonNegative},
        {"car.engine.carEnginePlaySoundThreshold", &CarValues::carEnginePlaySoundThreshold, 0.5f, kNonNegative},
        {"car.engine.carBlowEnginePlaySoundThreshold", &CarValues::carBlowEnginePlaySoundThreshold, 10.0f, kNonNegative},
        {"car.engine.smokeScaleMultiplier", &CarValues::smokeScaleMultiplier, 0.015f, kNonNegative},
        {"car.road.rayDistance", &CarValues::rayDistance, 1.0f, kPositive},
        {"car.road.flipCarCooldown", &CarValues::flipCarCooldown, 0.6f, kNonNegative},
        {"car.respawn.respawnTime", &CarValues::respawnTime, 2.0f, kNonNegative},
        {"car.respawn.explostionFadeTime", &CarValues::explostionFadeTime, 1.8f, kNonNegative},
        {"car.smoke.spawnRadius", &CarValues::smokeSpawnRadius, 0.25f, kNonNegative},
        {"car.smoke.coolDown", &CarValues::smokeCoolDown, 0.1f, kNonNegative},
        {"car.explosion.lifeTime", &CarValues::explosionLifeTime, 1.2f, kNonNegative},
        {"car.explosion.minPitch", &CarValues::explosionMinPitch, 0.9f, kNonNegative},
        {"car.explosion.maxPitch", &CarValues::explosionMaxPitch, 1.1f, kNonNegative},
        {"car.explosion.ring.lifeTime", &CarValues::ringLifeTime, 0.45f, kPositive},
        {"car.explosion.scorch.lifeTime", &CarValues::scorchLifeTime, 1.8f, kPositive},
        {"car.explosion.sparks.speed", &CarValues::sparkSpeed, 13.0f, kNonNegative},
        {"car.explosion.sparks.lifeTime", &CarValues::sparkLifeTime, 0.8f, kPositive},
        {"car.explosion.sparks.size", &CarValues::sparkSize, 0.55f, kPositive},
        {"car.explosion.sparks.drag", &CarValues::sparkDrag, 2.5f, kNonNegative},
        {"car.respawn.ghostAlpha", &CarValues::ghostAlpha, 0.6f, kNonNegative},
        {"car.respawn.ghostBlinkPeriod", &CarValues::ghostBlinkPeriod, 0.4f, kPositive},
        {"car.respawn.ghostHurryTime", &CarValues::ghostHurryTime, 0.6f, kNonNegative},
        {"car.sounds.ignitionVolume", &CarValues::ignitionVolume, 0.8f, kNonNegative},
        {"car.sounds.explosionVolume", &CarValues::explosionVolume, 1.0f, kNonNegative},
        {"car.sounds.minDistance", &CarValues::soundMinDistance, 10.0f, kPositive},
        {"car.sounds.maxDistance", &CarValues::soundMaxDistance, 100.0f, kPositive},
        {"car.wrongWay.wrongSpeed", &CarValues::wrongSpeed, 3.0f, kPositive},
        {"car.wrongWay.confirmTime", &CarValues::wrongConfirmTime, 1.5f, kPositive},
        {"car.wrongWay.passageConfirmTime", &CarValues::wrongPassageConfirmTime, 0.3f, kPositive},
        {"car.wrongWay.clearTime", &CarValues::wrongClearTime, 0.5f, kPositive},
        {"car.wrongWay.rateSmoothTime", &CarValues::wrongRateSmoothTime, 0.25f, kPositive},
};

CarValues ReadValues(const Tuning& t) {
    CarValues v{};
    for (const CarKey& k : kCarKeys) {
        v.*k.field = k.value;
        t.Read(k.path, v.*k.field, k.bounds);
    }
    t.Read("car.trigger.size", v.triggerSize, kPositive);
    t.Read("car.smoke.position", v.smokePosition, Bounds::Between(-100.0, 100.0));
    t.Read("car.explosion.sparks.count", v.sparkCount, Bounds::Between(0, 256));
    t.Read("car.explosion.sparks.color", v.sparkColor);
    v.soundMaxDistance = std::max(v.soundMaxDistance, v.soundMinDistance);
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
    const StripValues strip = ReadStrip(tuning, "car.smoke", {"sprites/cars/smoke_puff.png", 4, 32.0f, 5.0f});
    float lifeTime = 0.8f;
    tuning.Read("car.smoke.lifeTime", lifeTime, Bounds::Above(0.0, 60.0));
    auto clips = StripClips(assetsRoot, strip, "car.smoke", 32, kPuffState);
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
    int size = 24;
    tuning.Read("car.smoke.poolSize", size, Bounds::Between(0, 1000));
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
    assets->explosionClips = StripClips(
        assetsRoot, ReadStrip(tuning, "car.explosion", {"sprites/cars/explosion.png", 8, 13.0f, 10.0f}),
        "car.explosion", 64, kExplodeState);
    assets->ringClips = StripClips(
        assetsRoot, ReadStrip(tuning, "car.explosion.ring", {"sprites/cars/blast_ring.png", 6, 8.0f, 14.0f}),
        "car.explosion.ring", 64, kFlashState);
    assets->scorchClips = StripClips(
        assetsRoot, ReadStrip(tuning, "car.explosion.scorch", {"sprites/cars/scorch.png", 1, 12.0f, 1.0f}),
        "car.explosion.scorch", 64, kScorchState);
    auto clip = [&](const char* key, std::string file) {
        const std::string path = std::string("car.sounds.") + key;
        tuning.Read(path, file);
        return LoadClip(assetsRoot, file, path);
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
            c.material = {v.friction, v.bounciness};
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
