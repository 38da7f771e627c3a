// A decoded sound held in an OpenAL buffer, shared by the voices that play it. Files are decoded with
// libsndfile (WAV, OGG Vorbis, FLAC); one- and two-channel sounds stay as they are (only one-channel
// sounds can be placed in the world), more channels are mixed down to one. Samples are stored as 16-bit.
//
// A clip is uploaded to the audio system that is current when it is made. Made while no audio system
// exists it still knows its length and format but plays nothing. When its audio system goes away first,
// the clip loses its buffer and turns silent the same way.
//
// Owned through std::shared_ptr: voices keep the clips they hold alive.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace platform {

class AudioSystem;

class AudioClip {
    struct PrivateTag {};

public:
    // Decodes a sound file. On failure logs an error that names the file and returns null.
    // A sound file is read only when regular and at most this large (the longest sound of the game,
    // the menu music, is under 200 KB).
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // A clip from interleaved samples in [-1, 1] (values outside are clipped). channels 1 or 2,
    // frequency in Hz. Logs an error and returns null for empty or malformed input.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int frequency);

    AudioClip(PrivateTag, std::string name, int frames, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name (without folders) for loaded clips, the given name otherwise.
    const std::string& Name() const { return name; }
    // Duration in seconds at pitch 1.
    float Length() const { return static_cast<float>(frames) / static_cast<float>(frequency); }
    int Frames() const { return frames; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    // Whether the clip has audio data on a live audio device.
    bool HasBuffer() const { return buffer != 0; }

private:
    friend class AudioSystem;
    friend class AudioVoice;

    static std::shared_ptr<AudioClip> Make(std::string name, std::span<const float> interleaved, int channels,
                                           int frequency);
    // Called by the audio system when it closes before the clip is released.
    void Detach();

    std::string name;
    int frames = 0;
    int channels = 1;
    int frequency = 44100;
    unsigned int buffer = 0;
    AudioSystem* system = nullptr;
};

} // namespace platform
