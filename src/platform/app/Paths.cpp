/*
 * Finds the asset and data folders on first use, remembers them, and resolves relative names so
 * that the result stays under a given root. A folder set by the caller goes in the same slot as a
 * found one, so it takes the place of the search.
 */
#include "platform/app/Paths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "BuildInfo.h"
#include "platform/app/Browser.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
fs::path& AssetsOverride() {
    static fs::path p;
    return p;
}
fs::path& DataOverride() {
    static fs::path p;
    return p;
}

fs::path ExecutableDir() {
    std::error_code ec;
    // On failure the empty path makes FindAssets skip its walk up the folders.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path FindAssets() {
    if (const char* env = std::getenv("TR_ASSETS_DIR"); env && *env) return fs::path(env);
    // The page packs the assets at a fixed place.
    if constexpr (Browser::kInBrowser) return fs::path(Browser::kAssetsDir);
    fs::path dir = ExecutableDir();
    // Tries the program's folder and up to three parents: for /r/build/bin/game these are
    // /r/build/bin, /r/build and /r, then /. The count ends the walk, as the root's parent is the
    // root itself.
    for (int i = 0; i < 4 && !dir.empty(); ++i) {
        std::error_code ec;
        if (fs::is_regular_file(dir / "assets" / "config" / "tuning.json", ec)) return dir / "assets";
        dir = dir.parent_path();
    }
    return fs::path(TR_SOURCE_DIR) / "assets";
}

fs::path FindDataDir() {
    // The page mounts IndexedDB there before the game starts.
    if constexpr (Browser::kInBrowser) return fs::path(Browser::kSavesDir);
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tether-rally";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "tether-rally";
    return fs::path("tether-rally-data");
}
} // namespace

const fs::path& Paths::AssetsDir() {
    // Empty means not yet known, so setting an empty path brings the search back on the next call.
    if (AssetsOverride().empty()) AssetsOverride() = FindAssets();
    return AssetsOverride();
}

void Paths::SetAssetsDir(const fs::path& dir) {
    AssetsOverride() = dir;
}

const fs::path& Paths::DataDir() {
    if (DataOverride().empty()) DataOverride() = FindDataDir();
    return DataOverride();
}

void Paths::SetDataDir(const fs::path& dir) {
    DataOverride() = dir;
}

fs::path Paths::ResolveAsset(const fs::path& relative) {
    return ResolveInside(AssetsDir(), relative);
}

fs::path Paths::ResolveInside(const fs::path& root, const fs::path& relative) {
    // An empty result means refused, so callers must test for it before use.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    std::error_code ec;
    // Both paths have their links resolved before they are compared, so a link that leads out of
    // the root is refused. The weak form also accepts names that do not exist yet.
    fs::path base = fs::weakly_canonical(root, ec);
    if (ec) return {};
    fs::path full = fs::weakly_canonical(base / relative, ec);
    if (ec) return {};
    // Component-wise prefix test: /assets-evil is not inside /assets.
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) return {};
    return full;
}

} // namespace platform
