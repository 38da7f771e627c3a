// The ordered list of selectable tracks (assets/tracks/tracks.json). Its order is the build order of
// the track scenes: entry i is the scene right after the menu scene plus i. Reading never throws.
// A list that is not one (bad JSON, version, layout) is refused whole with one message naming the
// file, the field and the reason. An entry with a bad cover picture or a missing or damaged track
// file is left out with such a message in `refused`, so the other tracks stay playable; a list with
// no entry left is refused with the first entry's message.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/track/TrackData.h"

namespace scenes {

class TrackList {
public:
    struct Entry {
        std::string name; // shown name, also the high-score table name; unique in the list
        TrackImage cover; // picture shown by the track selection
        std::optional<TrackImage> menuBackground; // the menus' background while it is shown (its theme's)
        std::string file;                         // the track file as written, relative to the assets root
        std::filesystem::path trackFile;          // resolved on disk, inside the assets root
    };

    // Each entry costs a track file read at start-up and a button in the track selection.
    static constexpr std::size_t kMaxTracks = 64;

    std::vector<Entry> entries;       // at least one
    std::vector<std::string> refused; // one message per entry left out, in list order

    // checkTracks: each entry's track file is read as well, so a damaged one is left out here
    // instead of failing when its race starts.
    static std::optional<TrackList> Load(const std::filesystem::path& file,
                                         const std::filesystem::path& assetsRoot, std::string* error,
                                         bool checkTracks = true);
    static std::optional<TrackList> Parse(std::string_view json, std::string_view sourceName,
                                          const std::filesystem::path& assetsRoot, std::string* error,
                                          bool checkTracks = true);

    // Index of the entry called name, or -1.
    int IndexOf(std::string_view name) const;
};

} // namespace scenes
