// Component: a behaviour attached to a GameObject. The world calls, in this order of life:
//   Awake      once, when created on an active object or when its object first becomes active;
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before its first FixedUpdate or Update;
//   FixedUpdate / Update / LateUpdate   while active and enabled;
//   OnTriggerEnter / OnTriggerExit      after a physics step (also while disabled, as long as the
//                                       object is active);
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when destroyed (only if it was ever awake);
//   OnApplicationQuit                   when the application quits, before the world goes down.
// Components of one frame run in creation order.
#pragma once

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    World* world() const;

    bool IsEnabled() const { return enabledSelf; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledNow; }
    bool IsAwake() const { return awoken; }

    template <typename T> T* GetComponent() const;

    // Routines started here stop when this component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider2D* /*other*/) {}
    virtual void OnTriggerExit(Collider2D* /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Transforms are components too, but the world never calls behaviour callbacks on them.
    virtual bool IsBehaviour() const { return true; }

private:
    friend class World;
    friend class GameObject;

    GameObject* owner = nullptr;
    uint32_t worldSlot = UINT32_MAX; // index in the world's creation-ordered list
    bool enabledSelf = true;         // the designer's enabled flag
    bool enabledNow = false;         // OnEnable has run and OnDisable has not
    bool awoken = false;
    bool started = false;
    bool awakePending = false; // queued while a build scope is open
    bool destroying = false;
};

} // namespace platform

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
template <typename T> T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
} // namespace platform
