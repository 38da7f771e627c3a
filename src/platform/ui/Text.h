// Text: a UI label with colour, font size and alignment. Markup: "<u>...</u>" underlines a span.
// The canvas lays it out and the renderer draws it; this component only holds what is shown.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace platform {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 32.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    void SetText(const std::string& value) { text = value; }
    const std::string& GetText() const { return text; }
};

} // namespace platform
