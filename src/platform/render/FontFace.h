// FontFace: the faces a text is drawn in. The game pairs two families of one design: DejaVu Sans
// (regular and bold) for everything read at leisure - menus, captions, hints - and DejaVu Sans
// Condensed Bold Oblique, narrow and leaning forward, for what is read at a glance during a race:
// the rank, the lap, the clock, the signs and the page titles.
#pragma once

namespace platform {

enum class FontFace : unsigned char { Regular, Bold, Display };

// The face's file under the assets' fonts folder.
constexpr const char* FontFileName(FontFace face) {
    switch (face) {
    case FontFace::Bold: return "DejaVuSans-Bold.ttf";
    case FontFace::Display: return "DejaVuSansCondensed-BoldOblique.ttf";
    case FontFace::Regular: break;
    }
    return "DejaVuSans.ttf";
}

} // namespace platform
