#include "scenes/track/TrackList.h"

#include <exception>

#include "scenes/track/AssetPath.h"
#include "scenes/track/TrackJsonReader.h"

namespace scenes {

namespace {

using Json = nlohmann::json;
using Reader = TrackJsonReader;

// The list has its own version number, independent of the track format's.
constexpr int listVersion = 1;

std::optional<TrackList> ParseWith(Reader &r, std::string_view text,
                                   const std::filesystem::path &assetsRoot) {
    auto doc = r.ParseDocument(text);
    if (!doc)
        return std::nullopt;
    const Json &root = *doc;
    if (!root.is_object()) {
        r.Fail("", "must hold a JSON object at the top level");
        return std::nullopt;
    }
    const Json *version = r.Member(root, "", "version", true);
    if (version == nullptr)
        return std::nullopt;
    const int v = r.Integer(*version, "version", 0, 1 << 30);
    if (r.Failed())
        return std::nullopt;
    if (v != listVersion) {
        r.Fail("version", "unknown version " + std::to_string(v) + "; this game reads version " +
                              std::to_string(listVersion));
        return std::nullopt;
    }
    if (!r.Object(root, "", {"version", "tracks"}))
        return std::nullopt;
    const Json *tracks = r.Array(root, "", "tracks", true, 1);
    if (tracks == nullptr)
        return std::nullopt;
    TrackList list;
    for (std::size_t i = 0; i < tracks->size() && !r.Failed(); ++i) {
        const Json &t = (*tracks)[i];
        const std::string path = Reader::Index("tracks", i);
        if (!r.Object(t, path, {"name", "cover", "file"}))
            break;
        TrackList::Entry entry;
        if (const Json *name = r.Member(t, path, "name", true))
            entry.name = r.String(*name, Reader::Join(path, "name"));
        if (!r.Failed() && list.IndexOf(entry.name) >= 0) {
            r.Fail(Reader::Join(path, "name"),
                   "\"" + entry.name +
                       "\" is listed twice; each track needs its own name for its high scores");
        }
        if (const Json *cover = r.Member(t, path, "cover", true))
            entry.cover = r.Image(*cover, Reader::Join(path, "cover"));
        if (const Json *file = r.Member(t, path, "file", true)) {
            const std::string fp = Reader::Join(path, "file");
            entry.file = r.String(*file, fp);
            if (!r.Failed()) {
                std::string reason;
                if (auto resolved = AssetPath::Resolve(entry.file, assetsRoot, &reason)) {
                    entry.trackFile = *resolved;
                } else {
                    r.Fail(fp, reason);
                }
            }
        }
        list.entries.push_back(std::move(entry));
    }
    if (r.Failed())
        return std::nullopt;
    return list;
}

} // namespace

std::optional<TrackList> TrackList::Load(const std::filesystem::path &file,
                                         const std::filesystem::path &assetsRoot, std::string *error) {
    try {
        Reader r(file.string(), assetsRoot);
        std::optional<TrackList> list;
        if (auto text = r.ReadFile(file))
            list = ParseWith(r, *text, assetsRoot);
        if (!list && error != nullptr)
            *error = r.Error();
        return list;
    } catch (const std::exception &ex) {
        if (error != nullptr)
            *error = file.string() + ": cannot be read: " + ex.what();
    }
    return std::nullopt;
}

std::optional<TrackList> TrackList::Parse(std::string_view json, std::string_view sourceName,
                                          const std::filesystem::path &assetsRoot, std::string *error) {
    try {
        Reader r(std::string(sourceName), assetsRoot);
        auto list = ParseWith(r, json, assetsRoot);
        if (!list && error != nullptr)
            *error = r.Error();
        return list;
    } catch (const std::exception &ex) {
        if (error != nullptr)
            *error = std::string(sourceName) + ": cannot be read: " + ex.what();
    }
    return std::nullopt;
}

int TrackList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace scenes
