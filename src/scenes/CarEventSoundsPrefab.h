// CarEventSoundsPrefab: the sounds of a car's race events (hook thrown, hook gripping, ropes let go,
// flip, new lap, finish) with their designer values from tuning.json, "car.sounds.<event>":
//
//   {"clip": "sounds/hook_throw.wav", "volume": 0.6, "minPitch": 0.95, "maxPitch": 1.05, "group": "Sound"}
//
// Each becomes a sound effect under the car, made once with the car and replayed for every event.
// The hook and flip sounds are heard where the car is (like its engine); the lap and finish sounds
// are the player's news and are heard the same wherever the car is. They play on the "Sound" group
// except the finish fanfare, which is music: the last finish ends the race, the mix moves to its
// paused snapshot at once, and there the Sound group is turned well down while Music is not.
//
// A value that is missing or damaged is reported, naming it, and replaced by the built-in one; a clip
// that cannot be read is reported and that event stays silent.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioGroup.h"

namespace platform {
class AudioClip;
class GameObject;
class World;
} // namespace platform

namespace game {
class CarEventSounds;
}

namespace scenes {

class Tuning;

class CarEventSoundsPrefab {
public:
    enum Event { HookThrow, HookGrip, RopeRelease, Flip, Lap, Finish, EventCount };

    struct Sound {
        std::shared_ptr<const platform::AudioClip> clip;
        float volume = 1.0f;   // 0 to 1
        float minPitch = 1.0f; // each play draws a pitch from minPitch to maxPitch
        float maxPitch = 1.0f;
        bool spatial = true; // heard from the car's position
        platform::AudioGroup group = platform::AudioGroup::Sound;
    };
    using Sounds = std::array<Sound, EventCount>;

    // The tuning key of an event under "car.sounds" ("hookThrow", "hookGrip", ...).
    static const char* Key(Event event);
    // Reads and loads every event's sound; clips resolve inside assetsRoot.
    static Sounds Load(const Tuning& tuning, const std::filesystem::path& assetsRoot);
    // Puts the sound effects under the car and the CarEventSounds that plays them on it, listening to
    // the car's road detector; its tracker and thrower are set by the caller (or found on the car).
    // The spatial ones are heard at full volume up to minDistance metres from the listener, as every
    // sound of the car is ("car.sounds.minDistance" and "maxDistance", read with the car's values).
    static game::CarEventSounds* Add(platform::World& world, platform::GameObject* car, const Sounds& sounds,
                                     float minDistance, float maxDistance);
};

} // namespace scenes
