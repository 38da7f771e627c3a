// Application services: quit, the version string, text resources packed with the game, graphics
// quality levels, screen sleep, pointer confinement and the garbage-collection request.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Application {
public:
    // Asks the running engine to quit through its orderly path.
    static void Quit();

    static std::string Version();

    // Text resources live as <name>.txt in the resource folder shipped with the game (written at
    // build time). Returns nothing when the resource is absent or unreadable.
    static std::optional<std::string> GetTextResource(std::string_view name);
    static void SetResourceDir(const std::filesystem::path& dir);
    static const std::filesystem::path& ResourceDir();

    // Quality levels 0..6, 6 the highest. What each level changes is listed in
    // docs/ARCHITECTURE.md; the renderer reads the level each frame.
    static constexpr int kQualityLevelCount = 7;
    static const std::array<std::string_view, kQualityLevelCount>& QualityNames();
    static int GetQualityLevel();
    // Clamped into 0..6.
    static void SetQualityLevel(int level);

    // Screen sleep and pointer confinement are requests; the window applies them when it exists
    // (and releases the confinement while it is unfocused).
    static void SetScreenNeverSleeps(bool never);
    static bool ScreenNeverSleeps();
    static void SetPointerConfined(bool confined);
    static bool PointerConfined();

    // Memory of destroyed objects is given back at the end of every frame; there is no collector,
    // so this request does nothing but count itself (the count lets tests see the request).
    static void CollectGarbage();
    static int GarbageCollectionCount();

    // Tests start from defaults.
    static void ResetForTests();
};

} // namespace platform
