#include "scenes/TrackScene.h"

#include <algorithm>
#include <memory>

#include "game/camera/TrackBackground.h"
#include "game/flow/GameLayers.h"
#include "game/flow/RaceTrack.h"
#include "game/race/AlternativeCheckPoint.h"
#include "game/race/Checkpoint.h"
#include "game/race/CheckpointExit.h"
#include "game/race/LevelSetup.h"
#include "game/vehicle/DrivingTruck.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/GroundBox.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "scenes/TrackAmbienceTuning.h"
#include "scenes/Tuning.h"
#include "scenes/track/TrackFile.h"

namespace scenes {

using platform::GameObject;
using platform::Quaternion;
using platform::Ref;
using platform::Transform;
using platform::Vector3;
using platform::World;

namespace {

GameObject* MakeBoxTrigger(World& world, Transform* parent, const std::string& name, const TrackBox& box) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->layer = game::GameLayers::Triggers;
    go->transform()->SetPosition(Vector3(box.center));
    go->transform()->SetRotation(Quaternion::FromZAngle(box.angle));
    go->AddComponent<platform::BoxCollider2D>([&](platform::BoxCollider2D& c) {
        c.size = box.size;
        c.isTrigger = true;
    });
    return go;
}

Transform* MakePose(World& world, Transform* parent, const std::string& name, const TrackPose& pose) {
    Transform* t = world.CreateGameObject(name, parent)->transform();
    t->SetPosition(Vector3(pose.position));
    t->SetRotation(Quaternion::FromZAngle(TrackScene::PoseZAngle(pose.angle)));
    return t;
}

// One route: its checkpoint area (with the given checkpoint component) and its exit area.
template <typename CheckpointType>
CheckpointType* MakeRoute(World& world, Transform* parent, const std::string& name,
                          const CheckpointRoute& route, bool withCollider) {
    GameObject* area = withCollider ? MakeBoxTrigger(world, parent, name, route.trigger)
                                    : world.CreateGameObject(name, parent);
    if (!withCollider) area->transform()->SetPosition(Vector3(route.trigger.center));
    GameObject* exitObject = MakeBoxTrigger(world, parent, name + " Exit", route.exit);
    Transform* spawn = route.spawn ? MakePose(world, area->transform(), "Spawn", *route.spawn) : nullptr;
    auto* checkpoint = area->AddComponent<CheckpointType>([&](CheckpointType& c) {
        if (spawn) c.spawnPoint = spawn;
    });
    auto* exit = exitObject->AddComponent<game::CheckpointExit>(
        [&](game::CheckpointExit& e) { e.checkpoint = checkpoint; });
    checkpoint->checkpointExit = exit;
    return checkpoint;
}

std::shared_ptr<platform::Sprite> MakeSprite(const TrackImage& image, float pixelsPerUnit,
                                             platform::Vector2 pivot, const TrackPixelRect* source,
                                             bool tight,
                                             std::shared_ptr<platform::Texture> texture = nullptr) {
    if (!texture) texture = platform::Texture::LoadShared(image.file);
    if (!texture) return nullptr;
    platform::Sprite::Rect rect{0, 0, static_cast<float>(texture->Width()),
                                static_cast<float>(texture->Height())};
    if (source && source->width > 0 && source->height > 0) {
        // The file counts rows from the top of the image; sprites count them from the bottom.
        rect = {static_cast<float>(source->x),
                static_cast<float>(texture->Height() - source->y - source->height),
                static_cast<float>(source->width), static_cast<float>(source->height)};
    }
    auto sprite = std::make_shared<platform::Sprite>(texture, rect, pivot, pixelsPerUnit);
    sprite->name = image.path;
    if (tight) {
        sprite->packed = true;
        sprite->packingMode = platform::Sprite::PackingMode::Tight;
    }
    return sprite;
}

} // namespace

bool TrackScene::Build(World& world, const std::filesystem::path& trackFile,
                       const std::filesystem::path& assetsRoot, const std::string& listName,
                       const std::string& coverPath) {
    std::string error;
    std::optional<TrackData> data = TrackFile::Load(trackFile, assetsRoot, &error);
    if (!data) {
        platform::Log::Error("track refused: " + error);
        return false;
    }
    return Build(world, *data, listName, coverPath) != nullptr;
}

GameObject* TrackScene::Build(World& world, const TrackData& data, const std::string& listName,
                              const std::string& coverPath) {
    GameObject* root = world.CreateGameObject("Track " + data.name);

    // The ground tiles are most of a track's loading time: they are decoded side by side first and
    // held until the build below has taken them from the shared textures.
    // Many detail sprites share one atlas page: each file is named once.
    std::vector<std::filesystem::path> groundFiles;
    std::vector<size_t> fileOf(data.ground.size());
    for (size_t i = 0; i < data.ground.size(); ++i) {
        const auto known = std::find(groundFiles.begin(), groundFiles.end(), data.ground[i].image.file);
        fileOf[i] = static_cast<size_t>(known - groundFiles.begin());
        if (known == groundFiles.end()) groundFiles.push_back(data.ground[i].image.file);
    }
    const std::vector<std::shared_ptr<platform::Texture>> decoded =
        platform::Texture::LoadSharedAll(groundFiles);
    // The road reader reads the surface sprites' pixels: they stay on the CPU beside the drawn copy.
    // Artwork drawn over them is only drawn.
    for (size_t i = 0; i < data.ground.size(); ++i)
        if (decoded[fileOf[i]] && data.ground[i].surface) decoded[fileOf[i]]->cpuReadable = true;

    // Ground: the artwork the road reader samples, with the boxes the ground ray hits.
    GameObject* groundRoot = world.CreateGameObject("Ground", root->transform());
    for (size_t i = 0; i < data.ground.size(); ++i) {
        const GroundSprite& g = data.ground[i];
        GameObject* go = world.CreateGameObject("Ground " + std::to_string(i), groundRoot->transform());
        go->layer = game::GameLayers::Ground;
        go->transform()->SetPosition(Vector3(g.position));
        auto sprite = MakeSprite(g.image, g.pixelsPerUnit, g.pivot, &g.sourceRect,
                                 g.packing == SpritePacking::Tight, decoded[fileOf[i]]);
        go->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
            r.sprite = sprite;
            r.color = g.color;
            r.sortingOrder = g.order - 1000; // below everything that moves
        });
        if (!g.surface) continue; // the ground ray passes through drawn-only artwork
        go->AddComponent<platform::GroundBox>([&](platform::GroundBox& b) {
            b.size = g.box.size;
            b.center = g.box.center - g.position;
            b.order = g.order;
        });
    }

    // Walls.
    GameObject* wallRoot = world.CreateGameObject("Walls", root->transform());
    for (size_t i = 0; i < data.walls.size(); ++i) {
        GameObject* go = world.CreateGameObject("Wall " + std::to_string(i), wallRoot->transform());
        go->layer = game::GameLayers::Walls;
        go->AddComponent<platform::ChainCollider2D>([&](platform::ChainCollider2D& c) {
            c.points = data.walls[i].points;
            c.loop = data.walls[i].closed;
        });
    }

    // Checkpoints in driving order. A checkpoint with alternative routes is an AlternativeCheckPoint
    // at the fork whose routes (its own boxes first) are plain checkpoints, so every route is a
    // candidate of the nearest-route distance.
    GameObject* checkpointRoot = world.CreateGameObject("Checkpoints", root->transform());
    std::vector<Ref<game::Checkpoint>> checkpoints;
    for (size_t i = 0; i < data.checkpoints.size(); ++i) {
        const TrackCheckpoint& cp = data.checkpoints[i];
        const std::string name = "Checkpoint " + std::to_string(i);
        if (cp.alternatives.empty()) {
            checkpoints.emplace_back(
                MakeRoute<game::Checkpoint>(world, checkpointRoot->transform(), name, cp, true));
            continue;
        }
        GameObject* fork = world.CreateGameObject(name, checkpointRoot->transform());
        fork->transform()->SetPosition(Vector3(cp.trigger.center));
        std::vector<Ref<game::Checkpoint>> routes;
        routes.emplace_back(
            MakeRoute<game::Checkpoint>(world, fork->transform(), name + " Route 0", cp, true));
        for (size_t r = 0; r < cp.alternatives.size(); ++r)
            routes.emplace_back(MakeRoute<game::Checkpoint>(world, fork->transform(),
                                                            name + " Route " + std::to_string(r + 1),
                                                            cp.alternatives[r], true));
        // The fork itself has no area; its exit field points at route 0's exit for completeness.
        auto* alt = fork->AddComponent<game::AlternativeCheckPoint>([&](game::AlternativeCheckPoint& a) {
            a.alternativeCheckPoints = routes;
            a.checkpointExit = routes[0]->checkpointExit;
        });
        checkpoints.emplace_back(alt);
    }

    // Starting grid, start line exit, camera start.
    GameObject* gridRoot = world.CreateGameObject("Grid", root->transform());
    std::vector<Ref<Transform>> starts;
    for (size_t i = 0; i < data.startingPositions.size(); ++i)
        starts.emplace_back(
            MakePose(world, gridRoot->transform(), "Start " + std::to_string(i), data.startingPositions[i]));
    Transform* startLineExit = world.CreateGameObject("StartLineExit", root->transform())->transform();
    startLineExit->SetPosition(Vector3(data.startLineExit));
    Transform* cameraStart = world.CreateGameObject("CameraStartingPosition", root->transform())->transform();
    cameraStart->SetPosition(Vector3(data.cameraStartingPosition));

    // Decor.
    for (size_t i = 0; i < data.decor.size(); ++i) {
        const DecorSprite& d = data.decor[i];
        GameObject* go = world.CreateGameObject("Decor " + std::to_string(i), root->transform());
        go->layer = game::GameLayers::Decor;
        go->transform()->SetPosition(Vector3(d.position));
        go->transform()->SetRotation(Quaternion::FromZAngle(d.angle));
        go->transform()->SetLocalScale({d.scale.x, d.scale.y, 1});
        auto sprite = MakeSprite(d.image, d.pixelsPerUnit, {0.5f, 0.5f}, nullptr, false);
        go->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
            r.sprite = sprite;
            r.color = d.color;
            r.sortingOrder = d.order;
        });
    }

    // Trucks: an invisible target drives the path; the picture (with the collider) follows it.
    for (size_t i = 0; i < data.trucks.size(); ++i) {
        const TrackTruck& tr = data.trucks[i];
        GameObject* truck = world.CreateGameObject("Truck " + std::to_string(i), root->transform());
        Transform* target = MakePose(world, truck->transform(), "Target", tr.start);
        // The path motion looks along the target's -y axis; turn it from the +x convention.
        target->SetRotation(Quaternion::FromZAngle(tr.start.angle + 180.0f));
        Transform* front = world.CreateGameObject("Front", target)->transform();
        front->SetLocalPosition({0, -2, 0});
        GameObject* picture = world.CreateGameObject("Picture", target);
        picture->layer = game::GameLayers::Trucks;
        if (tr.sprite) {
            auto sprite =
                MakeSprite(tr.sprite->image, tr.sprite->pixelsPerUnit, {0.5f, 0.5f}, nullptr, false);
            picture->AddComponent<platform::SpriteRenderer>([&](platform::SpriteRenderer& r) {
                r.sprite = sprite;
                r.sortingOrder = tr.sprite->order;
            });
        }
        if (tr.colliderSize) {
            picture->AddComponent<platform::Rigidbody2D>(
                [](platform::Rigidbody2D& b) { b.SetBodyType(platform::Rigidbody2D::BodyType::Kinematic); });
            picture->AddComponent<platform::BoxCollider2D>(
                [&](platform::BoxCollider2D& c) { c.size = *tr.colliderSize; });
        }
        std::vector<Ref<Transform>> goals;
        for (size_t w = 0; w < tr.waypoints.size(); ++w) {
            Transform* g =
                world.CreateGameObject("Waypoint " + std::to_string(w), truck->transform())->transform();
            g->SetPosition(Vector3(tr.waypoints[w]));
            goals.emplace_back(g);
        }
        truck->AddComponent<game::DrivingTruck>([&](game::DrivingTruck& d) {
            d.target = target;
            d.pathType = static_cast<int>(tr.curve);
            d.goalTransforms = goals;
            d.duration = tr.lapTime;
            d.setLookAt = tr.lookAhead;
            d.spriteTransform = picture->transform();
            d.truckFront = front;
        });
    }

    // The surroundings: every race camera clears to the colour the artwork fades into at its edge.
    if (data.background)
        root->AddComponent<game::TrackBackground>(
            [&](game::TrackBackground& b) { b.color = *data.background; });

    // The atmosphere of the track's theme, while the track is loaded.
    if (data.theme)
        TrackAmbienceTuning::AddTo(root, *data.theme, data.name, Tuning::Game(),
                                   platform::Paths::AssetsDir());

    // The description of the track, created last so every reference above is in place.
    root->AddComponent<game::LevelSetup>([&](game::LevelSetup& l) {
        game::RaceTrack track;
        track.thisName = listName.empty() ? data.name : listName;
        track.coverImage = coverPath;
        track.sceneObjectName = data.name;
        l.raceTrack = track;
        l.startingPositions = starts;
        l.startLineExit = startLineExit;
        l.cameraStartingPosition = cameraStart;
        l.checkpoints = checkpoints;
    });
    return root;
}

} // namespace scenes
