/*
 * Turns the car section of tuning.json into recipes that build cars and smoke puffs. Make and
 * SmokePuff read the numbers, pictures and clips once and report what cannot be used; the lambdas
 * they return build copies from those shared assets without reading the tuning again. Make also
 * takes the smoke pool for the exhaust, so a pool from BuildSmokePool has to exist before it.
 * Inside a build, parts are made before the components that refer to them, and the tracker, made
 * last, is handed back to the three components that need it.
 */
#include "scenes/CarPrefab.h"

#include <cmath>
#include <sstream>
#include <string>

#include "game/audio/CarEventSounds.h"
#include "game/audio/SoundEffect.h"
#include "game/audio/SoundPlayer.h"
#include "game/effects/AddForceEffect.h"
#include "game/effects/DebrisPiece.h"
#include "game/effects/EffectContainer.h"
#include "game/effects/FadeEffect.h"
#include "game/effects/ParticleEffect.h"
#include "game/effects/ScaleEffect.h"
#include "game/effects/SmokeEffect.h"
#include "game/effects/SmokeEffectSpawner.h"
#include "game/effects/SmokePool.h"
#include "game/effects/SpriteAnimationEffect.h"
#include "game/effects/TriggerEffect.h"
#include "game/flow/GameLayers.h"
#include "game/race/Tracker.h"
#include "game/race/WrongWayDetector.h"
#include "game/vehicle/CarColor.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/CarFlipAnimation.h"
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
#include "platform/physics/Rigidbody3D.h"
#include "platform/render/AnimationClipSet.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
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
    // The multipliers and the scale are replaced one by one when a side entry lacks them, so every
    // row has to be complete and usable by itself.
    float roadMulti;
    float dirtMulti;
    float massMulti;
    const char* sprite;
    const char* outline;
    float pixelsPerUnit;
    std::vector<Vector2> collider;
};

// The list is built on the first call and lives until the program ends, so callers may keep the
// returned reference. It must never be empty, since LoadSides takes its last row as the fallback
// for surplus entries.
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

// The key path is part of every message, so a designer can find the value at fault from the log
// alone.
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
    // ResolveInside gives an empty path for a name that does not lead to a file inside the assets
    // folder. That is kept apart from a file that fails to load, so the report can say which of
    // the two happened.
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

// Unlike LoadTexture this can return null, after a report. The audio source is still built with
// the null clip, so the rest of the car does not depend on the file.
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
    // Guards the division below; a count under one is treated as a single frame covering the whole
    // picture.
    if (frames < 1) frames = 1;
    // Whole pixels only: a strip 128 wide with 4 frames gives 32 per frame, and one 130 wide gives
    // 32 as well and leaves its last two columns unused. The minimum of 1 covers a picture
    // narrower than its frame count.
    const int frameWidth = std::max(texture->Width() / frames, 1);
    // The second condition stops at the picture's edge. A picture 3 pixels wide with 8 frames
    // asked for gives 3 frames of one pixel, so the result can be shorter than the count and
    // callers must go by its size.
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

// The defaults come in as v, which is the function's own copy, and each key found under base
// replaces one of them. With base "car.smoke" the first key is "car.smoke.sprite".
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
                  StripFrames(LoadTexture(assetsRoot, strip.sprite, where + ".sprite",
                                          frameSize * strip.frames, frameSize),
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
        // Zero is a matter of the field: a road or dirt multiplier may be 0, while a mass
        // multiplier or a scale may not, because the car needs a mass and the scale relates pixels
        // to metres. Negative and non-finite values are refused for all of them.
        if (std::isfinite(v) && (v > 0.0 || (zeroAllowed && v == 0.0)) && v < 1.0e6)
            return static_cast<float>(v);
    }
    Report(where + "." + key, std::string("must be a number ") + (zeroAllowed ? "of 0 or more" : "above 0") +
                                  "; " + Number(fallback) + " is used");
    return fallback;
}

// Takes any non-empty string and leaves the file itself to LoadTexture, so a wrong type is
// reported here and a wrong path there. A missing key is reported too, since a listed side is
// expected to be complete.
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
    // Once ok is false the loop below does not run, so the iterator is never followed when the key
    // is missing or is not a list.
    bool ok = it != entry.end() && it->is_array() && it->size() >= 3 && it->size() <= 64;
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const nlohmann::json& p = (*it)[i];
        ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
        if (ok) {
            const double x = p[0].get<double>(), y = p[1].get<double>();
            // The limit of 1000 keeps later sums finite and, together with the limit on
            // pixelsPerUnit, keeps the picture size worked out in MakeSide within an int.
            ok = std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1000.0 && std::fabs(y) < 1000.0;
            // A refused point may be stored here as well, which does no harm because the whole
            // list is dropped when ok is false.
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    if (ok) {
        // The cross products of neighbouring corners, with the last joined to the first, add up to
        // twice the signed area. A unit square gives 2 or -2 depending on its winding, and both
        // are accepted. Three points on one line through the origin, such as (0,0), (1,0) and
        // (2,0), give 0 and are refused.
        float twiceArea = 0.0f;
        for (size_t i = 0; i < points.size(); ++i)
            twiceArea += Vector2::Cross(points[i], points[(i + 1) % points.size()]);
        ok = std::fabs(twiceArea) > 1.0e-4f;
    }
    if (ok) return points;
    Report(where + ".collider",
           "must list 3 to 64 points [x, y] that enclose an area; the built-in shape is used");
    // One bad point replaces the whole outline: mixing given and built-in corners could produce a
    // shape that neither list describes.
    return fallback;
}

// A null entry means the built-in side throughout, with no report per field, because the caller
// has already reported the reason. With an entry given, every field is judged alone, so one bad
// number does not cost the side its other values.
std::shared_ptr<const game::CarSide> MakeSide(const nlohmann::json* entry, const std::string& where,
                                              const BuiltInSide& builtIn, const fs::path& assetsRoot) {
    // Gives e something valid to refer to when there is no entry. It is static because a reference
    // to a temporary chosen in the next line would be easy to leave dangling.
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
    // Takes the farthest corner from the centre and doubles it, as the picture is centred on the
    // car. The built-in sides reach 1.1 and 0.55, which gives 2.2 by 1.1 metres.
    for (const Vector2& p : side->polygonCollider2D[0]) {
        width = std::max(width, 2.0f * std::fabs(p.x));
        height = std::max(height, 2.0f * std::fabs(p.y));
    }
    // Metres times pixels per metre: 2.2 by 1.1 at 40 gives 88 by 44 pixels. Corners stay below
    // 1000 and the scale below a million, so the product fits an int before the clamp, which then
    // keeps the picture from being empty or enormous.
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

// What is left of a blown-up car and how a flip is drawn: "car.explosion.wreck", ".debris",
// ".smoke", ".dust" and "car.flip" of tuning.json; the values here stand in for missing ones.
struct WreckLook {
    // The charred shell, and when it and the pieces start to fade and are gone (seconds after
    // the blow-up; gone before the explosion itself is switched off).
    float wreckPixelsPerUnit = 40.0f;
    // With these defaults the fade takes 0.7 seconds, from 1.0 to 1.7, and ends just under the 1.8
    // seconds of the default explostionFadeTime. Raising the life time calls for a look at that
    // value as well.
    float wreckFadeStart = 1.0f;
    float wreckLifeTime = 1.7f;
    // Pieces thrown by the push-and-spin effect through their 3D bodies: a push of forceMin …
    // forceMax newtons over one step along each piece's right direction, which points out from the
    // car and pitchUp degrees up towards the camera.
    float debrisPixelsPerUnit = 40.0f;
    // ReadWreck lifts the maximum to the minimum when a file crosses the two, so the range handed
    // to the push effect is never reversed.
    float debrisForceMin = 240.0f;
    float debrisForceMax = 420.0f;
    float debrisMass = 1.0f;
    float debrisInertia = 0.8f;
    float debrisDrag = 0.6f;
    float debrisBounciness = 0.35f;
    float debrisGroundFriction = 0.35f;
    float debrisPitchUp = 35.0f;
    float debrisLiftScale = 0.45f;
    // A grey cloud rolling out of the fireball.
    int smokeCount = 26;
    // The puffs are spread over this time, 26 over 0.35 seconds or about 74 a second, unlike the
    // sparks, which come in one burst.
    float smokeDuration = 0.35f;
    float smokeLifeTime = 1.3f;
    float smokeSpeed = 1.8f;
    float smokeSize = 1.1f;
    float smokeEndSize = 2.4f; // times the start size at the end of a particle's life
    float smokeDrag = 1.2f;
    Color smokeColor{0.32f, 0.3f, 0.29f, 0.75f};
    // The dust ring pushed out by the blast, grown by a scale effect.
    float dustPixelsPerUnit = 24.0f;
    // The ring's object is built at the start scale and the scale effect is given only the end
    // scale, so the two values reach the game by different ways.
    float dustStartScale = 0.4f;
    float dustEndScale = 2.6f;
    float dustScaleSpeed = 7.0f;
    // The dust kicked up where the car lands: on the grid and on every return after a blow-up.
    int landingCount = 24;
    float landingLifeTime = 0.7f;
    float landingSpeed = 7.0f;
    float landingSize = 1.0f;
    float landingEndSize = 2.4f; // times the start size at the end of a particle's life
    float landingDrag = 3.0f;
    Color landingColor{0.9f, 0.86f, 0.76f, 0.75f};
    // The flip's roll.
    float flipDuration = 0.3f;
    float flipLift = 0.18f;
};

// Every designer value of a car apart from its sides, read once per recipe.
struct CarValues {
    // None of these floats has a default of its own. Each takes its value from its row in
    // kCarKeys, so a new float needs a row there too or it stays 0.
    float mass, linearDrag, angularDrag, friction, bounciness, acceleration, moveSpeedMax, maxSpeedFade;
    float minSpeed, maxHeat, heatIncrease, heatWarning, startHeatPrevention, carEnginePlaySoundThreshold;
    float carBlowEnginePlaySoundThreshold, smokeScaleMultiplier, rayDistance, flipCarCooldown, respawnTime;
    float explostionFadeTime, smokeSpawnRadius, smokeCoolDown, explosionLifeTime, explosionMinPitch;
    float explosionMaxPitch, ringLifeTime, scorchLifeTime, sparkSpeed, sparkLifeTime, sparkSize, sparkDrag;
    float ghostAlpha, ghostBlinkPeriod, ghostHurryTime, ignitionVolume, explosionVolume, soundMinDistance;
    float soundMaxDistance, wrongSpeed, wrongConfirmTime, wrongPassageConfirmTime, wrongClearTime;
    float wrongRateSmoothTime;
    // The members from here on are not single floats, so the table cannot hold them. Their
    // defaults stand here and ReadValues reads them one at a time.
    Vector2 triggerSize{2.0f, 1.0f};
    Vector2 smokePosition{-1.0f, 0.0f};
    int sparkCount = 48;
    Color sparkColor{1.0f, 0.85f, 0.35f, 1.0f};
    WreckLook wreck;
};

constexpr Bounds kPositive = Bounds::Above(0.0, 1.0e6);
constexpr Bounds kNonNegative = Bounds::Between(0.0, 1.0e6);

// Each number of the car with the game's own value and the values it may take.
struct CarKey {
    const char* path;
    // A pointer to the member, so one loop can fill every field: v.*field is the float of v that
    // this row describes.
    float CarValues::*field;
    float value;
    Bounds bounds;
};
// The order of the rows does not matter, since each names its own path and field. Use kPositive
// where 0 makes no sense, as for a mass, a distance or a life time, and kNonNegative where 0
// simply switches something off, as for a drag.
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
    {"car.engine.carBlowEnginePlaySoundThreshold", &CarValues::carBlowEnginePlaySoundThreshold, 10.0f,
     kNonNegative},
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

// The defaults are already in w from its member initialisers, and each line offers one key the
// chance to replace one of them. Keys from three sections meet here: the explosion, the landing
// after a respawn, and the flip.
void ReadWreck(const Tuning& t, WreckLook& w) {
    constexpr Bounds kShare = Bounds::Between(0.0, 1.0);
    // Zero is allowed and gives an effect without particles; the builders keep the particle limit
    // at 1 or more for that case.
    constexpr Bounds kCount = Bounds::Between(0, 256);
    t.Read("car.explosion.wreck.pixelsPerUnit", w.wreckPixelsPerUnit, kPositive);
    t.Read("car.explosion.wreck.fadeStart", w.wreckFadeStart, kNonNegative);
    t.Read("car.explosion.wreck.lifeTime", w.wreckLifeTime, kPositive);
    t.Read("car.explosion.debris.pixelsPerUnit", w.debrisPixelsPerUnit, kPositive);
    t.Read("car.explosion.debris.forceMin", w.debrisForceMin, kNonNegative);
    t.Read("car.explosion.debris.forceMax", w.debrisForceMax, kNonNegative);
    // Has to come after both reads. A file with forceMin 500 and no forceMax would otherwise leave
    // 420 as the maximum; here it becomes 500, and the push is then always the same.
    w.debrisForceMax = std::max(w.debrisForceMax, w.debrisForceMin);
    t.Read("car.explosion.debris.mass", w.debrisMass, kPositive);
    t.Read("car.explosion.debris.inertia", w.debrisInertia, kPositive);
    t.Read("car.explosion.debris.drag", w.debrisDrag, kNonNegative);
    t.Read("car.explosion.debris.bounciness", w.debrisBounciness, kShare);
    t.Read("car.explosion.debris.groundFriction", w.debrisGroundFriction, kShare);
    // From flat along the ground at 0 to straight up at 90 degrees. Beyond that a piece would fly
    // back across the car, against its heading.
    t.Read("car.explosion.debris.pitchUp", w.debrisPitchUp, Bounds::Between(0.0, 90.0));
    t.Read("car.explosion.debris.liftScale", w.debrisLiftScale, kNonNegative);
    t.Read("car.explosion.smoke.count", w.smokeCount, kCount);
    t.Read("car.explosion.smoke.duration", w.smokeDuration, kPositive);
    t.Read("car.explosion.smoke.lifeTime", w.smokeLifeTime, kPositive);
    t.Read("car.explosion.smoke.speed", w.smokeSpeed, kNonNegative);
    t.Read("car.explosion.smoke.size", w.smokeSize, kPositive);
    t.Read("car.explosion.smoke.endSize", w.smokeEndSize, kPositive);
    t.Read("car.explosion.smoke.drag", w.smokeDrag, kNonNegative);
    t.Read("car.explosion.smoke.color", w.smokeColor);
    t.Read("car.explosion.dust.pixelsPerUnit", w.dustPixelsPerUnit, kPositive);
    t.Read("car.explosion.dust.startScale", w.dustStartScale, kPositive);
    t.Read("car.explosion.dust.endScale", w.dustEndScale, kPositive);
    t.Read("car.explosion.dust.scaleSpeed", w.dustScaleSpeed, kNonNegative);
    t.Read("car.respawn.landing.count", w.landingCount, kCount);
    t.Read("car.respawn.landing.lifeTime", w.landingLifeTime, kPositive);
    t.Read("car.respawn.landing.speed", w.landingSpeed, kNonNegative);
    t.Read("car.respawn.landing.size", w.landingSize, kPositive);
    t.Read("car.respawn.landing.endSize", w.landingEndSize, kPositive);
    t.Read("car.respawn.landing.drag", w.landingDrag, kNonNegative);
    t.Read("car.respawn.landing.color", w.landingColor);
    t.Read("car.flip.duration", w.flipDuration, kNonNegative);
    t.Read("car.flip.lift", w.flipLift, kNonNegative);
}

// Produces a complete set of values whatever the file holds, so the build code uses them without
// checks of its own.
CarValues ReadValues(const Tuning& t) {
    CarValues v{};
    for (const CarKey& k : kCarKeys) {
        // The built-in value goes in before the read, because Read leaves the variable as it is
        // when the key is missing.
        v.*k.field = k.value;
        t.Read(k.path, v.*k.field, k.bounds);
    }
    t.Read("car.trigger.size", v.triggerSize, kPositive);
    t.Read("car.smoke.position", v.smokePosition, Bounds::Between(-100.0, 100.0));
    t.Read("car.explosion.sparks.count", v.sparkCount, Bounds::Between(0, 256));
    t.Read("car.explosion.sparks.color", v.sparkColor);
    // Keeps the far distance from falling below the near one: a file with minDistance 150 and the
    // default maximum of 100 ends with 150 for both. Every sound of the car, the event sounds
    // included, is given this corrected pair.
    v.soundMaxDistance = std::max(v.soundMaxDistance, v.soundMinDistance);
    ReadWreck(t, v.wreck);
    return v;
}

// Loaded once per recipe and shared by every copy.
struct CarAssets {
    // Holds two or more sides, because LoadSides falls back to the built-in pair for a shorter
    // list. The build relies on that when it takes the first one.
    std::vector<std::shared_ptr<const game::CarSide>> sides;
    std::shared_ptr<platform::AnimationClipSet> explosionClips;
    std::shared_ptr<platform::AnimationClipSet> ringClips;
    std::shared_ptr<platform::AnimationClipSet> scorchClips;
    std::shared_ptr<platform::Sprite> wreck, dustRing;
    std::vector<std::shared_ptr<platform::Sprite>> debris; // one per kind of piece
    // Any of these may be null when its file could not be loaded, which has been reported by then.
    std::shared_ptr<const platform::AudioClip> engineLoop, strainedLoop, ignition, explosion;
    CarEventSoundsPrefab::Sounds eventSounds;
};

// Each name is used twice, once when the clip set is made and once as the effect's animationName.
// Sharing the constant keeps the two from drifting apart.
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
// Below the outline and body orders, so a car that drives over a burnt shell is drawn on top of
// it, and above the dust ring and the scorch mark.
constexpr int kWreckOrder = 8;
constexpr int kDustOrder = 2;
constexpr int kLandingOrder = 3; // under the car, over the ground's marks
// Pieces in flight pass over cars at 10 and exhaust smoke at 12, but the explosion's cloud at 19
// and the fireball at 20 still cover them.
constexpr int kDebrisOrder = 15;
constexpr int kExplosionSmokeOrder = 19;
constexpr int kSparkOrder = 22;

// The pieces a blow-up throws: which picture of the debris strip (0 a wheel, 1 the bonnet, 2 a
// door, 3 the spoiler; the painted ones take the player's colour), where it lies on the car
// (metres, +x forward) and the direction it flies (degrees from forward).
constexpr int kDebrisKinds = 4;
// Position and heading are given in the car's own frame, since the pieces hang under the wreck and
// the wreck under the car's explosion while the car is built.
struct DebrisPlace {
    int kind;
    bool painted;
    float x, y, heading;
};
// Six pieces from four pictures: the wheel and the door appear twice, on opposite sides of the
// car. The headings run round the full circle, from 10 to 300 degrees, so the pieces scatter in
// all directions.
constexpr DebrisPlace kDebrisPlaces[] = {
    {1, true, 0.7f, 0.0f, 10.0f},    {0, false, 0.65f, 0.5f, 65.0f},    {2, true, -0.1f, 0.55f, 115.0f},
    {3, false, -1.0f, 0.0f, 185.0f}, {0, false, -0.65f, -0.5f, 245.0f}, {2, true, 0.1f, -0.55f, 300.0f},
};

// The layer is given for every object, as the helper does not take it over from the parent.
// Creating children through it keeps the whole car on one layer.
GameObject* Child(World& world, Transform* parent, const std::string& name, int layer) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->layer = layer;
    return go;
}

// Used for the two engine loops and the ignition. The source is made first because the player is
// given a pointer to it.
game::SoundPlayer* MakeSoundPlayer(World& world, Transform* car, const std::string& name,
                                   std::shared_ptr<const platform::AudioClip> clip, bool loop, float volume,
                                   const CarValues& v) {
    GameObject* go = Child(world, car, name, game::GameLayers::Cars);
    auto* source = go->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
        // The clip is this function's own copy of the pointer, so moving from it leaves the shared
        // assets untouched for the next car.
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

// Always returns at least two sides, in the order of the list. A list that is missing or too short
// is replaced as a whole, while a bad entry in a usable list is replaced alone, so the positions
// of the others do not shift.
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
        // The first entry falls back to the first built-in side, and the second and all later ones
        // to the last. A damaged fifth entry (i = 4) therefore takes built-in side 1 and not an
        // index past the end.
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

// The recipe owns what it needs: the clip set is shared by every puff and the life time is copied
// into the lambda, so neither the tuning nor the assets path has to outlive this call.
platform::Prefab CarPrefab::SmokePuff(const Tuning& tuning, const fs::path& assetsRoot) {
    // Four frames at 5 a second take 0.8 seconds, the same as the default life time below.
    // Changing one without the other either cuts the animation short or leaves the puff standing
    // after it has played.
    const StripValues strip = ReadStrip(tuning, "car.smoke", {"sprites/cars/smoke_puff.png", 4, 32.0f, 5.0f});
    float lifeTime = 0.8f;
    tuning.Read("car.smoke.lifeTime", lifeTime, Bounds::Above(0.0, 60.0));
    auto clips = StripClips(assetsRoot, strip, "car.smoke", 32, kPuffState);
    // Seen as const from here on, because all the puffs share the one set and none of them may
    // change it.
    std::shared_ptr<const platform::AnimationClipSet> shared = clips;
    return platform::Prefab("Smoke Puff", [shared, lifeTime](World& world, Transform* parent) {
        GameObject* go = Child(world, parent, "Smoke Puff", game::GameLayers::Cars);
        auto* renderer = go->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
            // Shows the first frame before the animator has run. The check covers a set whose only
            // state has no frames.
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

// With no parent the pool is marked to survive scene loads, since nothing else would keep it; with
// one, its life is left to the parent. The returned pool is what Make takes for the exhaust.
game::SmokePool* CarPrefab::BuildSmokePool(World& world, const Tuning& tuning, const fs::path& assetsRoot,
                                           Transform* parent) {
    GameObject* go = world.CreateGameObject("Smoke Pool", parent);
    if (!parent) world.DontDestroyOnLoad(go);
    // Zero is a permitted size. The number is passed on as an estimate, not as a limit on how many
    // puffs there may be.
    int size = 24;
    tuning.Read("car.smoke.poolSize", size, Bounds::Between(0, 1000));
    platform::Prefab puff = SmokePuff(tuning, assetsRoot);
    return go->AddComponent<game::SmokePool>([&](game::SmokePool& p) {
        p.thisTransform = go->transform();
        // The recipe is made outside the lambda and moved in, so its pictures are loaded and its
        // reports written before the component is created.
        p.effectPrefab = std::move(puff);
        p._estimatedPoolSize = size;
    });
}

// Everything that can fail on a file happens here, once, before the recipe exists. The recipe
// holds copies or shared pointers only, so tuning and assetsRoot may go away after the call.
platform::Prefab CarPrefab::Make(const Tuning& tuning, game::SmokePool* smokePool,
                                 const fs::path& assetsRoot) {
    const CarValues values = ReadValues(tuning);
    auto assets = std::make_shared<CarAssets>();
    assets->sides = LoadSides(tuning, assetsRoot);
    assets->explosionClips = StripClips(
        assetsRoot, ReadStrip(tuning, "car.explosion", {"sprites/cars/explosion.png", 8, 13.0f, 10.0f}),
        "car.explosion", 64, kExplodeState);
    // Six frames at 14 a second take about 0.43 seconds, which just fits the ring's default life
    // time of 0.45.
    assets->ringClips = StripClips(
        assetsRoot, ReadStrip(tuning, "car.explosion.ring", {"sprites/cars/blast_ring.png", 6, 8.0f, 14.0f}),
        "car.explosion.ring", 64, kFlashState);
    assets->scorchClips = StripClips(
        assetsRoot, ReadStrip(tuning, "car.explosion.scorch", {"sprites/cars/scorch.png", 1, 12.0f, 1.0f}),
        "car.explosion.scorch", 64, kScorchState);
    {
        const WreckLook& look = values.wreck;
        // Reads an optional path over the default file name and always yields a sprite. The full
        // key is built once, so the value is read and reported under the same name.
        auto picture = [&](const char* key, std::string file, int w, int h, float ppu) {
            const std::string path = std::string("car.explosion.") + key + ".sprite";
            tuning.Read(path, file);
            return std::make_shared<platform::Sprite>(LoadTexture(assetsRoot, file, path, w, h), ppu);
        };
        assets->wreck = picture("wreck", "sprites/cars/wreck.png", 88, 44, look.wreckPixelsPerUnit);
        assets->dustRing = picture("dust", "sprites/cars/dust_ring.png", 64, 64, look.dustPixelsPerUnit);
        std::string debrisPath = "sprites/cars/debris.png";
        tuning.Read("car.explosion.debris.sprite", debrisPath);
        // Starts from the number of pictures the debris table refers to. A file may name another
        // count, and the build then wraps the table's numbers into the frames that exist.
        int debrisKinds = kDebrisKinds;
        tuning.Read("car.explosion.debris.frames", debrisKinds, kFrameCount);
        assets->debris = StripFrames(
            LoadTexture(assetsRoot, debrisPath, "car.explosion.debris.sprite", 24 * debrisKinds, 24),
            debrisKinds, look.debrisPixelsPerUnit);
    }
    // The file name is taken by value, because Read may replace it with the designer's path before
    // the clip is loaded.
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

    // Captured by each copy of the recipe, so all the cars built from it draw their smoke from the
    // same pool.
    const Ref<game::SmokePool> pool = smokePool;
    // The build sees the assets as const: cars made from one recipe share them, and a change made
    // for one car would show on the others.
    std::shared_ptr<const CarAssets> shared = assets;

    return platform::Prefab("Car", [shared, values, pool](World& world, Transform* parent) -> GameObject* {
        // Every Awake waits until the whole car is built, so each reference below is in place first.
        platform::BuildScope scope(world);
        const CarAssets& a = *shared;
        const CarValues& v = values;
        // Safe to take without a check, because LoadSides never returns fewer than two sides. It
        // gives the car a shape and a picture until the detector chooses a side.
        const std::shared_ptr<const game::CarSide>& first = a.sides.front();
        constexpr int cars = game::GameLayers::Cars;

        GameObject* car = Child(world, parent, "Car", cars);
        Transform* t = car->transform();
        // The body is made before the engine and the detector, which both keep a pointer to it.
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
                                // The outline and the body take their pictures from the same side;
                                // mixing two sides would show an edge that does not match the
                                // paint.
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
            // Makes this box an area that reports contacts without pushing anything. The polygon
            // collider on the car itself does the solid contact.
            c.isTrigger = true;
        });
        // The relay's tracker is still unset here, because the tracker is added at the end. It is
        // filled in after that, before the build scope ends.
        auto* relay = triggerObject->AddComponent<game::CollisionDetection>();

        // Both engine loops begin at volume 0, so a new car is quiet until the engine code raises
        // them. The ignition does not loop and has its volume from the tuning.
        game::SoundPlayer* running = MakeSoundPlayer(world, t, "Engine Sound", a.engineLoop, true, 0.0f, v);
        game::SoundPlayer* strained =
            MakeSoundPlayer(world, t, "Strained Engine Sound", a.strainedLoop, true, 0.0f, v);
        game::SoundPlayer* ignition =
            MakeSoundPlayer(world, t, "Ignition Sound", a.ignition, false, v.ignitionVolume, v);

        GameObject* exhaust = Child(world, t, "Exhaust", cars);
        // Relative to the car: the default of (-1, 0) puts the exhaust at the tail, since +x is
        // forward, and it turns with the car as its child.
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
                // The first frame stands in until the animator plays, and an empty state gives no
                // picture instead of reading past the list.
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
                // The parts of the explosion stay under it, so they move and go as one. Only the
                // container is set to leave its parent.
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
            // Returns the effect and not the object, because the container needs only the effect.
            // The renderer and animator are made first so that the effect can be given both.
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
        // Drawn one order above the fireball and gone long before it, 0.45 seconds against 1.2 by
        // default, so the ring reads as a flash at the start.
        auto* flashEffect = animated("Flash", a.ringClips, kFlashState, kFlashOrder, v.ringLifeTime);
        auto* scorchEffect = animated("Scorch", a.scorchClips, kScorchState, kScorchOrder, v.scorchLifeTime);
        // Burning pieces thrown all round, so the blast reads even over a busy ground.
        GameObject* sparks = Child(world, explosion->transform(), "Sparks", cars);
        auto* sparkSystem = sparks->AddComponent<platform::ParticleSystem>([&](platform::ParticleSystem& p) {
            // Stays at 1 when the tuning asks for no sparks, so the system is never built with
            // room for nothing; the rate below is 0 then and none appear.
            p.maxParticles = std::max(v.sparkCount, 1);
            p.duration = 0.05f; // the whole burst within three frames
            // The rate that puts out the full count within the duration: 48 sparks in 0.05 seconds
            // is 960 a second.
            p.emissionRate = static_cast<float>(v.sparkCount) / p.duration;
            p.looping = false;
            // The effect starts the system when the explosion plays. Started on waking, it would
            // go off as soon as the car is built.
            p.playOnAwake = false;
            p.startLifetime = v.sparkLifeTime;
            p.startSpeed = v.sparkSpeed;
            p.startSize = v.sparkSize;
            p.startColor = v.sparkColor;
            p.spreadAngle = 360.0f;
            p.shapeRadius = 0.6f;
            p.drag = v.sparkDrag;
            p.sortingOrder = kSparkOrder;
            p.speedJitter = 0.5f;
            // Called last, after maxParticles has its final value.
            p.ReservePool();
        });
        auto* sparkEffect = sparks->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& e) {
            e.thisGameObject = sparks;
            e.thisTransform = sparks->transform();
            e.staysOnParent = true;
            // The last spark appears at 0.05 seconds, so with a life of 0.8 it ends at 0.85. The
            // extra 0.1 keeps the effect on until 0.9 and does not cut it off.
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
            // The pitch is drawn anew between the limits, 0.9 and 1.1 by default, so repeated
            // explosions do not sound identical.
            e.doRandomizePitch = true;
            e.minPitch = v.explosionMinPitch;
            e.maxPitch = v.explosionMaxPitch;
        });
        // The wreck: the charred shell where the car was and the pieces thrown off it, fading out
        // together before the explosion goes. The shell's fade comes before the pieces in the
        // container, so the pieces' parent is on when they are.
        const WreckLook& w = v.wreck;
        GameObject* wreck = Child(world, explosion->transform(), "Wreck", cars);
        auto* shell = wreck->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
            r.sprite = a.wreck;
            r.sortingOrder = kWreckOrder;
        });
        GameObject* dust = Child(world, explosion->transform(), "Dust", cars);
        // The ring begins at this scale, and the scale effect made further down grows it from
        // there.
        dust->transform()->SetLocalScale({w.dustStartScale, w.dustStartScale, 1.0f});
        auto* dustRenderer = dust->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
            r.sprite = a.dustRing;
            r.sortingOrder = kDustOrder;
        });
        // Collects what the wreck's fade will take down. The dust ring is in it although it is not
        // a child of the wreck, because its own effect only changes its size.
        std::vector<platform::Ref<platform::SpriteRenderer>> fading{shell, dustRenderer};
        // Starts with the car's body, and the painted pieces join it in the loop. CarColor gets
        // the finished list, so the bonnet and doors always match the car they came from.
        std::vector<platform::Ref<platform::SpriteRenderer>> painted{paint};
        std::vector<game::Effect*> debrisEffects;
        // The check for an empty list also protects the remainder taken below, which would divide
        // by zero without any frames.
        for (size_t i = 0; i < std::size(kDebrisPlaces) && !a.debris.empty(); ++i) {
            const DebrisPlace& place = kDebrisPlaces[i];
            GameObject* piece = Child(world, wreck->transform(), "Debris" + std::to_string(i), cars);
            piece->transform()->SetLocalPosition({place.x, place.y, 0.0f});
            // Right points out along the heading and pitchUp degrees towards the camera (-z).
            piece->transform()->SetLocalRotation(platform::Quaternion::FromZAngle(place.heading) *
                                                 platform::Quaternion::AngleAxis(w.debrisPitchUp, {0, 1, 0}));
            // A 3D body, unlike the car's 2D one, because the pieces also move towards the camera
            // and tumble. The one drag value slows both flight and spin.
            auto* pieceBody = piece->AddComponent<platform::Rigidbody3D>([&](platform::Rigidbody3D& b) {
                b.mass = w.debrisMass;
                b.inertia = w.debrisInertia;
                b.drag = w.debrisDrag;
                b.angularDrag = w.debrisDrag;
                b.useGroundPlane = true;
                b.groundBounciness = w.debrisBounciness;
                b.groundFriction = w.debrisGroundFriction;
            });
            auto* receiver = piece->AddComponent<game::DebrisPiece>([&](game::DebrisPiece& d) {
                d.thisRigidbody3D = pieceBody;
                d.liftScale = w.debrisLiftScale;
            });
            auto* pieceRenderer =
                piece->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                    // Wraps the table's picture number into the frames at hand: with only two
                    // frames, kind 3 uses frame 1.
                    r.sprite = a.debris[static_cast<size_t>(place.kind) % a.debris.size()];
                    r.sortingOrder = kDebrisOrder;
                });
            fading.emplace_back(pieceRenderer);
            if (place.painted) painted.emplace_back(pieceRenderer);
            // Kept in a list because the container is made later and needs every piece's effect.
            debrisEffects.push_back(piece->AddComponent<game::AddForceEffect>([&](game::AddForceEffect& e) {
                e.thisGameObject = piece;
                e.thisTransform = piece->transform();
                e.staysOnParent = true;
                // The push goes to the DebrisPiece, which holds both the body and the lift scale,
                // and not straight to the body.
                e.thisRigidbody = receiver;
                e.forceMin = w.debrisForceMin;
                e.forceMax = w.debrisForceMax;
            }));
        }
        // Made after the loop, so that the list it copies already has all the pieces in it.
        auto* wreckEffect = wreck->AddComponent<game::FadeEffect>([&](game::FadeEffect& e) {
            e.thisGameObject = wreck;
            e.thisTransform = wreck->transform();
            e.staysOnParent = true;
            e.maxLifeTime = w.wreckLifeTime;
            e.fadeStartTime = w.wreckFadeStart;
            e.renderers = fading;
        });
        auto* dustEffect = dust->AddComponent<game::ScaleEffect>([&](game::ScaleEffect& e) {
            e.thisGameObject = dust;
            e.thisTransform = dust->transform();
            e.staysOnParent = true;
            e.endScale = {w.dustEndScale, w.dustEndScale, 1.0f};
            e.scaleSpeed = w.dustScaleSpeed;
        });
        GameObject* cloud = Child(world, explosion->transform(), "Smoke", cars);
        auto* cloudSystem = cloud->AddComponent<platform::ParticleSystem>([&](platform::ParticleSystem& p) {
            p.maxParticles = std::max(w.smokeCount, 1);
            // kPositive is used for this value in ReadWreck, which keeps zero out of the division
            // in the next line.
            p.duration = w.smokeDuration;
            p.emissionRate = static_cast<float>(w.smokeCount) / p.duration;
            p.looping = false;
            p.playOnAwake = false;
            p.startLifetime = w.smokeLifeTime;
            p.startSpeed = w.smokeSpeed;
            p.startSize = w.smokeSize;
            p.startColor = w.smokeColor;
            p.colorOverLifetime = true;
            // Same colour with alpha 0, so the smoke thins out without changing its tint.
            p.endColor = {w.smokeColor.r, w.smokeColor.g, w.smokeColor.b, 0.0f};
            p.endSizeMultiplier = w.smokeEndSize;
            p.spreadAngle = 360.0f;
            p.shapeRadius = 0.5f;
            p.drag = w.smokeDrag;
            p.speedJitter = 0.7f;
            p.sizeJitter = 0.4f;
            p.sortingOrder = kExplosionSmokeOrder;
            p.ReservePool();
        });
        auto* cloudEffect = cloud->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& e) {
            e.thisGameObject = cloud;
            e.thisTransform = cloud->transform();
            e.staysOnParent = true;
            // The last puff may appear at the end of the emission and still has its whole life
            // before it: 0.35 + 1.3 = 1.65 seconds by default.
            e.maxLifeTime = w.smokeDuration + w.smokeLifeTime;
            e.thisParticleSystem = cloudSystem;
        });
        auto* explosionEffect = explosion->AddComponent<game::EffectContainer>([&](game::EffectContainer& c) {
            c.thisGameObject = explosion;
            c.thisTransform = explosion->transform();
            // Set to leave the car, so the blast stays where it happened when the car is moved for
            // its respawn.
            c.staysOnParent = false;
            c.effects = {scorchEffect, fireballEffect, flashEffect, sparkEffect, blastEffect, wreckEffect};
            // The pieces follow the wreck that is their parent. A new effect has to be added to
            // this list to be played with the others, and one under the wreck belongs after
            // wreckEffect.
            for (game::Effect* e : debrisEffects) c.effects.emplace_back(e);
            c.effects.emplace_back(cloudEffect);
            c.effects.emplace_back(dustEffect);
        });

        // Joins the parts made above: the body it drives, the three sound players and the
        // exhaust's spawner. It therefore has to come after all of them.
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
        // The list now holds the body, the bonnet and the two doors; wheels, spoiler, outline and
        // shell keep the colours of their pictures.
        car->AddComponent<game::CarColor>([&](game::CarColor& c) { c.spriteRenderer = painted; });
        auto* detector = car->AddComponent<game::FrictionDetection>([&](game::FrictionDetection& f) {
            f.thisTransform = t;
            f.thisRigidbody2D = body;
            f.spriteRenderer = paint;
            f.spriteRendererOutline = outline;
            f.thisPolygonCollider2D = collider;
            // A mask with a single bit set, so the road rays look at the ground layer and do not
            // hit the car itself or other cars.
            f.layerMask = 1u << game::GameLayers::Ground;
            f.rayDistance = v.rayDistance;
            // The list is copied but the sides behind the pointers are shared, so another car
            // costs no further pictures.
            f.availableCarSides = a.sides;
            f.flipCarCooldown = v.flipCarCooldown;
        });
        // Animates the same two renderers that the detector gives new pictures to, so the body and
        // outline have to be handed over as a pair.
        car->AddComponent<game::CarFlipAnimation>([&](game::CarFlipAnimation& f) {
            f.frictionDetection = detector;
            f.body = paint;
            f.outline = outline;
            f.duration = w.flipDuration;
            f.lift = w.flipLift;
        });
        car->AddComponent<game::RespawnTimer>([&](game::RespawnTimer& r) {
            r.thisTransform = t;
            r.respawnTime = v.respawnTime;
            r.explostionFadeTime = v.explostionFadeTime;
            // Only the car's own two pictures are listed. The ghost is left out because it has to
            // show while the car is hidden.
            r.disableSpritesOnDeath = {paint, outline};
            r.polygonCollider2D = collider;
            r.explosionEffect = explosionEffect;
        });
        // Has the first side's picture to begin with and shares the body's sorting order, as it
        // takes the car's place while that is hidden.
        auto* ghost = Child(world, t, "Respawn Ghost", cars)
                          ->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                              r.sprite = first->carSprite;
                              r.sortingOrder = kGhostOrder;
                          });
        // The landing: a ring of dust round the car each time it is shown, on the grid and back from
        // a blow-up. The carrier is on while the car is; its trigger starts the puff every time it
        // comes on, and the puff stays where it was kicked up (world-space particles).
        const WreckLook& look = v.wreck;
        // Two objects, because the outer one is switched on and off and carries the trigger, while
        // the inner one holds the particles and their effect.
        GameObject* landing = Child(world, t, "Landing", cars);
        GameObject* landingDust = Child(world, landing->transform(), "Landing Dust", cars);
        auto* landingSystem =
            landingDust->AddComponent<platform::ParticleSystem>([&](platform::ParticleSystem& p) {
                p.maxParticles = std::max(look.landingCount, 1);
                p.duration = 0.05f; // one burst
                // 24 grains in 0.05 seconds is a rate of 480 a second; a count of 0 gives a rate
                // of 0 and no dust.
                p.emissionRate = static_cast<float>(look.landingCount) / p.duration;
                p.looping = false;
                p.playOnAwake = false;
                p.startLifetime = look.landingLifeTime;
                p.startSpeed = look.landingSpeed;
                p.startSize = look.landingSize;
                p.startColor = look.landingColor;
                p.colorOverLifetime = true;
                p.endColor = {look.landingColor.r, look.landingColor.g, look.landingColor.b, 0.0f};
                p.endSizeMultiplier = look.landingEndSize;
                p.spreadAngle = 360.0f;
                p.shapeRadius = 0.9f;
                p.drag = look.landingDrag;
                p.speedJitter = 0.5f;
                p.sizeJitter = 0.4f;
                p.sortingOrder = kLandingOrder;
                p.ReservePool();
            });
        auto* landingEffect = landingDust->AddComponent<game::ParticleEffect>([&](game::ParticleEffect& e) {
            e.thisGameObject = landingDust;
            e.thisTransform = landingDust->transform();
            e.staysOnParent = true;
            // The last grain appears at 0.05 and lives 0.7 seconds, so it is gone at 0.75, within
            // the 0.8 seconds allowed here.
            e.maxLifeTime = look.landingLifeTime + 0.1f;
            e.thisParticleSystem = landingSystem;
        });
        landing->AddComponent<game::TriggerEffect>([&](game::TriggerEffect& e) { e.effect = landingEffect; });
        car->AddComponent<game::RespawnMarker>([&](game::RespawnMarker& m) {
            // Finds the timer added above, so the marker cannot be moved in front of it without
            // losing this reference.
            m.respawnTimer = car->GetComponent<game::RespawnTimer>();
            m.carPicture = paint;
            m.ghost = ghost;
            m.landing = landing;
            m.ghostAlpha = v.ghostAlpha;
            m.blinkPeriod = v.ghostBlinkPeriod;
            m.hurryTime = v.ghostHurryTime;
        });
        // Inside this lambda w is the detector and hides the wreck's values of the same name
        // further out.
        auto* wrongWay = car->AddComponent<game::WrongWayDetector>([&](game::WrongWayDetector& w) {
            w.wrongSpeed = v.wrongSpeed;
            w.confirmTime = v.wrongConfirmTime;
            w.passageConfirmTime = v.wrongPassageConfirmTime;
            w.clearTime = v.wrongClearTime;
            w.rateSmoothTime = v.wrongRateSmoothTime;
        });
        // Needs the road detector to be on the car already, as Add looks it up there. The result
        // is not null, because the car was made above, so the tracker can be set on it below
        // without a check.
        game::CarEventSounds* eventSounds =
            CarEventSoundsPrefab::Add(world, car, a.eventSounds, v.soundMinDistance, v.soundMaxDistance);
        // Last: the tracker keeps the car across scene loads and switches it off until a race.
        auto* tracker = car->AddComponent<game::Tracker>([&](game::Tracker& tr) {
            tr.thisTransform = t;
            tr.thisGameObject = car;
        });
        // These three were made before the tracker existed and get it now. That is early enough
        // only because the build scope is still open and no Awake has run; it closes when the car
        // is returned.
        relay->tracker = tracker;
        wrongWay->tracker = tracker;
        eventSounds->tracker = tracker;
        return car;
    });
}

} // namespace scenes
