// Where things are: the assets folder shipped with the game and the user's data folder (saves,
// log). --data-dir overrides the data folder.
#pragma once

#include <filesystem>

namespace platform {

class Paths {
public:
    // $TR_ASSETS_DIR, else an "assets" folder next to the executable or up to three levels above
    // it, else the source tree's assets folder.
    static const std::filesystem::path& AssetsDir();
    static void SetAssetsDir(const std::filesystem::path& dir);

    // $XDG_DATA_HOME/tether-rally, else ~/.local/share/tether-rally, else ./tether-rally-data.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(const std::filesystem::path& dir);

    // Resolves a relative asset path inside the assets folder; refuses (returns empty) absolute
    // paths and paths that leave the folder, symbolic links included.
    static std::filesystem::path ResolveAsset(const std::filesystem::path& relative);
    static std::filesystem::path ResolveInside(const std::filesystem::path& root,
                                               const std::filesystem::path& relative);
};

} // namespace platform
