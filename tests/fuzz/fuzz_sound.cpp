// Sounds (.wav, .ogg): decoded as the game does (without an audio device, so no buffer is made).
#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto file = fuzz::WriteScratch("sound.wav", fuzz::Text(data, size));
    (void)platform::AudioClip::Load(file);
    return 0;
}
