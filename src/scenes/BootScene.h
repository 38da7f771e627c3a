// The boot scene: every object that lives for the whole game (scene loader with its loading
// screen, high-score table, settings store, ...) under one persistent container, and the start-up
// component that moves on to the menu scene.
#pragma once

namespace platform {
class World;
}

namespace scenes {

class TrackList;

class BootScene {
public:
    // tracks: the selectable tracks (null when the list was refused: no track is offered).
    static bool Build(platform::World& world, int buildIndex, const TrackList* tracks);
};

} // namespace scenes
