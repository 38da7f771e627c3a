/*
 * Passes requests to hooks the page script puts on Module; outside Emscripten the same functions
 * are empty, so callers need no platform checks.
 */
#include "platform/app/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <string>
#endif

namespace platform::Browser {

#ifdef __EMSCRIPTEN__

// The page script (src/platform/web/pre.js) defines Module.trPersistSaves, Module.trPublish and
// Module.trTestFlags.
void PersistSaves() {
    EM_ASM({
        if (Module.trPersistSaves) Module.trPersistSaves();
    });
}

void Publish(std::string_view name, std::string_view text) {
    // A string_view need not end in a zero byte, which UTF8ToString relies on to find the end.
    const std::string n(name), t(text);
    EM_ASM(
        {
            if (Module.trPublish) Module.trPublish(UTF8ToString($0), UTF8ToString($1));
        },
        n.c_str(), t.c_str());
}

bool TestFlag(std::string_view name) {
    const std::string n(name);
    // A page without the flag table reads as flag not set.
    return EM_ASM_INT({ return Module.trTestFlags && Module.trTestFlags[UTF8ToString($0)] ? 1 : 0; },
                      n.c_str()) != 0;
}

#else

bool TestFlag(std::string_view) {
    return false;
}
void PersistSaves() {}
void Publish(std::string_view, std::string_view) {}

#endif

} // namespace platform::Browser
