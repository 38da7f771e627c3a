// One checkpoint of a track: the trigger area a car driving the right way enters first. Its exit
// area (CheckpointExit) overlaps it further along the road; the car tracker tells the direction of
// travel from the order in which the two are entered and left. The level numbers the checkpoints
// once per race; the trackers ask each one for its squared distance to a car.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

class CheckpointExit;

class Checkpoint : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform; // stored at creation
    platform::Ref<platform::Transform> spawnPoint;    // designer, may be empty
    platform::Ref<CheckpointExit> checkpointExit;     // designer
    int id = 0;
    // Scratch values of the latest distance query.
    platform::Vector3 _transformPosition;
    platform::Vector3 _difference;
    float _distance = 0.0f;
    bool hasAlternatives = false;

    void Awake() override;
    // Numbers this checkpoint and its exit area.
    virtual void SetId(int newId);
    // Squared distance from p to this checkpoint (to its nearest route for alternatives).
    virtual float GetClosestCheckPointPosition(platform::Vector3 p);

    // Writing the number goes through SetId (which numbers the exit area too) or the field.
    int Id() const { return id; }
    bool GetHasAlternative() const { return hasAlternatives; }
    platform::Vector3 GetThisPosition() const;
    platform::Transform* GetThisTransform() const;
    platform::Transform* GetSpawnPoint() const { return spawnPoint.Get(); }

protected:
    // Fills the scratch fields for a query from p to the given position.
    float MeasureTo(platform::Vector3 position, platform::Vector3 p);
};

} // namespace game
