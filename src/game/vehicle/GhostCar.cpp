/*
 * Replays a recorded run by sampling it at the race time and copying the sample onto the scene
 * objects. Show stores the run and sides, sets the colours and places the first pose; from then on
 * LateUpdate calls Place once a frame until Hide clears the run. Place remembers which side's
 * sprites are on, so it swaps them only when the side changes.
 */
#include "game/vehicle/GhostCar.h"

#include <algorithm>

#include "game/race/RaceTracker.h"
#include "game/vehicle/CarSide.h"
#include "platform/core/Quaternion.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

void GhostCar::Show(const GhostRun& recorded, const std::vector<std::shared_ptr<const CarSide>>& carSides,
                    platform::Color color) {
    run = recorded;
    sides = carSides;
    // Matches no real side, so the next Place assigns sprites even if the new run starts on the
    // side shown last.
    shownSide = -1;
    color.a = std::clamp(alpha, 0.0f, 1.0f);
    if (auto* body = bodyRenderer.Get()) body->color = color;
    if (auto* outline = outlineRenderer.Get()) outline->color = {1, 1, 1, color.a};
    if (auto* line = rope.Get()) {
        line->startColor = line->endColor = {1, 1, 1, color.a};
        line->Reserve(2);
        line->SetPositionCount(0);
    }
    showing = !run.Empty();
    gameObject()->SetActive(showing);
    // Puts the ghost at its starting pose at once, rather than leaving the previous one until the
    // next LateUpdate.
    if (showing) Place(0.0f);
}

void GhostCar::Hide() {
    showing = false;
    run.samples.clear();
    if (auto* line = rope.Get()) line->SetPositionCount(0); // the rope is not under the car's object
    gameObject()->SetActive(false);
}

void GhostCar::LateUpdate() {
    if (!showing) return;
    const RaceTracker* tracker = raceTracker.Get();
    // Without a tracker the ghost stays at its pose for time zero.
    Place(tracker ? tracker->raceTime : 0.0f);
}

void GhostCar::Place(float raceTime) {
    pose = run.At(raceTime);
    transform()->SetPositionAndRotation(
        {pose.position.x, pose.position.y, 0.0f},
        platform::Quaternion::FromZAngle(pose.angle * platform::Quaternion::kRadToDeg));
    // A recorded side outside the list is pulled to the nearest end: with three sides, 5 becomes 2
    // and -1 becomes 0. With no sides the result is -1, and the sprites stay as they are.
    const int side = sides.empty() ? -1 : std::clamp(pose.side, 0, static_cast<int>(sides.size()) - 1);
    if (side != shownSide && side >= 0) {
        const CarSide& s = *sides[static_cast<size_t>(side)];
        if (auto* body = bodyRenderer.Get()) body->sprite = s.carSprite;
        if (auto* outline = outlineRenderer.Get()) outline->sprite = s.carSpriteOutline;
        shownSide = side;
    }
    if (auto* body = bodyRenderer.Get()) body->SetEnabled(pose.shown);
    if (auto* outline = outlineRenderer.Get()) outline->SetEnabled(pose.shown);
    if (auto* line = rope.Get()) {
        if (pose.shown && pose.ropeOut) {
            line->SetPositionCount(2);
            line->SetPosition(0, {pose.position.x, pose.position.y, 0.0f});
            line->SetPosition(1, {pose.hookPoint.x, pose.hookPoint.y, 0.0f});
        } else {
            line->SetPositionCount(0);
        }
    }
}

} // namespace game
