// Images (.png sprites, covers, ground tiles): read from a file as the game does.
#include "FuzzSupport.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto file = fuzz::WriteScratch("image.png", fuzz::Text(data, size));
    if (auto texture = platform::Texture::Load(file)) {
        if (texture->Width() <= 0 || texture->Height() <= 0) __builtin_trap();
    }
    return 0;
}
