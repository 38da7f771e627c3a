/*
 * Keeps the states in one list with at most one entry per pair of name hash and layer. Adding
 * enforces that rule, and a lookup on a given layer relies on it to stop at the first match.
 * States are appended or replaced in place, so an index keeps its hash and layer.
 */
#include "platform/render/AnimationClipSet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"

namespace platform {

float AnimationClipSet::State::Length() const {
    // Written as a negation so that a NaN rate also gives 0.
    if (frames.empty() || !(frameRate > 0.0f)) return 0.0f;
    return static_cast<float>(frames.size()) / frameRate;
}

int AnimationClipSet::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Unsigned, so bytes above 127 are not sign-extended into the high bits.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimationClipSet::AddState(std::string name, std::vector<std::shared_ptr<Sprite>> frames, float frameRate,
                               bool loop, int layer) {
    State state;
    // Must come before the move below, which empties the name.
    state.nameHash = StringToHash(name);
    state.name = std::move(name);
    state.layer = std::max(layer, 0);
    state.frames = std::move(frames);
    state.frameRate = frameRate;
    state.loop = loop;
    layerCount = std::max(layerCount, state.layer + 1);
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == state.nameHash && states[i].layer == state.layer) {
            Log::Warning("Animation state '" + state.name + "' defined twice on layer " +
                         std::to_string(state.layer) + "; the later one is kept");
            states[i] = std::move(state);
            return static_cast<int>(i);
        }
    }
    states.push_back(std::move(state));
    return static_cast<int>(states.size()) - 1;
}

int AnimationClipSet::FindState(int nameHash, int layer) const {
    int best = -1;
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        if (s.nameHash != nameHash) continue;
        if (layer >= 0) {
            if (s.layer == layer) return static_cast<int>(i);
        } else if (best < 0 || s.layer < states[static_cast<size_t>(best)].layer) {
            // With matches on layers 2, 0 and 1, in that order, index 1 wins.
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace platform
