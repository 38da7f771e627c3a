// Helpers shared by the track tests: where the repository's fixtures and assets are, a scratch
// folder per test, and a ground reader that looks up pixels the way the game's road reader does.
#pragma once

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scenes/track/TrackData.h"

namespace tracktest {

// This file is tests/scenes/track/TrackTestSupport.h; CMake compiles with absolute paths.
inline std::filesystem::path SourceDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}
inline std::filesystem::path FixtureAssets() {
    return SourceDir() / "tests" / "fixtures" / "assets";
}
inline std::filesystem::path FixtureTrack() {
    return SourceDir() / "tests" / "fixtures" / "tracks" / "square.json";
}
inline std::filesystem::path GameAssets() {
    return SourceDir() / "assets";
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh, empty folder named after the running test, removed again when the test ends.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two test runs at once (two build trees) out of each other's way.
        path =
            std::filesystem::temp_directory_path() / ("tr-track-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

struct Pixel {
    int r = 0, g = 0, b = 0;
    bool IsRoad() const { return b > g; }
};

// The ground pictures of a loaded track, read the way the road reader does: the sprite's pivot is
// the centre of its texture, pixel x = local x * ppu + width / 2 and pixel y (counted from the
// bottom row) = height / 2 + local y * ppu.
class GroundReader {
public:
    explicit GroundReader(const scenes::TrackData& track) : data(track) {
        for (const scenes::GroundSprite& g : track.ground) {
            if (!g.surface) {
                surfaces.push_back(nullptr); // never read: the ray passes through drawn-only artwork
                continue;
            }
            SDL_Surface* loaded = IMG_Load(g.image.file.string().c_str());
            SDL_Surface* rgba =
                loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
            surfaces.push_back(rgba);
        }
    }
    ~GroundReader() {
        for (SDL_Surface* s : surfaces)
            if (s) SDL_FreeSurface(s);
    }
    GroundReader(const GroundReader&) = delete;
    GroundReader& operator=(const GroundReader&) = delete;

    bool Loaded() const {
        for (std::size_t i = 0; i < surfaces.size(); ++i)
            if (!surfaces[i] && data.ground[i].surface) return false;
        return !surfaces.empty();
    }

    // The pixel under p, or nothing when no rectangle-packed ground sprite covers p.
    std::optional<Pixel> At(platform::Vector2 p) const {
        for (std::size_t i = 0; i < data.ground.size(); ++i) {
            const scenes::GroundSprite& g = data.ground[i];
            const scenes::TrackBox& box = g.box;
            // Tight sprites are off road; drawn-only artwork is not read at all.
            if (g.packing == scenes::SpritePacking::Tight || !g.surface || surfaces[i] == nullptr) continue;
            if (std::abs(p.x - box.center.x) > box.size.x * 0.5f ||
                std::abs(p.y - box.center.y) > box.size.y * 0.5f)
                continue;
            const platform::Vector2 local = p - g.position;
            const int x = static_cast<int>(local.x * g.pixelsPerUnit + g.image.width * 0.5f);
            const int yUp = static_cast<int>(g.image.height * 0.5f + g.pixelsPerUnit * local.y);
            const int row = g.image.height - 1 - yUp;
            if (x < 0 || x >= g.image.width || row < 0 || row >= g.image.height) continue;
            const auto* px =
                static_cast<const unsigned char*>(surfaces[i]->pixels) + row * surfaces[i]->pitch + x * 4;
            return Pixel{px[0], px[1], px[2]};
        }
        return std::nullopt;
    }

private:
    const scenes::TrackData& data;
    std::vector<SDL_Surface*> surfaces;
};

// The drawn-only artwork of a loaded track (the detail over the surface), read where a player
// sees it: the topmost drawn-only sprite whose rectangle holds p, its texel by the sprite's source
// rectangle (counted from the PNG's top-left) and its default centre pivot.
class DrawnArt {
public:
    explicit DrawnArt(const scenes::TrackData& track) : data(track) {
        for (const scenes::GroundSprite& g : track.ground) {
            if (g.surface || pages.count(g.image.file.string())) continue;
            SDL_Surface* loaded = IMG_Load(g.image.file.string().c_str());
            pages[g.image.file.string()] =
                loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
        }
    }
    ~DrawnArt() {
        for (auto& [file, s] : pages)
            if (s) SDL_FreeSurface(s);
    }
    DrawnArt(const DrawnArt&) = delete;
    DrawnArt& operator=(const DrawnArt&) = delete;

    bool Loaded() const {
        for (const auto& [file, s] : pages)
            if (!s) return false;
        return !pages.empty();
    }

    std::optional<Pixel> At(platform::Vector2 p) const {
        for (auto g = data.ground.rbegin(); g != data.ground.rend(); ++g) {
            if (g->surface) continue;
            const platform::Vector2 local = p - g->position;
            const int x = static_cast<int>(
                std::floor(g->sourceRect.x + g->sourceRect.width * 0.5f + local.x * g->pixelsPerUnit));
            const int y = static_cast<int>(
                std::floor(g->sourceRect.y + g->sourceRect.height * 0.5f - local.y * g->pixelsPerUnit));
            if (x < g->sourceRect.x || x >= g->sourceRect.x + g->sourceRect.width || y < g->sourceRect.y ||
                y >= g->sourceRect.y + g->sourceRect.height)
                continue;
            const SDL_Surface* page = pages.at(g->image.file.string());
            const auto* px = static_cast<const unsigned char*>(page->pixels) + y * page->pitch + x * 4;
            return Pixel{px[0], px[1], px[2]};
        }
        return std::nullopt;
    }

private:
    const scenes::TrackData& data;
    std::map<std::string, SDL_Surface*> pages;
};

} // namespace tracktest
