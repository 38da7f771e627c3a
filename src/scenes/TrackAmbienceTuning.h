// TrackAmbienceTuning: the atmosphere loop of each track theme, from tuning.json's "ambience" table:
//
//   "ambience": {"desert": {"clip": "sounds/desert_wind_loop.ogg", "volume": 0.5}, ...}
//
// A track scene whose file names a theme gets a game::TrackAmbience with that loop on its root. A
// theme the table does not know, or an entry that is damaged or whose clip cannot be read, is
// reported (naming the track, the theme and the tuning value) and the race keeps the menus'
// atmosphere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class GameObject;
}

namespace scenes {

class Tuning;

class TrackAmbienceTuning {
public:
    struct Loop {
        std::string clip; // inside the assets folder
        float volume = 1.0f;
    };

    // The theme's entry, or none (with a report naming trackName) when it is missing or damaged.
    static std::optional<Loop> Find(const Tuning& tuning, const std::string& theme,
                                    const std::string& trackName);
    // Adds the theme's TrackAmbience to a track scene's root; nothing (after a report) when it cannot.
    static void AddTo(platform::GameObject* root, const std::string& theme, const std::string& trackName,
                      const Tuning& tuning, const std::filesystem::path& assetsRoot);
};

} // namespace scenes
