// Builds a track scene from its track file: the LevelSetup with its starting positions, start line
// exit and camera starting position, the checkpoints (entry and exit trigger areas, spawn points,
// alternative routes), the walls, the ground sprites with their ground boxes, decor, trucks and the
// surroundings colour of the race cameras and the atmosphere loop of its theme.
// A track file that cannot be read is reported and leaves an empty scene (without LevelSetup, which
// stops play); the game stays up.
#pragma once

#include <filesystem>
#include <string>

#include "scenes/track/TrackData.h"

namespace platform {
class World;
class GameObject;
} // namespace platform

namespace scenes {

class TrackScene {
public:
    // Loads the file (images resolve inside assetsRoot) and builds it; false after logging why.
    static bool Build(platform::World& world, const std::filesystem::path& trackFile,
                      const std::filesystem::path& assetsRoot, const std::string& listName,
                      const std::string& coverPath);
    // Builds already parsed track data.
    static platform::GameObject* Build(platform::World& world, const TrackData& data,
                                       const std::string& listName, const std::string& coverPath);

    // A pose's angle in the file is the heading with 0 facing +y; objects of the game look along
    // their local +x, so a pose turns its object by angle + 90 degrees.
    static float PoseZAngle(float fileAngle) { return fileAngle + 90.0f; }
};

} // namespace scenes
