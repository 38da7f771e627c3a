// Reads and writes track files (format version 1, JSON). Reading checks every value and refuses a
// bad file with one message naming the file, the field as a JSON path and the reason; nothing is
// thrown and nothing is logged here, so the caller decides how to report the refusal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "scenes/track/TrackData.h"

namespace scenes {

class TrackFile {
public:
    // Reads file; image paths inside it resolve within assetsRoot. On refusal returns nothing and,
    // when error is given, sets it to the message.
    static std::optional<TrackData> Load(const std::filesystem::path& file,
                                         const std::filesystem::path& assetsRoot, std::string* error);
    // As Load, from text; sourceName stands for the file in messages.
    static std::optional<TrackData> Parse(std::string_view json, std::string_view sourceName,
                                          const std::filesystem::path& assetsRoot, std::string* error);
    // The track as format version 1 text. Only TrackImage::path of the images is written; values are
    // rounded to 0.1 mm (0.0001 of a degree), so writing what was read gives the same text again.
    static std::string Write(const TrackData& track);
};

} // namespace scenes
