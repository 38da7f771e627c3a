#include "game/effects/Effect.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace game {

void Effect::Awake() {
    if (!thisGameObject) thisGameObject = gameObject();
    if (!thisTransform) thisTransform = transform();
    if (!staysOnParent) {
        if (platform::Transform* t = EffectTransform()) t->SetParent(nullptr, true);
        if (platform::GameObject* go = EffectObject()) go->world()->DontDestroyOnLoad(go);
    }
    DoAwake();
}

platform::GameObject* Effect::EffectObject() const {
    return thisGameObject.RawUnchecked() ? thisGameObject.Get() : gameObject();
}

platform::Transform* Effect::EffectTransform() const {
    return thisTransform.RawUnchecked() ? thisTransform.Get() : transform();
}

void Effect::DoAwake() {
    isEnabled = false;
    if (platform::GameObject* go = EffectObject()) go->SetActive(false);
}

void Effect::DoOnEnable() {
    isEnabled = true;
    platform::GameObject* go = EffectObject();
    if (!go) return;
    go->SetActive(true);
    // An effect whose object wakes only now (its template or parent was inactive) runs its creation
    // step inside SetActive, which switches it off again; it was asked to be on, so it goes on.
    if (!isEnabled) {
        isEnabled = true;
        go->SetActive(true);
    }
}

void Effect::DoOnDisable() {
    isEnabled = false;
    if (platform::GameObject* go = EffectObject()) go->SetActive(false);
}

void Effect::SetTransform(platform::Vector3 position, platform::Quaternion rotation) {
    platform::Transform* t = EffectTransform();
    if (!t) return;
    t->SetPosition(position);
    t->SetRotation(rotation);
}

void Effect::SetTransformParent(platform::Transform* parent) {
    platform::Transform* t = EffectTransform();
    if (!t) return;
    t->SetParent(staysOnParent ? parent : nullptr, true);
}

} // namespace game
