#include "SoundWriter.h"

#include <sndfile.h>

#include <cstdio>

namespace sfxgen {

bool SoundWriter::Write(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
                        Format format) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = rate;
    info.format =
        format == Format::Wav16 ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", file.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    if (format == Format::OggVorbis) {
        // 0.45 keeps the loops small and still clean to the ear.
        double quality = 0.45;
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    } else {
        // Clip rather than wrap should a sample overshoot.
        sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    // No date or software strings: the same recipe must give the same bytes.
    sf_count_t written = sf_writef_float(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sf);
    if (written != static_cast<sf_count_t>(samples.size())) {
        std::fprintf(stderr, "sfxgen: short write to %s\n", file.string().c_str());
        return false;
    }
    return true;
}

} // namespace sfxgen
