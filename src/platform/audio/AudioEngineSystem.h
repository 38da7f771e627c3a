// Runs the audio system inside the frame loop: mixer transitions and the loopback device's clock
// advance by real time (snapshots fade while the game is paused), and the listener follows the
// object that carries an AudioListenerTarget.
#pragma once

#include <memory>

#include "platform/app/Engine.h"
#include "platform/audio/AudioListenerTarget.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioEngineSystem : public EngineSystem {
public:
    explicit AudioEngineSystem(const AudioSystemDef& def = {});
    void EndOfFrame() override;
    void Shutdown() override;
    AudioSystem& Audio() { return *audio; }

private:
    std::unique_ptr<AudioSystem> audio;
    Ref<AudioListenerTarget> listenerTarget;
};

} // namespace platform
