// Detaches a transform from its parent when created, making it a top-level object, then removes
// itself. Lets a scene keep related objects grouped while it is edited.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace game {

class UnparentContainer : public platform::Component {
public:
    platform::Ref<platform::Transform> thisTransform; // designer

    void Awake() override;

protected:
    void Detach();
};

} // namespace game
