// Designer values from assets/config/tuning.json. Values are looked up by dotted path
// ("highScore.length"); a missing or ill-typed value gives the built-in default, and a damaged
// file is reported once and replaced by the defaults, so the game always starts.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace scenes {

class Tuning {
public:
    // Designer values fit in a few kilobytes; a larger file is not one.
    static constexpr std::size_t kMaxFileBytes = 1024u * 1024u;

    // Loads the file; on failure logs "file: reason" and keeps an empty set (all defaults).
    bool Load(const std::filesystem::path& file);
    void LoadFromString(std::string_view json);

    float Float(std::string_view path, float fallback) const;
    int Int(std::string_view path, int fallback) const;
    // A count that sizes memory (pools, tables): a value above max is reported, naming the file and
    // the path, and the fallback is used.
    int IntAtMost(std::string_view path, int fallback, int max) const;
    bool Bool(std::string_view path, bool fallback) const;
    std::string String(std::string_view path, std::string_view fallback) const;
    platform::Color ColorValue(std::string_view path, platform::Color fallback) const;
    platform::Vector2 Vector(std::string_view path, platform::Vector2 fallback) const;
    // The raw node at the path, or null.
    const nlohmann::json* Node(std::string_view path) const;

    // The tuning of the running game (loaded from the assets folder on first use).
    static Tuning& Game();

private:
    nlohmann::json root = nlohmann::json::object();
    std::string source; // the file read, for messages
};

} // namespace scenes
