// TextMarkup: splits a label's string into runs for the renderer. The only markup is underline:
// "<u>" starts an underlined span and "</u>" ends it; spans may nest. A "<u>" left open underlines
// to the end; a "</u>" with nothing open is ordinary text. Any other angle-bracket text is shown
// as written. Adjacent runs with the same style are merged and empty runs are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextMarkup {
public:
    struct Run {
        std::string text;
        bool underline = false;
        bool operator==(const Run&) const = default;
    };

    static std::vector<Run> Parse(std::string_view text);
    // The shown characters without the markup.
    static std::string StripTags(std::string_view text);
};

} // namespace platform
