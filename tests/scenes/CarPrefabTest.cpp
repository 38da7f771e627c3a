#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/SoundEffect.h"
#include "game/audio/SoundPlayer.h"
#include "game/effects/AddForceEffect.h"
#include "game/effects/DebrisPiece.h"
#include "game/effects/EffectContainer.h"
#include "game/effects/FadeEffect.h"
#include "game/effects/ParticleEffect.h"
#include "game/effects/ScaleEffect.h"
#include "game/effects/SmokeEffectSpawner.h"
#include "game/effects/SmokePool.h"
#include "game/effects/SpriteAnimationEffect.h"
#include "game/flow/GameLayers.h"
#include "game/race/Checkpoint.h"
#include "game/race/LevelSetup.h"
#include "game/race/Tracker.h"
#include "game/race/TrackerDisplay.h"
#include "game/vehicle/CarColor.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/CarFlipAnimation.h"
#include "game/vehicle/CollisionDetection.h"
#include "game/vehicle/FrictionDetection.h"
#include "game/vehicle/RespawnMarker.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/Rigidbody3D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/CarPrefab.h"
#include "scenes/TrackScene.h"
#include "scenes/Tuning.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(TR_TEST_SOURCE_DIR) / "assets";
constexpr double kFrame = 1.0 / 60.0;

struct NullDisplay : game::TrackerDisplay {
    void UpdateLapText(int) override {}
    void UpdateRankText(int) override {}
    void RankUpAnimation() override {}
    void RankDownAnimation() override {}
    void LapUpAnimation() override {}
    void LapDownAnimation() override {}
};

// Stand in for the hook thrower and the player's display, which the race also wires to the car.
struct Thrower : Component {
    void DoOnDeath() {}
    void DoOnRespawn() {}
    void DestroyRopes() {}
};
struct Display : Component {
    std::vector<bool> roadStates;
    void UpdateOnRoadColor(bool onRoad) { roadStates.push_back(onRoad); }
    void UpdateCarFlipSprite(const std::shared_ptr<Sprite>&) {}
};

// What the car's life events tell, with the game time and where the car was at that moment.
struct LifeLog : Component {
    Ref<Transform> car;
    std::vector<float> deaths, respawns;
    Vector3 deathPosition, respawnPosition;
    Quaternion respawnRotation;
    void Died() {
        deaths.push_back(Time::GameTime());
        deathPosition = car->Position();
    }
    void Respawned() {
        respawns.push_back(Time::GameTime());
        respawnPosition = car->Position();
        respawnRotation = car->Rotation();
    }
};

class CarPrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        engine.AddSystem(std::make_unique<PhysicsWorld2D>());
        AudioSystemDef audio;
        audio.forceLoopback = true;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(audio));
    }
    void TearDown() override { Log::SetQuiet(false); }

    GameObject* BuildCar(const scenes::Tuning& tuning) {
        game::SmokePool* pool = scenes::CarPrefab::BuildSmokePool(world, tuning, kAssets);
        return scenes::CarPrefab::Make(tuning, pool, kAssets).Instantiate(world);
    }

    // What the game manager does for one car when it builds a race, for the parts of a car that
    // exist here, ending with the race start.
    // The life log, when given, hears OnDeath before the tracker moves the car to its respawn point.
    void StartRace(GameObject* car, game::LevelSetup* level, Transform* start, LifeLog* life = nullptr) {
        auto* tracker = car->GetComponent<game::Tracker>();
        auto* carEngine = car->GetComponent<game::CarEngine>();
        auto* detector = car->GetComponent<game::FrictionDetection>();
        auto* timer = car->GetComponent<game::RespawnTimer>();
        auto* thrower = world.CreateGameObject("thrower")->AddComponent<Thrower>();
        display = world.CreateGameObject("display")->AddComponent<Display>();
        car->SetActive(true);
        tracker->SetTransform(start->Position(), start->Rotation());
        tracker->SetupOnChangedLap(world.CreateGameObject("hud")->AddComponent<NullDisplay>(), level);
        timer->SetIsRaceGoingOn(true);
        carEngine->SetIsRaceGoingOn(true);
        timer->SetupRespawnCar(carEngine);
        detector->SetupOnChangedCarSide(thrower);
        detector->SetupOnRoadPlayerHUD(display.Get());
        detector->SetupOnChangedFriction(carEngine);
        detector->SetIsRaceGoingOn(true);
        if (life) {
            carEngine->OnDeath.Add(life, &LifeLog::Died);
            carEngine->OnRespawn.Add(life, &LifeLog::Respawned);
        }
        carEngine->SetupOnDeath(timer, thrower, tracker, detector);
        carEngine->RespawnCar(); // the race tracker's raceStarted
        if (life) life->respawns.clear();
    }

    Engine engine;
    World& world = engine.GetWorld();
    Ref<Display> display;
};

TEST_F(CarPrefabTest, TheShippedCarIsBuiltWithEveryPartWired) {
    scenes::Tuning tuning;
    ASSERT_TRUE(tuning.Load(kAssets / "config/tuning.json"));
    Log::StartCapture();
    GameObject* car = BuildCar(tuning);
    EXPECT_EQ(Log::StopCapture(), ""); // every picture and sound of the shipped car loads
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->ActiveSelf()); // waiting for a race
    EXPECT_EQ(car->SceneIndex(), GameObject::kPersistentScene);
    EXPECT_EQ(car->layer, game::GameLayers::Cars);

    auto* carEngine = car->GetComponent<game::CarEngine>();
    auto* detector = car->GetComponent<game::FrictionDetection>();
    auto* timer = car->GetComponent<game::RespawnTimer>();
    auto* tracker = car->GetComponent<game::Tracker>();
    auto* paint = car->GetComponent<game::CarColor>();
    auto* body = car->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(carEngine && detector && timer && tracker && paint && body);
    auto* relay = car->GetComponentInChildren<game::CollisionDetection>(true);
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->tracker.Get(), tracker);
    EXPECT_EQ(relay->onTrigger.HandlerCount(), 1u);

    EXPECT_FLOAT_EQ(carEngine->moveSpeedMax, 14.0f);
    EXPECT_FLOAT_EQ(body->mass, 1.0f);
    ASSERT_TRUE(carEngine->carEngineSoundPlayer && carEngine->carBlowEngineSoundPlayer &&
                carEngine->carIgnitionSoundPlayer);
    EXPECT_TRUE(carEngine->carEngineSoundPlayer->audioSource->loop);
    EXPECT_NEAR(carEngine->carIgnitionSoundPlayer->audioSource->ClipLength(), 1.9f, 0.01f);
    ASSERT_TRUE(carEngine->smokeEffectSpawner);
    EXPECT_TRUE(carEngine->smokeEffectSpawner->smokePool);

    ASSERT_GE(detector->availableCarSides.size(), 2u);
    for (const auto& side : detector->availableCarSides) {
        ASSERT_TRUE(side->carSprite && side->carSprite->texture);
        // 2.2 m x 1.1 m, facing +x.
        EXPECT_NEAR(side->carSprite->Size().x, 2.2f, 1e-4f);
        EXPECT_NEAR(side->carSprite->Size().y, 1.1f, 1e-4f);
        EXPECT_TRUE(side->carSpriteOutline);
        ASSERT_EQ(side->polygonCollider2D.size(), 1u);
        EXPECT_GE(side->polygonCollider2D[0].size(), 3u);
    }
    EXPECT_NE(detector->availableCarSides[0]->roadMulti, detector->availableCarSides[1]->roadMulti);
    EXPECT_EQ(detector->layerMask, 1u << game::GameLayers::Ground);
    // The body and the painted pieces a blow-up throws (the bonnet and the doors) take the colour.
    EXPECT_EQ(paint->spriteRenderer.size(), 4u);
    EXPECT_EQ(paint->spriteRenderer[0].Get(), detector->spriteRenderer.Get());
    // A flip is drawn as a roll of the body and its outline.
    auto* roll = car->GetComponent<game::CarFlipAnimation>();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->frictionDetection.Get(), detector);
    EXPECT_EQ(roll->body.Get(), detector->spriteRenderer.Get());
    EXPECT_EQ(roll->outline.Get(), detector->spriteRendererOutline.Get());
    EXPECT_GT(roll->duration, 0.0f);
    EXPECT_LT(roll->duration, detector->flipCarCooldown); // one roll ends before the next flip may come
    EXPECT_EQ(timer->polygonCollider2D.Get(), detector->thisPolygonCollider2D.Get());
    EXPECT_EQ(timer->disableSpritesOnDeath.size(), 2u);

    // The explosion waits, off, at the top of the hierarchy, with its parts under it: the scorch
    // mark, the fireball, the flash ring, the sparks and the blast's sound, then the wreck that
    // fades, the six pieces it throws, the smoke cloud and the dust ring.
    game::EffectContainer* explosion = timer->explosionEffect.Get();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->transform()->Parent(), nullptr);
    EXPECT_FALSE(explosion->IsEnabled());
    ASSERT_EQ(explosion->effectCount, 14);
    auto* wreck = dynamic_cast<game::FadeEffect*>(explosion->effects[5].Get());
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->gameObject()->name, "Wreck");
    EXPECT_EQ(wreck->renderers.size(), 8u);                   // the shell, the dust ring and the pieces
    EXPECT_LT(wreck->maxLifeTime, timer->explostionFadeTime); // gone before the explosion is switched off
    for (int i = 6; i < 12; ++i) {
        auto* piece = dynamic_cast<game::AddForceEffect*>(explosion->effects[i].Get());
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(piece->transform()->Parent(), wreck->transform());
        // Its push goes to the engine's 3D body on the piece.
        auto* receiver = dynamic_cast<game::DebrisPiece*>(piece->thisRigidbody.Get());
        ASSERT_NE(receiver, nullptr) << i;
        EXPECT_EQ(receiver->gameObject(), piece->gameObject());
        EXPECT_EQ(receiver->thisRigidbody3D.Get(), piece->GetComponent<platform::Rigidbody3D>());
        EXPECT_GT(piece->forceMin, 0.0f);
    }
    EXPECT_NE(dynamic_cast<game::ParticleEffect*>(explosion->effects[12].Get()), nullptr);
    EXPECT_NE(dynamic_cast<game::ScaleEffect*>(explosion->effects[13].Get()), nullptr);
    const char* parts[] = {"Scorch", "Fireball", "Flash", "Sparks", "Blast"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(explosion->effects[i].Get(), nullptr) << parts[i];
        EXPECT_EQ(explosion->effects[i]->gameObject()->name, parts[i]);
        EXPECT_EQ(explosion->effects[i]->transform()->Parent(), explosion->transform()) << parts[i];
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(dynamic_cast<game::SpriteAnimationEffect*>(explosion->effects[i].Get()), nullptr)
            << parts[i];
    EXPECT_NE(dynamic_cast<game::ParticleEffect*>(explosion->effects[3].Get()), nullptr);
    auto* blast = dynamic_cast<game::SoundEffect*>(explosion->effects[4].Get());
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(blast->maxLifeTime, 2.6f, 0.01f);
    // While the car is away, a ghost of it blinks where it will come back; it is not one of the
    // renderers the death hides.
    auto* marker = car->GetComponent<game::RespawnMarker>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->ghost.Get(), nullptr);
    EXPECT_EQ(marker->ghost->transform()->Parent(), car->transform());
    EXPECT_FALSE(marker->ghost->IsEnabled());
    EXPECT_EQ(marker->respawnTimer.Get(), timer);
    for (const auto& hidden : timer->disableSpritesOnDeath) EXPECT_NE(hidden.Get(), marker->ghost.Get());

    // Painting reaches the body but not the outline.
    paint->SetColor({1, 0, 0, 1});
    paint->DOColor();
    EXPECT_EQ(detector->spriteRenderer->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(detector->spriteRendererOutline->color, Color::White());
}

TEST_F(CarPrefabTest, DamagedCarValuesAreReportedAndReplaced) {
    scenes::Tuning tuning;
    tuning.LoadFromString(R"({"car": {
        "engine": {"moveSpeedMax": -3},
        "sides": [
            {"roadMulti": "fast", "dirtMulti": 0.5, "massMulti": 0, "sprite": "sprites/cars/none.png",
             "outline": "../outside.png", "pixelsPerUnit": 40, "collider": [[0, 0], [1, 1]]},
            7
        ]
    }})");
    Log::StartCapture();
    GameObject* car = BuildCar(tuning);
    const std::string log = Log::StopCapture();
    for (const char* what :
         {"car.engine.moveSpeedMax", "car.sides[0].roadMulti", "car.sides[0].massMulti",
          "car.sides[0].sprite", "car.sides[0].outline", "car.sides[0].collider", "car.sides[1]"})
        EXPECT_NE(log.find(what), std::string::npos) << what << " in\n" << log;

    ASSERT_NE(car, nullptr);
    auto* detector = car->GetComponent<game::FrictionDetection>();
    ASSERT_EQ(detector->availableCarSides.size(), 2u);
    const game::CarSide& first = *detector->availableCarSides[0];
    EXPECT_FLOAT_EQ(first.roadMulti, 1.0f); // the built-in value
    EXPECT_FLOAT_EQ(first.dirtMulti, 0.5f); // the good value is kept
    EXPECT_FLOAT_EQ(first.massMulti, 1.0f);
    EXPECT_EQ(first.polygonCollider2D[0].size(), 8u);
    ASSERT_TRUE(first.carSprite && first.carSprite->texture); // a plain picture stands in
    EXPECT_FALSE(first.carSprite->texture->Empty());
    EXPECT_FLOAT_EQ(car->GetComponent<game::CarEngine>()->moveSpeedMax, 14.0f);

    // A list too short to flip is replaced as a whole.
    tuning.LoadFromString(R"({"car": {"sides": [{"roadMulti": 1}]}})");
    Log::StartCapture();
    EXPECT_EQ(scenes::CarPrefab::LoadSides(tuning, kAssets).size(), 2u);
    EXPECT_NE(Log::StopCapture().find("car.sides"), std::string::npos);
}

// One car on the generated desert track, headless, driven by nothing but its own engine: it runs
// from the first grid position straight along the start straight, leaves the road where the track
// turns left, stalls against the wall there, overheats, blows up and comes back after its respawn
// time at the spawn point of the last checkpoint it passed.
TEST_F(CarPrefabTest, OnTheDesertTrackACarDrivesStallsBlowsUpAndComesBackAtItsLastCheckpoint) {
    scenes::Tuning tuning;
    ASSERT_TRUE(tuning.Load(kAssets / "config/tuning.json"));
    ASSERT_TRUE(scenes::TrackScene::Build(world, kAssets / "tracks/desert.json", kAssets, "", ""));
    auto* level = world.FindObjectOfType<game::LevelSetup>();
    ASSERT_NE(level, nullptr);
    level->SetUpCheckPointIds();
    GameObject* car = BuildCar(tuning);
    ASSERT_NE(car, nullptr);
    Transform* start = level->GetStartingPosition()[0].Get();
    auto* life = car->AddComponent<LifeLog>([&](LifeLog& l) { l.car = car->transform(); });
    StartRace(car, level, start, life);

    auto* carEngine = car->GetComponent<game::CarEngine>();
    auto* detector = car->GetComponent<game::FrictionDetection>();
    auto* timer = car->GetComponent<game::RespawnTimer>();
    auto* tracker = car->GetComponent<game::Tracker>();

    const Vector3 origin = car->transform()->Position();
    const Vector3 forward = start->Right();
    float roadSpeed = 0.0f, dirtSpeed = 0.0f, heatAtDeath = 0.0f;
    double offRoadAt = -1.0, stalledAt = -1.0, firstFrame = Time::GameTime();
    bool drivenStraight = false;
    // The blow-up throws its pieces: how far from the wreck and how high they get, and how the
    // wreck fades before the explosion is switched off.
    game::EffectContainer* blowUp = timer->explosionEffect.Get();
    float farthestPiece = 0.0f, highestPiece = 0.0f, wreckOpacityLeft = 1.0f;
    // The landing dust: kicked up round the car on the grid, never seen while the car is away.
    Transform* landing = car->transform()->Find("Landing");
    ASSERT_NE(landing, nullptr);
    ASSERT_NE(landing->Find("Landing Dust"), nullptr);
    const auto* landingDust =
        landing->Find("Landing Dust")->gameObject()->GetComponent<platform::ParticleSystem>();
    ASSERT_NE(landingDust, nullptr);
    // The middle of the dust that shows (particles count only while their object is on).
    auto dustCentre = [&](Vector3& centre) {
        if (!landingDust->gameObject()->ActiveInHierarchy() || !landingDust->HasParticles()) return false;
        centre = {};
        for (const auto& particle : landingDust->Particles()) centre += particle.position;
        centre = centre * (1.0f / static_cast<float>(landingDust->ParticleCount()));
        return true;
    };
    bool dustOnTheGrid = false, dustWhileAway = false;
    for (int frame = 0; frame < 60 * 40 && life->respawns.empty(); ++frame) {
        engine.Frame(kFrame);
        Vector3 centre;
        if (frame < 10 && dustCentre(centre))
            dustOnTheGrid =
                dustOnTheGrid || (Vector2(centre.x - origin.x, centre.y - origin.y).Magnitude() < 1.0f);
        if (timer->isRespawning && dustCentre(centre)) dustWhileAway = true;
        if (blowUp->IsEnabled()) {
            for (int i = 6; i < 12; ++i) {
                const Transform* piece = blowUp->effects[i]->transform();
                if (!piece->gameObject()->ActiveInHierarchy()) continue;
                const Vector3 off = piece->Position() - blowUp->transform()->Position();
                farthestPiece = std::max(farthestPiece, Vector2(off.x, off.y).Magnitude());
                highestPiece = std::max(highestPiece, -off.z);
            }
            const auto* shell = blowUp->effects[5]->GetComponent<platform::SpriteRenderer>();
            if (shell->gameObject()->ActiveInHierarchy())
                wreckOpacityLeft = std::min(wreckOpacityLeft, shell->color.a);
        }
        const double t = Time::GameTime() - firstFrame;
        const float speed = carEngine->GetCurMoveSpeed();
        if (t > 1.5 && t < 1.55) {
            // Up to speed within about 1.5 s, on its own, along its own axis.
            const Vector3 moved = car->transform()->Position() - origin;
            EXPECT_GT(speed, 13.0f);
            EXPECT_GT(Vector3::Dot(moved, forward), 10.0f);
            EXPECT_LT(Vector3::Cross(moved, forward).Magnitude(), 0.05f);
            drivenStraight = true;
        }
        if (detector->isOnRoad && offRoadAt < 0.0) roadSpeed = std::max(roadSpeed, speed);
        if (!detector->isOnRoad && offRoadAt < 0.0 && t > 1.0) offRoadAt = t;
        // Sampled once the dirt has slowed it and before it meets the wall a few metres past the road edge.
        if (offRoadAt > 0.0 && t > offRoadAt + 0.25 && t < offRoadAt + 0.3) dirtSpeed = speed;
        if (stalledAt < 0.0 && carEngine->heat > 0.0f) stalledAt = t;
        if (life->deaths.empty()) heatAtDeath = carEngine->heat;
    }
    EXPECT_TRUE(drivenStraight);
    EXPECT_NEAR(roadSpeed, 14.0f, 0.5f);
    ASSERT_GT(offRoadAt, 0.0);
    EXPECT_GT(dirtSpeed, 2.0f);
    EXPECT_LT(dirtSpeed, 0.65f * roadSpeed);
    EXPECT_EQ(display->roadStates, (std::vector<bool>{true, false}));

    // Stuck on the wall: it heats for about three seconds and then blows up, once.
    ASSERT_EQ(life->deaths.size(), 1u);
    ASSERT_GT(stalledAt, 0.0);
    const double heating = life->deaths[0] - firstFrame - stalledAt;
    EXPECT_GT(heating, 2.5);
    EXPECT_LT(heating, 3.6);
    EXPECT_GE(heatAtDeath, carEngine->maxHeat);
    // The explosion showed where the car died.
    game::EffectContainer* explosion = timer->explosionEffect.Get();
    EXPECT_NEAR(explosion->transform()->Position().x, life->deathPosition.x, 1e-3f);
    EXPECT_NEAR(explosion->transform()->Position().y, life->deathPosition.y, 1e-3f);
    // Its pieces flew metres off the car, up towards the camera and down again, and the wreck thinned out.
    EXPECT_GT(farthestPiece, 2.5f);
    EXPECT_GT(highestPiece, 0.3f);
    EXPECT_LT(wreckOpacityLeft, 0.2f);

    // Back after the respawn time, once, at the last passed checkpoint's spawn point.
    ASSERT_EQ(life->respawns.size(), 1u);
    EXPECT_NEAR(life->respawns[0] - life->deaths[0], timer->respawnTime, kFrame + 1e-3);
    ASSERT_GT(tracker->lastCheckpointId, 1); // it passed checkpoints after the start
    game::Checkpoint* last = level->checkpoints[static_cast<size_t>(tracker->lastCheckpointId)].Get();
    ASSERT_NE(last->GetSpawnPoint(), nullptr);
    const Vector3 spawn = last->GetSpawnPoint()->Position();
    EXPECT_NEAR(life->respawnPosition.x, spawn.x, 1e-3f);
    EXPECT_NEAR(life->respawnPosition.y, spawn.y, 1e-3f);
    EXPECT_NEAR(life->respawnRotation.ZAngle(), last->GetSpawnPoint()->Rotation().ZAngle(), 1e-2f);
    EXPECT_TRUE(detector->spriteRenderer->IsEnabled());
    EXPECT_TRUE(detector->thisPolygonCollider2D->IsEnabled());
    EXPECT_FALSE(explosion->IsEnabled());

    EXPECT_TRUE(dustOnTheGrid);
    EXPECT_FALSE(dustWhileAway);

    // And it drives on from there, out of the dust it landed in.
    bool dustAtTheSpawn = false;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kFrame);
        Vector3 centre;
        if (i < 10 && dustCentre(centre))
            dustAtTheSpawn =
                dustAtTheSpawn || (Vector2(centre.x - spawn.x, centre.y - spawn.y).Magnitude() < 1.0f);
    }
    EXPECT_TRUE(dustAtTheSpawn);
    EXPECT_GT(carEngine->GetCurMoveSpeed(), 8.0f);
    EXPECT_EQ(life->deaths.size(), 1u);
    EXPECT_EQ(display->roadStates,
              (std::vector<bool>{true, false, true})); // on the road at its respawn point
}

TEST(CarArtTest, TheToolRepaintsTheCommittedPicturesByteForByte) {
    const fs::path tool = fs::path(TR_TEST_TOOL_DIR) / "cargen" / "cargen";
    const fs::path out = fs::temp_directory_path() / ("tr-cargen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string command = "\"" + tool.string() + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Every picture the tool paints is committed as painted, and nothing else lies in the folder.
    std::vector<std::string> painted, committed;
    for (const auto& entry : fs::directory_iterator(out)) painted.push_back(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(kAssets / "sprites/cars"))
        committed.push_back(entry.path().filename().string());
    std::sort(painted.begin(), painted.end());
    std::sort(committed.begin(), committed.end());
    EXPECT_EQ(painted, committed);
    ASSERT_FALSE(painted.empty());
    for (const std::string& name : painted) {
        SCOPED_TRACE(name);
        const std::string picture = bytes(out / name);
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(picture, bytes(kAssets / "sprites/cars" / name));
    }
    fs::remove_all(out);
}

} // namespace
