/*
 * Gives a car its race-event sounds in two steps. Load merges the tuning entries with a built-in
 * table and loads the clips, which needs no world and can be done once for many cars; Add then
 * hangs one audio source and sound effect per event under a given car and puts a CarEventSounds on
 * it that refers to them. The built-in table, the loaded sounds and the effects are all indexed by
 * the same Event values, so their order has to agree.
 */
#include "scenes/CarEventSoundsPrefab.h"

#include <cmath>
#include <sstream>

#include "game/audio/CarEventSounds.h"
#include "game/audio/SoundEffect.h"
#include "game/flow/GameLayers.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/Tuning.h"

namespace scenes {

namespace {

// One row of kBuiltIn per Event, in the order of the enum, because the table is read by index. A
// new event needs its row at the matching position; a row left out would be filled with zeros and
// null strings.
struct BuiltIn {
    const char* key;
    const char* clip;
    float volume;
    float minPitch;
    float maxPitch;
    bool spatial;
    platform::AudioGroup group;
    const char* objectName;
};

// The game's own values, used for whatever tuning.json lacks or has damaged.
constexpr BuiltIn kBuiltIn[CarEventSoundsPrefab::EventCount] = {
    {"hookThrow", "sounds/hook_throw.wav", 0.6f, 0.94f, 1.06f, true, platform::AudioGroup::Sound,
     "Hook Throw Sound"},
    {"hookGrip", "sounds/hook_attach.wav", 0.7f, 0.95f, 1.05f, true, platform::AudioGroup::Sound,
     "Hook Grip Sound"},
    {"ropeRelease", "sounds/rope_release.wav", 0.6f, 0.95f, 1.05f, true, platform::AudioGroup::Sound,
     "Rope Release Sound"},
    {"flip", "sounds/flip.wav", 0.7f, 0.96f, 1.04f, true, platform::AudioGroup::Sound, "Flip Sound"},
    {"lap", "sounds/lap_chime.wav", 0.6f, 1.0f, 1.0f, false, platform::AudioGroup::Sound, "Lap Sound"},
    // Music: the last finish stops the race, and the paused mix then takes the Sound group down.
    {"finish", "sounds/finish_fanfare.wav", 0.8f, 1.0f, 1.0f, false, platform::AudioGroup::Music,
     "Finish Sound"},
};

// A stream prints a float in its short form, so 0.94 appears in a report as 0.94 and not padded
// with zeros as std::to_string would give.
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void Report(const std::string& where, const std::string& problem) {
    platform::Log::Error("tuning.json " + where + ": " + problem);
}

// A number of the event's entry within [low, high], or the built-in value with a report.
float Bounded(const nlohmann::json* entry, const std::string& where, const char* field, float low, float high,
              float fallback) {
    // A missing entry or field takes the fallback silently. Only a value that is present but
    // unusable goes on to the report below.
    if (!entry || !entry->contains(field)) return fallback;
    const nlohmann::json& v = (*entry)[field];
    if (v.is_number()) {
        const double d = v.get<double>();
        // The test runs on the double before it is narrowed, so a huge number is refused here
        // instead of being cast to a float that cannot hold it.
        if (std::isfinite(d) && d >= low && d <= high) return static_cast<float>(d);
    }
    Report(where + "." + field, "must be a number from " + Number(low) + " to " + Number(high) + "; " +
                                    Number(fallback) + " is used");
    return fallback;
}

} // namespace

// The event must be a real one: EventCount is the number of rows and would index past the end of
// the table.
const char* CarEventSoundsPrefab::Key(Event event) {
    return kBuiltIn[event].key;
}

CarEventSoundsPrefab::Sounds CarEventSoundsPrefab::Load(const Tuning& tuning,
                                                        const std::filesystem::path& assetsRoot) {
    Sounds sounds;
    for (int i = 0; i < EventCount; ++i) {
        const BuiltIn& b = kBuiltIn[i];
        const std::string where = std::string("car.sounds.") + b.key;
        const nlohmann::json* entry = tuning.Node(where);
        if (entry && !entry->is_object()) {
            Report(where, "must be an object with \"clip\", \"volume\", \"minPitch\" and \"maxPitch\"; the "
                          "game's own values are used");
            // From here on a damaged entry is treated like an absent one, so its fields take the
            // built-in values without a further report for each.
            entry = nullptr;
        }
        Sound& s = sounds[static_cast<size_t>(i)];
        std::string clip = b.clip;
        if (entry && entry->contains("clip")) {
            if ((*entry)["clip"].is_string())
                clip = (*entry)["clip"].get<std::string>();
            else
                Report(where + ".clip", "must be a path inside the assets folder; \"" + clip + "\" is used");
        }
        s.volume = Bounded(entry, where, "volume", 0.0f, 1.0f, b.volume);
        s.minPitch = Bounded(entry, where, "minPitch", 0.1f, 4.0f, b.minPitch);
        s.maxPitch = Bounded(entry, where, "maxPitch", 0.1f, 4.0f, b.maxPitch);
        // The two pitches are checked one by one above, so a file that gives just one of them can
        // still cross the other. A minPitch of 1.2 for hookThrow meets the built-in maxPitch of
        // 1.06, and both then go back to 0.94 and 1.06.
        if (s.maxPitch < s.minPitch) {
            Report(where, "maxPitch is below minPitch; the game's own pitch range is used");
            s.minPitch = b.minPitch;
            s.maxPitch = b.maxPitch;
        }
        s.spatial = b.spatial;
        s.group = b.group;
        if (entry && entry->contains("group")) {
            const nlohmann::json& g = (*entry)["group"];
            // A group that is not a string and a name that is not known both end as nullopt, so
            // one report covers the two cases and the built-in group set above stays.
            const std::optional<platform::AudioGroup> named =
                g.is_string() ? platform::AudioGroupFromName(g.get<std::string>()) : std::nullopt;
            if (named)
                s.group = *named;
            else
                Report(where + ".group", "must be \"Music\", \"Sound\" or \"Atmo\"; \"" +
                                             std::string(platform::AudioGroupName(b.group)) + "\" is used");
        }
        const std::filesystem::path file = platform::Paths::ResolveInside(assetsRoot, clip);
        // An empty path means that the clip did not resolve inside the assets folder, and nothing
        // is loaded then. The clip stays null and the loop goes on, so one bad file costs one
        // event and not the rest.
        s.clip = file.empty() ? nullptr : platform::AudioClip::Load(file);
        if (!s.clip)
            Report(where + ".clip",
                   "\"" + clip +
                       (file.empty() ? "\" is not a file inside the assets folder" : "\" cannot be read") +
                       "; that event is silent");
    }
    return sounds;
}

game::CarEventSounds* CarEventSoundsPrefab::Add(platform::World& world, platform::GameObject* car,
                                                const Sounds& sounds, float minDistance, float maxDistance) {
    if (!car) return nullptr;
    // Filled by index in the loop and read by event name at the end. An event whose clip is null
    // still gets its effect object, so every reference handed to CarEventSounds is set.
    std::array<game::SoundEffect*, EventCount> effects{};
    for (int i = 0; i < EventCount; ++i) {
        const Sound& s = sounds[static_cast<size_t>(i)];
        platform::GameObject* go = world.CreateGameObject(kBuiltIn[i].objectName, car->transform());
        go->layer = game::GameLayers::Cars;
        auto* source = go->AddComponent<platform::AudioSource>([&](platform::AudioSource& a) {
            a.clip = s.clip;
            a.volume = s.volume;
            a.spatial = s.spatial;
            a.minDistance = minDistance;
            a.maxDistance = maxDistance;
            a.group = s.group;
        });
        effects[static_cast<size_t>(i)] = go->AddComponent<game::SoundEffect>([&](game::SoundEffect& e) {
            e.thisGameObject = go;
            e.thisTransform = go->transform();
            e.staysOnParent = true;
            e.audioSource = source;
            // Equal limits leave nothing to draw from, as for the lap and finish sounds with their
            // built-in 1.0 to 1.0.
            e.doRandomizePitch = s.minPitch != s.maxPitch;
            e.minPitch = s.minPitch;
            e.maxPitch = s.maxPitch;
        });
    }
    return car->AddComponent<game::CarEventSounds>([&](game::CarEventSounds& c) {
        // Looked up on the car, so the road detector has to be added to the car before this method
        // is called.
        c.frictionDetection = car->GetComponent<game::FrictionDetection>();
        c.hookThrowSound = effects[HookThrow];
        c.hookGripSound = effects[HookGrip];
        c.ropeReleaseSound = effects[RopeRelease];
        c.flipSound = effects[Flip];
        c.lapSound = effects[Lap];
        c.finishSound = effects[Finish];
    });
}

} // namespace scenes
