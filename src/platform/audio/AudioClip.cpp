/*
 * Turns a sound file or raw float samples into a clip whose 16-bit PCM sits in an OpenAL buffer.
 * Load reads the whole file into memory, lets libsndfile decode it through the Mem callbacks, and
 * averages more than two channels into one; FromSamples checks its input instead. Both then go
 * through Make, which converts, uploads and registers the clip with the current audio system. That
 * registration ties the two lifetimes: the destructor unregisters the clip, while Detach cuts the
 * tie from the system's side.
 */
#include "platform/audio/AudioClip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Ten minutes of 48 kHz stereo: far beyond any sound of the game, and well inside the sizes that
// OpenAL and our int frame counts can hold.
constexpr sf_count_t kMaxSamples = sf_count_t{10} * 60 * 48000 * 2;

// Scales by 32767 on both sides, so -1 gives -32767 and 0.5 gives 16384 (16383.5 rounds away from
// zero). NaN is caught first because clamp would let it through to lround, whose result is then
// unspecified.
std::int16_t ToPcm16(float v) {
    if (!(v == v)) return 0; // NaN
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// libsndfile reads the file from memory, so the file is read once, within its size cap, and a FIFO
// or device is refused before the decoder sees it.
struct MemoryFile {
    const std::string* bytes = nullptr;
    // Read position in bytes, kept between 0 and the size by MemSeek and MemRead.
    sf_count_t at = 0;
};
sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : size;
    // Bounding the offset before adding it keeps the sum from overflowing. With 100 bytes and the
    // position at 40, a SEEK_CUR of -50 passes here but gives -10, which is refused below with the
    // position unchanged. Landing exactly on 100, the end, is allowed.
    if (offset > size || offset < -size) return -1;
    const sf_count_t to = base + offset;
    if (to < 0 || to > size) return -1;
    m->at = to;
    return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
    // A read near the end is cut short: 30 bytes asked at position 90 of 100 return 10, and the
    // next read returns 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m->at));
    if (n > 0) std::memcpy(out, m->bytes->data() + m->at, static_cast<size_t>(n));
    m->at += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}
} // namespace

AudioClip::AudioClip(PrivateTag, std::string name_, int frames_, int channels_, int frequency_)
    : name(std::move(name_)), frames(frames_), channels(channels_), frequency(frequency_) {}

AudioClip::~AudioClip() {
    // The system must drop its pointer to this clip before the clip's memory goes.
    if (system) system->UnregisterClip(this);
    if (buffer != 0) alDeleteBuffers(1, &buffer);
}

// Clearing both fields leaves the destructor nothing to do: it neither deletes the buffer twice
// nor calls a system that is gone.
void AudioClip::Detach() {
    if (buffer != 0) alDeleteBuffers(1, &buffer);
    buffer = 0;
    system = nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    const std::string shown = file.string();
    std::string error;
    const std::optional<std::string> bytes = DataFile::Read(file, kMaxFileBytes, error);
    if (!bytes) {
        Log::Error("Cannot load sound \"" + shown + "\": it " + error);
        return nullptr;
    }
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    // The decoder keeps a pointer to this struct, which points into bytes. Both are declared
    // before sf, so they are still there when sf is closed on any return.
    MemoryFile memory{&*bytes, 0};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!sf) {
        // There is no handle to ask after a failed open, so null fetches libsndfile's global
        // error.
        Log::Error("Cannot load sound \"" + shown + "\": " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate <= 0 || info.frames <= 0) {
        Log::Error("Cannot load sound \"" + shown + "\": it holds no samples");
        return nullptr;
    }
    if (info.channels > 8) {
        Log::Error("Cannot load sound \"" + shown + "\": " + std::to_string(info.channels) +
                   " channels are more than a game sound can have");
        return nullptr;
    }
    // Read in pieces rather than trusting the header's frame count: a damaged header must not make us
    // reserve memory for samples that are not there. Integer files come out as floats in [-1, 1]; float
    // files can be louder, which the conversion to 16 bits clips instead of wrapping.
    constexpr sf_count_t kChunkFrames = 16384;
    std::vector<float> samples;
    // Reserves at most 262144 frames whatever the header claims; a longer sound grows the vector
    // as it is decoded.
    samples.reserve(static_cast<size_t>(std::min(info.frames, kChunkFrames * 16) * info.channels));
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
    sf_count_t read = 0;
    for (;;) {
        sf_count_t got = sf_readf_float(sf.get(), chunk.data(), kChunkFrames);
        // Ends on the end of the data and on a decoding error alike, so a file damaged halfway
        // keeps the part before the damage.
        if (got <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
        read += got;
        // Counts samples of all source channels, before the mixdown: six channels reach the limit
        // after 9600000 frames, 200 seconds at 48 kHz.
        if (read * info.channels > kMaxSamples) {
            Log::Error("Cannot load sound \"" + shown + "\": it is too long");
            return nullptr;
        }
    }
    if (read == 0) {
        Log::Error("Cannot load sound \"" + shown + "\": no samples could be decoded (" +
                   sf_strerror(sf.get()) + ")");
        return nullptr;
    }

    int channels = info.channels;
    if (channels > 2) {
        std::vector<float> mono(static_cast<size_t>(read));
        for (sf_count_t f = 0; f < read; ++f) {
            // The average, not the sum, keeps the mix within the range of its inputs: 0.8, 0.4, 0
            // and 0 become 0.3.
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) sum += samples[static_cast<size_t>(f * channels + c)];
            mono[static_cast<size_t>(f)] = sum / static_cast<float>(channels);
        }
        samples = std::move(mono);
        channels = 1;
    }
    std::shared_ptr<AudioClip> clip = Make(file.filename().string(), samples, channels, info.samplerate);
    if (!clip) Log::Error("Cannot load sound \"" + shown + "\": the audio device refused its samples");
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int frequency) {
    // The channel range is tested first, so the modulo never divides by zero. Five samples in two
    // channels are refused, as the last frame would lack its right half.
    if (channels < 1 || channels > 2 || frequency <= 0 || interleaved.empty() ||
        interleaved.size() % static_cast<size_t>(channels) != 0 ||
        interleaved.size() > static_cast<size_t>(kMaxSamples)) {
        Log::Error("Cannot make sound \"" + name + "\": samples must be a whole number of 1- or 2-channel " +
                   "frames at a positive frequency");
        return nullptr;
    }
    // The name is moved into Make, so the error message needs its own copy.
    std::string shown = name;
    std::shared_ptr<AudioClip> clip = Make(std::move(name), interleaved, channels, frequency);
    if (!clip) Log::Error("Cannot make sound \"" + shown + "\": the audio device refused its samples");
    return clip;
}

// Returns null only when OpenAL reports an error; without an audio context the clip comes back
// valid but without a buffer. Callers have already ensured one or two channels and a size within
// kMaxSamples, so the frame count fits an int.
std::shared_ptr<AudioClip> AudioClip::Make(std::string name, std::span<const float> interleaved, int channels,
                                           int frequency) {
    const int frames = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
    auto clip = std::make_shared<AudioClip>(PrivateTag{}, std::move(name), frames, channels, frequency);

    AudioSystem* system = AudioSystem::Current();
    if (!system || !system->HasContext()) return clip;

    std::vector<std::int16_t> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), ToPcm16);

    // OpenAL holds an error until it is read; clearing an older one keeps it from being blamed on
    // this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), frequency);
    if (alGetError() != AL_NO_ERROR) {
        // The clip does not own the buffer yet, so its destructor would not free it.
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    clip->buffer = buffer;
    clip->system = system;
    system->RegisterClip(clip.get());
    return clip;
}

} // namespace platform
