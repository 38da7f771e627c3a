// A straight test track along x for the race-tracking tests: checkpoint i's trigger area at
// x = 10 i, its exit area at x = 10 i + 2 (the car drives towards +x), the point just past the start
// line at x = 4. Every area carries a bare collider, which is what a car's trigger relay hands on.
#pragma once

#include <string>
#include <vector>

#include "game/race/AlternativeCheckPoint.h"
#include "game/race/Checkpoint.h"
#include "game/race/CheckpointExit.h"
#include "game/race/LevelSetup.h"
#include "game/race/TrackerDisplay.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/World.h"

namespace racetest {

using platform::Ref;
using platform::Vector3;

struct TriggerCollider : platform::Collider2D {};

struct TestTrack {
    Ref<game::LevelSetup> level;
    std::vector<Ref<game::Checkpoint>> checkpoints;
    std::vector<Ref<platform::Collider2D>> areas; // checkpoint area of checkpoint i
    std::vector<Ref<platform::Collider2D>> exits; // exit area of checkpoint i
    std::vector<Ref<platform::Transform>> spawns; // spawn point of checkpoint i, or null
};

inline platform::GameObject* MakeAt(platform::World& world, const std::string& name, Vector3 position) {
    platform::GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(position);
    return go;
}

// A checkpoint (of type T) with its exit area; both areas get a collider.
template <typename T = game::Checkpoint>
T* MakeCheckpoint(platform::World& world, const std::string& name, Vector3 position, bool withSpawn,
                  Ref<platform::Collider2D>* area = nullptr, Ref<platform::Collider2D>* exitArea = nullptr,
                  Ref<platform::Transform>* spawnOut = nullptr) {
    platform::GameObject* exitObject = MakeAt(world, name + " exit", position + Vector3{2, 0});
    auto* exit = exitObject->AddComponent<game::CheckpointExit>();
    auto* exitCollider = exitObject->AddComponent<TriggerCollider>();
    platform::Transform* spawn = nullptr;
    if (withSpawn) {
        platform::GameObject* spawnObject = MakeAt(world, name + " spawn", position + Vector3{1, 3});
        spawnObject->transform()->SetRotation(platform::Quaternion::FromZAngle(90));
        spawn = spawnObject->transform();
    }
    platform::GameObject* go = MakeAt(world, name, position);
    T* checkpoint = go->AddComponent<T>([&](T& c) {
        c.checkpointExit = exit;
        c.spawnPoint = spawn;
    });
    auto* areaCollider = go->AddComponent<TriggerCollider>();
    exit->checkpoint = checkpoint;
    if (area) *area = areaCollider;
    if (exitArea) *exitArea = exitCollider;
    if (spawnOut) *spawnOut = spawn;
    return checkpoint;
}

// count checkpoints; those listed in withSpawn get a spawn point. The level is numbered.
inline TestTrack BuildTrack(platform::World& world, int count, const std::vector<int>& withSpawn = {}) {
    TestTrack track;
    for (int i = 0; i < count; ++i) {
        bool spawn = false;
        for (int s : withSpawn) spawn = spawn || s == i;
        Ref<platform::Collider2D> area, exit;
        Ref<platform::Transform> spawnPoint;
        track.checkpoints.push_back(MakeCheckpoint(world, "checkpoint " + std::to_string(i),
                                                   Vector3{10.0f * static_cast<float>(i), 0}, spawn, &area,
                                                   &exit, &spawnPoint));
        track.areas.push_back(area);
        track.exits.push_back(exit);
        track.spawns.push_back(spawnPoint);
    }
    platform::GameObject* lineExit = MakeAt(world, "start line exit", {4, 0});
    platform::GameObject* levelObject = world.CreateGameObject("level");
    track.level = levelObject->AddComponent<game::LevelSetup>([&](game::LevelSetup& l) {
        l.raceTrack = game::RaceTrack{"Test Ring", "tracks/test.png", "test", ""};
        l.startLineExit = lineExit->transform();
        l.checkpoints = track.checkpoints;
    });
    track.level->SetUpCheckPointIds();
    return track;
}

// Writes every display call into a journal.
struct RecordingDisplay : game::TrackerDisplay {
    std::vector<std::string>* journal = nullptr;
    void UpdateLapText(int lap) override { journal->push_back("UpdateLapText " + std::to_string(lap)); }
    void UpdateRankText(int rank) override { journal->push_back("UpdateRankText " + std::to_string(rank)); }
    void RankUpAnimation() override { journal->push_back("RankUpAnimation"); }
    void RankDownAnimation() override { journal->push_back("RankDownAnimation"); }
    void LapUpAnimation() override { journal->push_back("LapUpAnimation"); }
    void LapDownAnimation() override { journal->push_back("LapDownAnimation"); }
};

} // namespace racetest
