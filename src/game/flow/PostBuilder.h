// Holds the list of selectable tracks in the first scene; the game manager takes the list at its
// set-up and destroys this object.
#pragma once

#include <vector>

#include "game/flow/RaceTrack.h"
#include "platform/scene/Component.h"

namespace game {

class PostBuilder : public platform::Component {
public:
    std::vector<RaceTrack> racetracks; // designer

    const std::vector<RaceTrack>& Racetracks() const { return racetracks; }
    // Copies each track's scene name into sceneObjectName (a build step; the game never calls it).
    void PostBuild();
};

} // namespace game
