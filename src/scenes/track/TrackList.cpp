/*
 * Builds a TrackList from JSON with refusals kept at two levels. Load and Parse each make one
 * reader for the list as a whole and pass the text to ParseWith, where a refusal in that reader
 * rejects the list. Each entry gets a reader of its own, so its refusal only moves that entry to
 * refused. The caller's error comes from the list's reader or, when no entry was kept, from the
 * first refused entry.
 */
#include "scenes/track/TrackList.h"

#include <exception>

#include "scenes/track/AssetPath.h"
#include "scenes/track/TrackFile.h"
#include "scenes/track/TrackJsonReader.h"

namespace scenes {

namespace {

using Json = nlohmann::json;
using Reader = TrackJsonReader;

// The list has its own version number, independent of the track format's.
constexpr int listVersion = 1;

// On refusal returns nothing; the reason is r's error, or noneLeft when every entry was refused.
std::optional<TrackList> ParseWith(Reader& r, std::string_view text, const std::string& sourceName,
                                   const std::filesystem::path& assetsRoot, bool checkTracks,
                                   std::string& noneLeft) {
    auto doc = r.ParseDocument(text);
    if (!doc) return std::nullopt;
    const Json& root = *doc;
    if (!root.is_object()) {
        r.Fail("", "must hold a JSON object at the top level");
        return std::nullopt;
    }
    // Checked ahead of the allowed keys, so a file of another version is refused for its version
    // and not for a key this one doesn't know.
    const Json* version = r.Member(root, "", "version", true);
    if (version == nullptr) return std::nullopt;
    // The range is wider than the one supported value so that the message below can name the
    // number: 2 passes here and gives "unknown version 2; this game reads version 1".
    const int v = r.Integer(*version, "version", 0, 1 << 30);
    if (r.Failed()) return std::nullopt;
    if (v != listVersion) {
        r.Fail("version", "unknown version " + std::to_string(v) + "; this game reads version " +
                              std::to_string(listVersion));
        return std::nullopt;
    }
    if (!r.Object(root, "", {"version", "tracks"})) return std::nullopt;
    // The minimum of 1 refuses an empty array here, so an empty result after the loop can only
    // mean that every entry was refused.
    const Json* tracks = r.Array(root, "", "tracks", true, 1);
    if (tracks == nullptr) return std::nullopt;
    // Tighter than the reader's own cap on lists: 64 entries pass, 65 refuse the whole list before
    // any of them is read.
    if (tracks->size() > TrackList::kMaxTracks) {
        r.Fail("tracks", std::to_string(tracks->size()) + " entries; at most " +
                             std::to_string(TrackList::kMaxTracks) + " tracks are read");
        return std::nullopt;
    }
    TrackList list;
    // Each entry is checked on its own: a bad cover picture or a missing or damaged track file
    // leaves out that track only, with one message; the list is refused when none is left.
    std::string firstRefusal;
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        // A reader stays failed after its first refusal, so sharing r would make one bad entry
        // fail those after it and the list too.
        Reader er(std::string(sourceName), assetsRoot);
        const Json& t = (*tracks)[i];
        const std::string path = Reader::Index("tracks", i);
        TrackList::Entry entry;
        if (er.Object(t, path, {"name", "cover", "file", "menuBackground"})) {
            if (const Json* name = er.Member(t, path, "name", true))
                entry.name = er.String(*name, Reader::Join(path, "name"));
            // The search covers only entries already kept, so a name whose earlier entry was
            // refused can still be used by a later one.
            if (!er.Failed() && list.IndexOf(entry.name) >= 0) {
                er.Fail(Reader::Join(path, "name"),
                        "\"" + entry.name +
                            "\" is listed twice; each track needs its own name for its high scores");
            }
            if (const Json* cover = er.Member(t, path, "cover", true))
                entry.cover = er.Image(*cover, Reader::Join(path, "cover"));
            if (const Json* menu = er.Member(t, path, "menuBackground", false))
                entry.menuBackground = er.Image(*menu, Reader::Join(path, "menuBackground"));
            if (const Json* file = er.Member(t, path, "file", true)) {
                const std::string fp = Reader::Join(path, "file");
                entry.file = er.String(*file, fp);
                if (!er.Failed()) {
                    std::string reason;
                    if (auto resolved = AssetPath::Resolve(entry.file, assetsRoot, &reason)) {
                        entry.trackFile = *resolved;
                    } else {
                        er.Fail(fp, reason);
                    }
                }
                // Needs the path resolved above, hence the check of er. The loaded track is
                // dropped; only whether it loads counts.
                if (!er.Failed() && checkTracks) {
                    std::string reason;
                    if (!TrackFile::Load(entry.trackFile, assetsRoot, &reason))
                        er.Fail(fp, "the track is refused: " + reason);
                }
            }
        }
        if (er.Failed()) {
            list.refused.push_back(er.Error() + "; the track is left out");
            if (firstRefusal.empty()) firstRefusal = er.Error();
            continue;
        }
        // Kept entries close up: with the second of three refused, the third gets index 1, not 2.
        list.entries.push_back(std::move(entry));
    }
    if (list.entries.empty()) {
        noneLeft = firstRefusal;
        return std::nullopt;
    }
    return list;
}

} // namespace

std::optional<TrackList> TrackList::Load(const std::filesystem::path& file,
                                         const std::filesystem::path& assetsRoot, std::string* error,
                                         bool checkTracks) {
    try {
        Reader r(file.string(), assetsRoot);
        std::optional<TrackList> list;
        std::string noneLeft;
        if (auto text = r.ReadFile(file))
            list = ParseWith(r, *text, file.string(), assetsRoot, checkTracks, noneLeft);
        // Entry refusals never reach r, so a missing list with r not failed means noneLeft holds
        // the reason. On success error is left untouched.
        if (!list && error != nullptr) *error = r.Failed() ? r.Error() : noneLeft;
        return list;
    } catch (const std::exception& ex) {
        // Exceptions such as a failed allocation end here as an ordinary refusal, so callers have
        // one failure path.
        if (error != nullptr) *error = file.string() + ": cannot be read: " + ex.what();
    }
    return std::nullopt;
}

std::optional<TrackList> TrackList::Parse(std::string_view json, std::string_view sourceName,
                                          const std::filesystem::path& assetsRoot, std::string* error,
                                          bool checkTracks) {
    try {
        Reader r(std::string(sourceName), assetsRoot);
        std::string noneLeft;
        auto list = ParseWith(r, json, std::string(sourceName), assetsRoot, checkTracks, noneLeft);
        if (!list && error != nullptr) *error = r.Failed() ? r.Error() : noneLeft;
        return list;
    } catch (const std::exception& ex) {
        if (error != nullptr) *error = std::string(sourceName) + ": cannot be read: " + ex.what();
    }
    return std::nullopt;
}

// Exact, case-sensitive match by linear search; the list is capped at kMaxTracks, so this stays
// short.
int TrackList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace scenes
