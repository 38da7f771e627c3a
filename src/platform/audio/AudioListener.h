// The one ear of the game, owned by the audio system. Positions use the scene's axes (x right, y up,
// z into the screen); a top-view camera puts the listener above the track, at a negative z.
#pragma once

#include "platform/core/Vector3.h"

namespace platform {

class AudioListener {
public:
    AudioListener(const AudioListener&) = delete;
    AudioListener& operator=(const AudioListener&) = delete;

    void SetPosition(Vector3 position);
    Vector3 Position() const { return position; }
    // Master volume of everything heard, clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const { return volume; }

private:
    friend class AudioSystem;
    AudioListener() = default;
    // Sends the stored values to the context once it exists.
    void Apply();

    Vector3 position;
    float volume = 1.0f;
    bool live = false;
};

} // namespace platform
