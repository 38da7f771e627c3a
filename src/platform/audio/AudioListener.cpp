#include "platform/audio/AudioListener.h"

#include <AL/al.h>

#include <algorithm>

namespace platform {

// OpenAL is right-handed and its listener looks along -z with y up, which puts +x on the right; our
// z points into the screen, so z changes sign on the way in. Voices use the same mapping.
void AudioListener::SetPosition(Vector3 p) {
    position = p;
    if (live) alListener3f(AL_POSITION, p.x, p.y, -p.z);
}

void AudioListener::SetVolume(float v) {
    volume = (v == v) ? std::clamp(v, 0.0f, 1.0f) : volume;
    if (live) alListenerf(AL_GAIN, volume);
}

void AudioListener::Apply() {
    live = true;
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    SetPosition(position);
    SetVolume(volume);
}

} // namespace platform
