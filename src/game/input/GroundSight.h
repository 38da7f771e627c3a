// GroundSight: what a computer driver can tell about a point of the track: road, dirt (anything
// the road detector would not call road) or nothing at all, because the point is not on its
// player's screen; and whether a wall stands between two points it sees. The planner asks only this, so it
// can be tried on drawn test grounds.
#pragma once

#include "platform/core/Vector2.h"

namespace game {

enum class Ground { Unseen, Dirt, Road };

class GroundSight {
public:
    virtual ~GroundSight() = default;
    virtual Ground Look(platform::Vector2 worldPoint) const = 0;
    // Road the car itself drove over a while ago: the way back, not the way on.
    virtual bool IsBehind(platform::Vector2 worldPoint) const {
        (void)worldPoint;
        return false;
    }
    // A wall (the tyre barrier, which the screen shows) stands across the way from a to b.
    virtual bool WallBetween(platform::Vector2 a, platform::Vector2 b) const {
        (void)a;
        (void)b;
        return false;
    }
};

} // namespace game
