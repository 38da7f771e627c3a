// cargen: paints the cars' artwork into a folder (normally assets/sprites/cars).
// Usage: cargen OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "CarArt.h"

// Returns 0 when all pictures are written, 1 when one cannot be saved and 2 for a wrong argument
// count, so a build step can tell them apart.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: cargen OUTPUT_DIR\nWrites the car sides, their outlines, the explosion (its "
                     "flash ring, scorch mark, wreck, debris\n"
                     "and dust ring) and the smoke puff as PNG files.\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    using cargen::CarArt;
    // Both sides are kept in variables because each is used twice: saved itself and passed to
    // Outline.
    const cargen::Canvas wheelsDown = CarArt::WheelsDown();
    const cargen::Canvas roofDown = CarArt::RoofDown();
    // Filling this table paints everything, so no file is touched until all pictures exist. A new
    // picture needs only a row here; the loop and the final count follow the table's size.
    const struct {
        const char* file;
        cargen::Canvas picture;
    } pictures[] = {
        {"car_side_0.png", wheelsDown},
        {"car_side_0_outline.png", CarArt::Outline(wheelsDown)},
        {"car_side_1.png", roofDown},
        {"car_side_1_outline.png", CarArt::Outline(roofDown)},
        {"explosion.png", CarArt::ExplosionStrip()},
        {"smoke_puff.png", CarArt::SmokeStrip()},
        {"blast_ring.png", CarArt::BlastRingStrip()},
        {"scorch.png", CarArt::Scorch()},
        {"wreck.png", CarArt::Wreck()},
        {"debris.png", CarArt::DebrisStrip()},
        {"dust_ring.png", CarArt::DustRing()},
    };
    for (const auto& p : pictures) {
        // Stops at the first failure; files saved before it stay in the folder.
        if (!p.picture.SavePng(out / p.file)) {
            std::fprintf(stderr, "cargen: %s could not be written\n", (out / p.file).string().c_str());
            return 1;
        }
    }
    std::printf("cargen: wrote %zu pictures to %s\n", std::size(pictures), out.string().c_str());
    return 0;
}
