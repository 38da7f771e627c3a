/*
 * Turns a label's string into styled runs, bypassing the markup parser without richText.
 */
#include "platform/ui/Text.h"

namespace platform {

std::vector<TextMarkup::Run> Text::Runs() const {
    if (!richText) {
        if (text.empty()) return {};
        return {TextMarkup::Run{text, false}};
    }
    return TextMarkup::Parse(text);
}

} // namespace platform
