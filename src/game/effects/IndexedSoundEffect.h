// IndexedSoundEffect: what an EffectContainer needs of a sound-effects container, the effect that
// can play one of several clips: switch it on playing clip index. The sound-effects container
// implements it next to its Effect base; EffectContainer finds it on a child with a cast, so the
// effects code does not depend on the audio code.
#pragma once

namespace game {

class IndexedSoundEffect {
public:
    virtual ~IndexedSoundEffect() = default;
    virtual void DoOnEnable(int index) = 0;
};

} // namespace game
