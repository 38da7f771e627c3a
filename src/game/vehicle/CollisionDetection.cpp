/*
 * Turns trigger enter and exit calls into one event whose bool tells them apart.
 */
#include "game/vehicle/CollisionDetection.h"

#include "game/race/Tracker.h"

namespace game {

void CollisionDetection::Awake() {
    // Remembered so that OnDestroy unsubscribes this same tracker even if the public field has
    // changed.
    subscribed = tracker;
    if (Tracker* t = subscribed.Get()) onTrigger.Add(t, &Tracker::CheckIfTracker);
}

void CollisionDetection::OnDestroy() {
    if (Tracker* t = subscribed.Get()) onTrigger.Remove(t, &Tracker::CheckIfTracker);
    subscribed = nullptr;
}

void CollisionDetection::OnTriggerEnter(platform::Collider2D* other) {
    onTrigger.Invoke(other, true);
}

void CollisionDetection::OnTriggerExit(platform::Collider2D* other) {
    onTrigger.Invoke(other, false);
}

} // namespace game
