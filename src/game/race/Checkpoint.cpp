#include "game/race/Checkpoint.h"

#include "game/race/CheckpointExit.h"
#include "game/race/GameMath.h"

namespace game {

void Checkpoint::Awake() {
    thisTransform = transform();
}

void Checkpoint::SetId(int newId) {
    id = newId;
    if (checkpointExit) checkpointExit->SetId(newId);
}

float Checkpoint::GetClosestCheckPointPosition(platform::Vector3 p) {
    return MeasureTo(GetThisPosition(), p);
}

float Checkpoint::MeasureTo(platform::Vector3 position, platform::Vector3 p) {
    _transformPosition = position;
    _difference = position - p;
    _distance = GameMath::SquaredDistance(p, position);
    return _distance;
}

platform::Transform* Checkpoint::GetThisTransform() const {
    // Before its object was first switched on the creation step has not run; the own transform is
    // the same one.
    return thisTransform ? thisTransform.Get() : transform();
}

platform::Vector3 Checkpoint::GetThisPosition() const {
    return GetThisTransform()->Position();
}

} // namespace game
