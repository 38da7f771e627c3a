// The game's sounds, one recipe each: what file it becomes and how it is made.
#pragma once

#include <vector>

#include "SoundWriter.h"
#include "Synth.h"

namespace sfxgen {

struct Recipe {
    const char* file;
    SoundWriter::Format format;
    Buffer (*make)();
    // Loops are checked for a clean seam after generation.
    bool loop;
};

const std::vector<Recipe>& AllRecipes();

} // namespace sfxgen
