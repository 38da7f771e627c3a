// When created, makes every transform of its own hierarchy a top-level object, then destroys its
// own object: a folder for scene objects that disappears at run time.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class DestroyContainer : public platform::Component {
public:
    void Awake() override;
};

} // namespace game
