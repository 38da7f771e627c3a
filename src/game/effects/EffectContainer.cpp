/*
 * Switches the container's own object and its children, reaching them by index through Child,
 * whose null result makes callers skip that entry. The sound overload also remembers its last
 * lookup.
 */
#include "game/effects/EffectContainer.h"

namespace game {

Effect* EffectContainer::Child(int index) const {
    // The caller promises a valid index; an invalid one is skipped rather than trusted.
    if (index < 0 || index >= effectCount || static_cast<size_t>(index) >= effects.size()) return nullptr;
    return effects[static_cast<size_t>(index)].Get();
}

void EffectContainer::DoAwake() {
    Effect::DoAwake();
    lastContainerIndex = -1;
    hasSoundContainer = false;
    effectCount = static_cast<int>(effects.size());
}

void EffectContainer::DoOnEnable() {
    // The container goes on before the loop: if its object wakes only now, DoAwake runs inside
    // this call and fills effectCount.
    Effect::DoOnEnable();
    for (int i = 0; i < effectCount; ++i)
        if (Effect* e = Child(i)) e->DoOnEnable();
}

void EffectContainer::DoOnDisable() {
    Effect::DoOnDisable();
    for (int i = 0; i < effectCount; ++i)
        if (Effect* e = Child(i)) e->DoOnDisable();
}

void EffectContainer::DoOnEnable(int index) {
    Effect::DoOnEnable();
    if (Effect* e = Child(index)) e->DoOnEnable();
}

void EffectContainer::DoOnDisable(int index) {
    if (Effect* e = Child(index)) e->DoOnDisable();
}

void EffectContainer::DoOnEnable(int index, int soundIndex) {
    Effect::DoOnEnable();
    // The cast runs only when the index changes. A failed cast is remembered too, so repeating
    // that index returns early below. DoAwake resets lastContainerIndex to -1, which makes the
    // first valid index count as changed.
    if (index != lastContainerIndex) {
        lastContainerIndex = index;
        Effect* element = Child(index);
        sound = dynamic_cast<IndexedSoundEffect*>(element);
        soundContainer = sound ? element : nullptr;
        hasSoundContainer = sound != nullptr;
        if (!hasSoundContainer) return;
    } else if (!hasSoundContainer) {
        return;
    }
    // The remembered element may have gone with its scene since it was looked up.
    if (!soundContainer) return;
    sound->DoOnEnable(soundIndex);
}

} // namespace game
