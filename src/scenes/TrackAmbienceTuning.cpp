/*
 * Turns a track's theme name into a looping sound on the scene's root object. AddTo asks Find for
 * the checked table entry, resolves its clip inside the assets folder, loads it, and only then
 * adds the component, so a failure at any step leaves the root without one. Problems with the
 * entry or its clip go through Report, which ends the message with what the race does instead.
 */
#include "scenes/TrackAmbienceTuning.h"

#include <cmath>

#include "game/audio/TrackAmbience.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "scenes/Tuning.h"

namespace scenes {

namespace {

void Report(const std::string& trackName, const std::string& theme, const std::string& problem) {
    platform::Log::Error("track \"" + trackName + "\" theme \"" + theme + "\": " + problem +
                         "; the race keeps the menus' atmosphere");
}

} // namespace

std::optional<TrackAmbienceTuning::Loop>
TrackAmbienceTuning::Find(const Tuning& tuning, const std::string& theme, const std::string& trackName) {
    // Node returns null when the table is absent, so that case, a table of the wrong type and an
    // unknown theme share one report.
    const nlohmann::json* table = tuning.Node("ambience");
    const std::string where = "tuning.json ambience." + theme;
    if (!table || !table->is_object() || !table->contains(theme)) {
        Report(trackName, theme, where + " does not exist");
        return std::nullopt;
    }
    const nlohmann::json& entry = (*table)[theme];
    if (!entry.is_object() || !entry.contains("clip") || !entry["clip"].is_string()) {
        Report(trackName, theme, where + ".clip must be a path inside the assets folder");
        return std::nullopt;
    }
    Loop loop;
    loop.clip = entry["clip"].get<std::string>();
    // A missing volume keeps the default of 1. One that is not a number becomes -1 and so fails
    // the range check below: "0.5" in quotes is refused with the same message as 1.5, and the
    // whole entry is dropped.
    if (entry.contains("volume")) {
        const nlohmann::json& v = entry["volume"];
        const double d = v.is_number() ? v.get<double>() : -1.0;
        if (!std::isfinite(d) || d < 0.0 || d > 1.0) {
            Report(trackName, theme, where + ".volume must be a number from 0 to 1");
            return std::nullopt;
        }
        loop.volume = static_cast<float>(d);
    }
    return loop;
}

void TrackAmbienceTuning::AddTo(platform::GameObject* root, const std::string& theme,
                                const std::string& trackName, const Tuning& tuning,
                                const std::filesystem::path& assetsRoot) {
    if (!root) return;
    const std::optional<Loop> loop = Find(tuning, theme, trackName);
    if (!loop) return;
    // An empty path means the clip did not resolve inside the folder. It is kept apart from a
    // failed load so the report can tell the two causes from each other.
    const std::filesystem::path file = platform::Paths::ResolveInside(assetsRoot, loop->clip);
    std::shared_ptr<const platform::AudioClip> clip =
        file.empty() ? nullptr : platform::AudioClip::Load(file);
    if (!clip) {
        Report(trackName, theme,
               "tuning.json ambience." + theme + ".clip \"" + loop->clip +
                   (file.empty() ? "\" is not a file inside the assets folder" : "\" cannot be read"));
        return;
    }
    root->AddComponent<game::TrackAmbience>([&](game::TrackAmbience& a) {
        a.clip = std::move(clip);
        a.volume = loop->volume;
    });
}

} // namespace scenes
