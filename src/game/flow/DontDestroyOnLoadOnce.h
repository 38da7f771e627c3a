// Marks its own object to survive scene loads when created.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class DontDestroyOnLoadOnce : public platform::Component {
public:
    void Awake() override;
};

} // namespace game
