// The title page's track button: each press shows the next track of the game's list (wrapping
// round) and tells the game manager, which loads that track's high-score table.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace game {

class TrackChooser : public platform::Component {
public:
    platform::Ref<platform::Text> caption; // designer
    int trackIndex = 0;

    void Start() override;
    void NextTrack();
    void Show();
};

} // namespace game
