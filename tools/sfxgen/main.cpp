// sfxgen: synthesises the game's sounds into a folder (normally assets/sounds).
//   sfxgen <output folder> [file name ...]
// With names, only those sounds are made.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Recipes.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfxgen <output folder> [file name ...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const sfxgen::Recipe& recipe : sfxgen::AllRecipes()) {
        if (argc > 2) {
            bool wanted = false;
            // An argument has to equal recipe.file in full; there are no patterns or partial
            // matches.
            for (int i = 2; i < argc; ++i) wanted = wanted || recipe.file == std::string(argv[i]);
            if (!wanted) continue;
        }
        sfxgen::Buffer sound = recipe.make();
        // In a loop the last sample is followed by the first, so a large difference here means a
        // click at the seam. It is measured for the report and does not affect the exit code.
        const float seam = recipe.loop ? std::fabs(sound.front() - sound.back()) : 0.0f;
        if (!sfxgen::SoundWriter::Write(folder / recipe.file, sound, sfxgen::kRate, recipe.format)) {
            // A sound that cannot be written is counted and the rest are still made; the exit code
            // tells the caller at the end.
            ++failures;
            continue;
        }
        std::printf("%-28s %6.2f s  peak %.2f  rms %.3f%s\n", recipe.file,
                    sfxgen::Seconds(static_cast<int>(sound.size())), sfxgen::Peak(sound), sfxgen::Rms(sound),
                    recipe.loop ? ("  seam step " + std::to_string(seam)).c_str() : "");
    }
    return failures == 0 ? 0 : 1;
}
