/*
 * Checks a path in two stages: first its text alone, then the file it resolves to on disk, which
 * must lie under the canonical assets folder, exist and be a regular file. Each refusal goes
 * through SetReason and an empty optional, so the caller gets either a path or a reason. The PNG
 * helper stands apart from this and reads just the fixed header at the front of the file it is
 * given.
 */
#include "scenes/track/AssetPath.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace scenes {

namespace {
void SetReason(std::string* reason, std::string text) {
    if (reason != nullptr) *reason = std::move(text);
}
} // namespace

std::optional<std::filesystem::path>
AssetPath::Resolve(std::string_view relative, const std::filesystem::path& assetsRoot, std::string* reason) {
    namespace fs = std::filesystem;
    // Must come first: the checks below call relative.front(), which needs at least one character.
    if (relative.empty()) {
        SetReason(reason, "path is empty");
        return std::nullopt;
    }
    if (relative.find('\\') != std::string_view::npos) {
        SetReason(reason, "path \"" + std::string(relative) + "\" contains '\\'; use '/' between folders");
        return std::nullopt;
    }
    // System calls end a name at the first NUL, so the name opened could be shorter than the name
    // checked here.
    if (relative.find('\0') != std::string_view::npos) {
        SetReason(reason, "path contains a NUL character");
        return std::nullopt;
    }
    const fs::path rel{std::string(relative)};
    // A drive letter or a leading '/' both make a path reach outside the assets folder.
    if (rel.is_absolute() || rel.has_root_path() || relative.front() == '/' ||
        (relative.size() >= 2 && relative[1] == ':')) {
        SetReason(reason, "path \"" + std::string(relative) +
                              "\" is absolute; paths are relative to the assets folder");
        return std::nullopt;
    }
    // Whole components are compared, so "a/../b.png" is refused although it stays inside, while a
    // name such as "a..b.png" passes.
    for (const fs::path& part : rel) {
        if (part == "..") {
            SetReason(reason, "path \"" + std::string(relative) + "\" contains \"..\"");
            return std::nullopt;
        }
    }
    std::error_code ec;
    // The root is made canonical too, because IsInside compares components and a link in the
    // root's own path would make them differ.
    const fs::path root = fs::weakly_canonical(assetsRoot, ec);
    if (ec || !fs::is_directory(root, ec)) {
        SetReason(reason, "assets folder \"" + assetsRoot.string() + "\" not found");
        return std::nullopt;
    }
    // weakly_canonical accepts a missing tail without an error, so a missing file gets past this
    // step and is reported by the exists check below.
    const fs::path resolved = fs::weakly_canonical(root / rel, ec);
    if (ec) {
        SetReason(reason, "path \"" + std::string(relative) + "\" cannot be resolved: " + ec.message());
        return std::nullopt;
    }
    if (!IsInside(resolved, root)) {
        SetReason(reason, "path \"" + std::string(relative) + "\" leads outside the assets folder (to \"" +
                              resolved.string() + "\")");
        return std::nullopt;
    }
    if (!fs::exists(resolved, ec)) {
        SetReason(reason, "file \"" + std::string(relative) + "\" not found in the assets folder");
        return std::nullopt;
    }
    if (!fs::is_regular_file(resolved, ec)) {
        SetReason(reason, "\"" + std::string(relative) + "\" is not a file");
        return std::nullopt;
    }
    return resolved;
}

bool AssetPath::IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o) {
        // A trailing separator shows up as an empty last component; it adds nothing.
        if (o->empty() && std::next(o) == outer.end()) break;
        // Running out of inner first means it is a parent of outer, not inside it.
        if (i == inner.end() || *i != *o) return false;
        ++i;
    }
    return true;
}

std::optional<std::pair<int, int>> AssetPath::PngSize(const std::filesystem::path& file,
                                                      std::string* reason) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetReason(reason, "cannot be opened");
        return std::nullopt;
    }
    // 8 bytes of signature, 4 of chunk length, 4 for the chunk type "IHDR", then width at 16 and
    // height at 20.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
        !std::equal(signature.begin(), signature.end(), head.begin()) || head[12] != 'I' || head[13] != 'H' ||
        head[14] != 'D' || head[15] != 'R') {
        SetReason(reason, "is not a PNG image");
        return std::nullopt;
    }
    // PNG stores numbers high byte first: 00 00 02 00 gives 512. Each byte is widened before the
    // shift so that the top one cannot overflow an int.
    auto be32 = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    const uint32_t width = be32(16);
    const uint32_t height = be32(20);
    // The texture loader's pixel budget: an image it would refuse is refused here, naming the field.
    if (width == 0 || height == 0 || std::uint64_t{width} * height > platform::Texture::kMaxPixels) {
        SetReason(reason, "has an unusable size " + std::to_string(width) + "x" + std::to_string(height) +
                              " (at most " + std::to_string(platform::Texture::kMaxPixels) + " pixels)");
        return std::nullopt;
    }
    // Both sides are at least 1, so neither exceeds kMaxPixels; the casts rely on that budget
    // fitting an int.
    return std::pair<int, int>{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace scenes
