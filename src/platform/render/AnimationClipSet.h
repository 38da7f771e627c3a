// AnimationClipSet: the named states an Animator can play. Each state is a list of sprite frames
// shown at a frame rate, once or looping, on a layer. A set is plain data, shared (read only) by every
// animator that uses it, so copies of a prefab do not duplicate their frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Sprite;

class AnimationClipSet {
public:
    struct State {
        std::string name;
        int nameHash = 0;
        int layer = 0;
        std::vector<std::shared_ptr<Sprite>> frames;
        float frameRate = 12.0f; // frames per second
        bool loop = true;

        // Seconds the state takes to play once; 0 when it has no frames or no positive frame rate.
        float Length() const;
    };

    // The hash that Animator::Play takes in place of a name (FNV-1a of the name's bytes).
    static int StringToHash(std::string_view name);

    // Adds a state, or replaces the one of the same name on the same layer (logged), and returns its
    // index. Negative layers are taken as layer 0.
    int AddState(std::string name, std::vector<std::shared_ptr<Sprite>> frames, float frameRate = 12.0f,
                 bool loop = true, int layer = 0);

    // The index of the state with this hash on this layer, or on the lowest layer that has one when
    // layer is -1; -1 when there is none.
    int FindState(int nameHash, int layer = -1) const;
    const State& GetState(int index) const { return states[static_cast<size_t>(index)]; }
    int StateCount() const { return static_cast<int>(states.size()); }
    // One more than the highest layer used by a state; 0 when empty.
    int LayerCount() const { return layerCount; }

private:
    std::vector<State> states;
    int layerCount = 0;
};

} // namespace platform
