// The track list (assets/tracks/tracks.json), with each entry's cover and track file checked.
#include "FuzzSupport.h"
#include "scenes/track/TrackList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    if (auto list = scenes::TrackList::Parse(fuzz::Text(data, size), "fuzz.json", fuzz::Assets(), &error)) {
        if (list->entries.empty() || list->entries.size() > scenes::TrackList::kMaxTracks) __builtin_trap();
        for (const auto& entry : list->entries)
            if (list->IndexOf(entry.name) < 0) __builtin_trap();
    }
    return 0;
}
