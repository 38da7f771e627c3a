/*
 * Fills only empty scene names from thisName, so names already set survive.
 */
#include "game/flow/PostBuilder.h"

namespace game {

void PostBuilder::PostBuild() {
    for (RaceTrack& t : racetracks)
        if (t.sceneObjectName.empty()) t.sceneObjectName = t.thisName;
}

} // namespace game
