// The ordered list of selectable tracks (assets/tracks/tracks.json). Its order is the build order of
// the track scenes: entry i is the scene right after the menu scene plus i. Reading refuses a bad
// list with one message naming the file, the field and the reason, and never throws.
#pragma once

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
        std::string name;                // shown name, also the high-score table name; unique in the list
        TrackImage cover;                // picture shown by the track selection
        std::string file;                // the track file as written, relative to the assets root
        std::filesystem::path trackFile; // resolved on disk, inside the assets root
    };

    std::vector<Entry> entries; // at least one

    static std::optional<TrackList> Load(const std::filesystem::path &file,
                                         const std::filesystem::path &assetsRoot, std::string *error);
    static std::optional<TrackList> Parse(std::string_view json, std::string_view sourceName,
                                          const std::filesystem::path &assetsRoot, std::string *error);

    // Index of the entry called name, or -1.
    int IndexOf(std::string_view name) const;
};

} // namespace scenes
