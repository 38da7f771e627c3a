// One selectable track: the name shown in the track selection (also the name its high-score table
// is stored under), its cover picture and the name of its scene. A plain record; track i of the
// game manager's list is the scene right after the menu scene plus i.
#pragma once

#include <string>

namespace game {

struct RaceTrack {
    std::string thisName;
    // Path of the cover picture inside the assets folder.
    std::string coverImage;
    std::string sceneObjectName;
    // Path of the menus' background picture for the track's theme, shown behind the pages while
    // the track is chosen; empty keeps the picture already shown.
    std::string menuBackground;
};

} // namespace game
