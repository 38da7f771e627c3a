// Text: a UI label with colour, font size, alignment and face (see FontFace). With richText the string may
// carry "<u>...</u>" underline markup (see TextMarkup); Runs() gives the renderer the styled
// pieces. This component only holds what is shown; the renderer lays it out in the rectangle.
// Labels do not take pointers unless raycastTarget is set, so a label never hides the control
// under it.
#pragma once

#include <string>
#include <vector>

#include "platform/render/FontFace.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextMarkup.h"

namespace platform {

using TextAlignment = Alignment;

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    FontFace face = FontFace::Regular;
    bool richText = true;

    void SetText(const std::string& value) { text = value; }
    const std::string& GetText() const { return text; }
    void SetFontSize(float size) { fontSize = size; }

    // The string as styled runs; without richText one plain run holding the whole string.
    std::vector<TextMarkup::Run> Runs() const;
};

} // namespace platform
