// Effect: the base of every short-lived thing of a race (smoke, explosions, sounds, rope nodes)
// that is made once and then switched on and off again instead of being created and destroyed.
// A new effect is always off: its creation step deactivates its object. DoOnEnable switches it on,
// DoOnDisable off; IsEnabled tells which (it hides Component::IsEnabled, the component flag, which
// effects leave alone). An effect that does not stay on a parent lives at the top of the hierarchy
// and survives scene loads.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

class Effect : public platform::Component {
public:
    platform::Ref<platform::GameObject> thisGameObject; // designer; this object when left unset
    platform::Ref<platform::Transform> thisTransform;   // designer; this object's transform when unset
    bool staysOnParent = false;                         // designer
    bool isEnabled = false;

    platform::GameObject* ThisGameObject() const { return thisGameObject.Get(); }
    platform::Transform* ThisTransform() const { return thisTransform.Get(); }
    void SetThisTransform(platform::Transform* value) { thisTransform = value; }
    bool IsEnabled() const { return isEnabled; }

    // Switches the effect on: flag on, object active.
    virtual void DoOnEnable();
    // World position first, then world rotation.
    virtual void SetTransform(platform::Vector3 position, platform::Quaternion rotation);
    // The creation step: flag off, object inactive.
    virtual void DoAwake();
    // Under parent when the effect stays on parents; otherwise always at the top, whatever parent is.
    virtual void SetTransformParent(platform::Transform* parent);
    // Switches the effect off: flag off, object inactive.
    virtual void DoOnDisable();
    // Kinds that come from a pool hand themselves back here; the base keeps nothing.
    virtual void ReturnToPool() {}

    void Awake() override;

protected:
    // The designer's object and transform, or this component's own before Awake has filled them in.
    platform::GameObject* EffectObject() const;
    platform::Transform* EffectTransform() const;
};

} // namespace game
