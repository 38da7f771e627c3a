// CollisionDetection: the car's trigger relay. It sits on the object of the car's trigger collider
// and passes every trigger area that collider enters (true) or leaves (false) to the car's tracker,
// which picks out the checkpoints. Nothing is filtered here.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider2D;
}

namespace game {

class Tracker;

class CollisionDetection : public platform::Component {
public:
    platform::Ref<Tracker> tracker;                         // designer
    platform::Event<platform::Collider2D*, bool> onTrigger; // (other collider, entered)

    // Subscribes the tracker's CheckIfTracker; OnDestroy removes it.
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(platform::Collider2D* other) override;
    void OnTriggerExit(platform::Collider2D* other) override;

private:
    platform::Ref<Tracker> subscribed;
};

} // namespace game
