// A container of persistent objects: when created it detaches its transform from its parent, makes
// every transform of its own hierarchy a top-level object (they keep the container's scene, so a
// persistent container hands on persistence) and destroys its own object.
#pragma once

#include "game/flow/UnparentContainer.h"

namespace game {

class DontDestroyOnLoadUnparentContainter : public UnparentContainer {
public:
    void Awake() override;
};

} // namespace game
