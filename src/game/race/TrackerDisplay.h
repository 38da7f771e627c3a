// What a car's tracker shows on its player's display: the lap and rank texts and their swell
// animations. The in-race player display implements it; the tracker subscribes these handlers to its
// lap and rank events for the length of a race.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class TrackerDisplay : public platform::Component {
public:
    // lap and rank are 0-based (0 = first lap, leading).
    virtual void UpdateLapText(int lap) = 0;
    virtual void UpdateRankText(int rank) = 0;
    virtual void RankUpAnimation() = 0;
    virtual void RankDownAnimation() = 0;
    virtual void LapUpAnimation() = 0;
    virtual void LapDownAnimation() = 0;
};

} // namespace game
