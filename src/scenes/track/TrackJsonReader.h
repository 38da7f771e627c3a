// Typed, validated reading of a JSON data file of the track side (track files, the track list).
// Every refusal names the file, the field as a JSON path (checkpoints[2].exit.size) and the reason.
// The first refusal is kept and later reads return defaults, so a loader reads straight through and
// checks Failed() once at the end. Nothing here throws.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "scenes/track/TrackData.h"

namespace scenes {

class TrackJsonReader {
public:
    using Json = nlohmann::json;

    // Coordinates, sizes and angles beyond this are refused as out of range: no track is that large,
    // and the physics engine loses precision long before.
    static constexpr float maxMagnitude = 1.0e6f;
    // Data files are small; anything larger is not one.
    static constexpr std::size_t maxFileBytes = 16u * 1024u * 1024u;
    // Entries of any one list (walls, a wall's points, decor, ground tiles, ...): each becomes objects,
    // colliders or sprites of the race. The longest shipped list is a wall of about 200 points.
    static constexpr std::size_t maxListEntries = 4096;

    TrackJsonReader(std::string sourceName, std::filesystem::path assetsRoot);

    // Reads a whole file (size-capped); nothing on failure.
    std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // Parses a document; on failure the error says where (line, column, JSON path) and why.
    std::optional<Json> ParseDocument(std::string_view text);

    bool Failed() const { return failed; }
    const std::string& Error() const { return error; }
    // Records a refusal of the field at path (empty path: the file as a whole). Only the first counts.
    void Fail(std::string_view path, std::string_view reason);

    static std::string Join(std::string_view path, std::string_view key);
    static std::string Index(std::string_view path, std::size_t i);

    // True when v is an object whose keys are all in allowed; an unknown key is refused, so a typo
    // in an optional field does not silently drop the value.
    bool Object(const Json& v, std::string_view path, std::initializer_list<std::string_view> allowed);
    // The member key of object (path is the object's); nullptr when absent, refused when required.
    const Json* Member(const Json& object, std::string_view path, std::string_view key, bool required);
    // The member key as an array of at least minCount and at most maxListEntries entries; nullptr
    // when absent (refused when required) or wrong.
    const Json* Array(const Json& object, std::string_view path, std::string_view key, bool required,
                      std::size_t minCount);

    float Number(const Json& v, std::string_view path);   // finite, within maxMagnitude
    float Positive(const Json& v, std::string_view path); // as Number, and greater than 0
    int Integer(const Json& v, std::string_view path, int min, int max);
    bool Boolean(const Json& v, std::string_view path);
    std::string String(const Json& v, std::string_view path);       // non-empty
    platform::Vector2 Vector(const Json& v, std::string_view path); // [x, y]
    platform::Vector2 Size(const Json& v, std::string_view path);   // [w, h], both greater than 0
    platform::Color Colour(const Json& v, std::string_view path);   // [r, g, b] or [r, g, b, a], 0..1
    TrackPose Pose(const Json& v, std::string_view path);           // {position, angle}
    TrackBox Box(const Json& v, std::string_view path);             // {center, size, angle}
    // An image path inside the assets folder that exists and is a PNG.
    TrackImage Image(const Json& v, std::string_view path);

    // Member shorthands: read object[key] at Join(path, key); a missing required member is refused,
    // a missing optional one gives fallback.
    float NumberField(const Json& object, std::string_view path, std::string_view key,
                      std::optional<float> fallback = std::nullopt);
    float PositiveField(const Json& object, std::string_view path, std::string_view key,
                        std::optional<float> fallback = std::nullopt);
    platform::Vector2 VectorField(const Json& object, std::string_view path, std::string_view key,
                                  std::optional<platform::Vector2> fallback = std::nullopt);

private:
    std::string sourceName;
    std::filesystem::path assetsRoot;
    bool failed = false;
    std::string error;
};

} // namespace scenes
