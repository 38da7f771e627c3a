// A slider with its label, as the menus use it: the options page, the track and lap choosers.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerSlider : public platform::Component {
public:
    platform::Ref<platform::Slider> slider; // designer
    platform::Ref<platform::Text> text;     // designer

    platform::Slider* GetSlider() const { return slider.Get(); }
    platform::Text* GetText() const { return text.Get(); }
    void SetText(const std::string& value) {
        if (platform::Text* t = text.Get()) t->SetText(value);
    }
};

} // namespace game
