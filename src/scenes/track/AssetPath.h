// Turns a path written in a data file into a file inside the assets folder, refusing anything that
// could reach outside it: absolute paths, "..", backslashes, and symlinks that lead elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scenes {

class AssetPath {
public:
    // The resolved file (symlinks followed) when relative names an existing regular file inside
    // assetsRoot; otherwise nothing, with the reason in *reason.
    static std::optional<std::filesystem::path>
    Resolve(std::string_view relative, const std::filesystem::path& assetsRoot, std::string* reason);

    // True when inner lies inside (or is) outer, compared component by component, so that
    // "/assets-old" is not taken to be inside "/assets". Both paths must be canonical.
    static bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer);

    // Width and height from a PNG's header, without decoding it. Nothing, with the reason, when the
    // file cannot be read or is no PNG.
    static std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file, std::string* reason);
};

} // namespace scenes
