// Designer values from assets/config/tuning.json. Values are looked up by dotted path
// ("highScore.length"); a missing or ill-typed value gives the built-in default, and a damaged
// file is reported once and replaced by the defaults, so the game always starts.
//
// Read is the checked way in: it fills a field of a settings struct (whose initialiser is the one
// default in code) from the file. A missing key leaves the field as it is; a value of the wrong type
// or outside its bounds is reported with the file, the key and the value, and leaves it too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace scenes {

// The values a number may take: from min to max, min itself excluded when above is set.
struct Bounds {
    double min;
    double max;
    bool above = false;

    static constexpr Bounds Between(double low, double high) { return {low, high, false}; }
    // Strictly above low (a size, a time that divides), at most high.
    static constexpr Bounds Above(double low, double high) { return {low, high, true}; }
    bool Holds(double v) const { return (above ? v > min : v >= min) && v <= max; }
};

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
    // The checked readers (see the top of this file). True when the value was taken from the file.
    bool Read(std::string_view path, float& value, Bounds bounds) const;
    bool Read(std::string_view path, int& value, Bounds bounds) const;
    bool Read(std::string_view path, bool& value) const;
    // Both components within the bounds.
    bool Read(std::string_view path, platform::Vector2& value, Bounds bounds) const;
    // Three or four components from 0 to 1.
    bool Read(std::string_view path, platform::Color& value) const;
    // A text that is not empty.
    bool Read(std::string_view path, std::string& value) const;

    // "file: path: problem"; for the readers of nested data (lists of sides, sounds) that check
    // more than one value at a time.
    void Report(std::string_view path, const std::string& problem) const;

    // The raw node at the path, or null.
    const nlohmann::json* Node(std::string_view path) const;

    // The tuning of the running game (loaded from the assets folder on first use).
    static Tuning& Game();

private:
    nlohmann::json root = nlohmann::json::object();
    std::string source; // the file read, for messages
};

} // namespace scenes
