/*
 * Scans the string once, gathering characters until a tag changes the nesting depth, then stores
 * them as a run. StripTags joins the text of those same runs, so both methods agree on what counts
 * as a tag.
 */
#include "platform/ui/TextMarkup.h"

namespace platform {

namespace {
constexpr std::string_view kOpen = "<u>";
constexpr std::string_view kClose = "</u>";
} // namespace

std::vector<TextMarkup::Run> TextMarkup::Parse(std::string_view text) {
    std::vector<Run> runs;
    std::string current;
    int depth = 0;
    // Has to run before depth changes, because it takes the style from depth. An empty underlined
    // span between two plain letters stores nothing, so both letters end up in one run.
    auto flush = [&] {
        if (current.empty()) return;
        const bool underline = depth > 0;
        if (!runs.empty() && runs.back().underline == underline)
            runs.back().text += current;
        else
            runs.push_back({current, underline});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, kOpen.size(), kOpen) == 0) {
            flush();
            ++depth;
            i += kOpen.size();
        } else if (depth > 0 && text.compare(i, kClose.size(), kClose) == 0) {
            flush();
            --depth;
            i += kClose.size();
        } else {
            current += text[i++];
        }
    }
    flush();
    return runs;
}

std::string TextMarkup::StripTags(std::string_view text) {
    std::string plain;
    for (const Run& r : Parse(text)) plain += r.text;
    return plain;
}

} // namespace platform
