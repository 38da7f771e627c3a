// Browser: what the game asks of the web page when it runs in a browser (the WebAssembly build).
// On the desktop every call does nothing. The page side lives in src/platform/web (the page, and
// the script that mounts the saves folder on IndexedDB before the game starts).
//
// The browser build has no threads (a page's WebAssembly without shared memory runs on the page's
// own thread), so the few places that would start one do that work on the calling thread instead.
#pragma once

#include <string_view>

namespace platform::Browser {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

// Whether std::thread and std::async may be used.
inline constexpr bool kHasThreads = !kInBrowser;

// The saves folder the page keeps in IndexedDB, and the packed assets.
inline constexpr std::string_view kSavesDir = "/saves";
inline constexpr std::string_view kAssetsDir = "/assets";

// Copies the saves folder's changes to IndexedDB. Asynchronous: the copy finishes after the call
// returns; a copy asked for while one runs follows it. The page also copies when it is hidden.
void PersistSaves();

// Hands a text to the page under a name (window.tetherRally.published[name]); tests read it.
void Publish(std::string_view name, std::string_view text);

// Whether the page's address carries the test flag ?test-NAME (never on the desktop). Test flags
// are the page's, not the game's command line.
bool TestFlag(std::string_view name);

} // namespace platform::Browser
