// Writes a mono buffer to disk with libsndfile: 16-bit WAV for short effects, Ogg Vorbis for the long
// loops where size matters.
#pragma once

#include <filesystem>
#include <vector>

namespace sfxgen {

class SoundWriter {
public:
    enum class Format { Wav16, OggVorbis };

    // Returns false and prints the reason when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
                      Format format);
};

} // namespace sfxgen
