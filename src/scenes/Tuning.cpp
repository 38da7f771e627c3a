/*
 * Holds a JSON tree of designer values and answers lookups by dotted path. Every lookup goes
 * through Node, and the callers differ in how they treat a bad value: the getters with a fallback
 * argument return that fallback, while the Read overloads leave the caller's variable as it was
 * and log what was wrong. Both loaders leave an object at the root even when they fail, so later
 * lookups simply find nothing and the built-in values stand. Game gives the shared instance.
 */
#include "scenes/Tuning.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/app/Paths.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace scenes {

// The source name is stored before reading, so later reports name this file even if loading fails.
// The tree is replaced only after the parsed text proves to be an object. On failure it becomes an
// empty object, which also drops values from an earlier load.
bool Tuning::Load(const std::filesystem::path& file) {
    source = file.string();
    std::string error;
    const std::optional<std::string> text = platform::DataFile::Read(file, kMaxFileBytes, error);
    if (!text) {
        platform::Log::Error(file.string() + ": " + error + "; built-in designer values are used");
        root = nlohmann::json::object();
        return false;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(*text);
        // Caught just below, so a wrong top level takes the same path as a syntax error.
        if (!parsed.is_object()) throw std::runtime_error("the top level is not an object");
        root = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        platform::Log::Error(file.string() + ": damaged (" + e.what() +
                             "); built-in designer values are used");
        root = nlohmann::json::object();
        return false;
    }
}

// Unlike Load, this fails without a message and leaves the source name alone; with no file loaded
// before, reports start with "tuning".
void Tuning::LoadFromString(std::string_view json) {
    try {
        root = nlohmann::json::parse(json);
        if (!root.is_object()) root = nlohmann::json::object();
    } catch (const std::exception&) {
        root = nlohmann::json::object();
    }
}

// Walks one key per dot: "ambience.desert.volume" takes three steps. A missing key, or a value on
// the way that is not an object, gives null. An empty path looks for an empty key and does not
// return the root. The pointer refers into the tree, so it must not be kept across another load.
const nlohmann::json* Tuning::Node(std::string_view path) const {
    const nlohmann::json* node = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string_view part =
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return node;
}

// Whole numbers are accepted too: 3 gives 3.0f. A value of the wrong type gives the fallback
// without a report.
float Tuning::Float(std::string_view path, float fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_number()) return fallback;
    double v = n->get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

// A value written as 2.0 is stored as a float and gives the fallback. The JSON library keeps
// signed and unsigned integers apart, hence the two range checks; 3000000000 gives the fallback.
int Tuning::Int(std::string_view path, int fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_number_integer()) return fallback;
    // Beyond int the value cannot be meant; the default is safer than a wrapped number.
    if (n->is_number_unsigned()
            ? n->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : n->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                  n->get<std::int64_t>() > std::numeric_limits<int>::max())
        return fallback;
    return n->get<int>();
}

// Limits only the top: with a max of 10, 11 is reported and replaced by the fallback, while -5 is
// returned. The fallback itself is not checked against max.
int Tuning::IntAtMost(std::string_view path, int fallback, int max) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_number_integer()) return fallback;
    const bool tooLarge = n->is_number_unsigned() ? n->get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                                  : n->get<std::int64_t>() > max;
    if (!tooLarge) return Int(path, fallback);
    platform::Log::Error((source.empty() ? std::string("tuning") : source) + ": " + std::string(path) + ": " +
                         n->dump() + " is more than " + std::to_string(max) + "; the built-in " +
                         std::to_string(fallback) + " is used");
    return fallback;
}

bool Tuning::Bool(std::string_view path, bool fallback) const {
    const nlohmann::json* n = Node(path);
    return n && n->is_boolean() ? n->get<bool>() : fallback;
}

std::string Tuning::String(std::string_view path, std::string_view fallback) const {
    const nlohmann::json* n = Node(path);
    return n && n->is_string() ? n->get<std::string>() : std::string(fallback);
}

// Three numbers leave alpha at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1). Components are not held
// to 0 to 1 here, as they are in the colour overload of Read.
platform::Color Tuning::ColorValue(std::string_view path, platform::Color fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_array() || (n->size() != 3 && n->size() != 4)) return fallback;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n->size(); ++i) {
        if (!(*n)[i].is_number()) return fallback;
        c[i] = (*n)[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

// Both components must be numbers; one bad component discards the pair.
platform::Vector2 Tuning::Vector(std::string_view path, platform::Vector2 fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_array() || n->size() != 2 || !(*n)[0].is_number() || !(*n)[1].is_number())
        return fallback;
    return {(*n)[0].get<float>(), (*n)[1].get<float>()};
}

namespace {

// Stream formatting drops trailing zeros, so a message says 0.5 where std::to_string would give
// 0.500000.
std::string Shown(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The value as the file has it, cut short: a message names it, it does not reprint the file.
std::string Excerpt(const nlohmann::json& n) {
    std::string text = n.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// With limits 0 and 10 this gives "must be a number above 0 and at most 10" when the minimum is
// excluded, and "must be a number from 0 to 10" when it is included.
std::string Wanted(const char* what, Bounds b) {
    return std::string("must be ") + what + (b.above ? " above " : " from ") + Shown(b.min) +
           (b.above ? " and at most " : " to ") + Shown(b.max);
}

} // namespace

void Tuning::Report(std::string_view path, const std::string& problem) const {
    platform::Log::Error((source.empty() ? std::string("tuning") : source) + ": " + std::string(path) + ": " +
                         problem);
}

// The variable is both the default and the result, so callers set the built-in value first. An
// absent key returns false quietly; a present but unusable one returns false with a report naming
// the value that stays. Bounds are tested on the double, before it is narrowed to float.
bool Tuning::Read(std::string_view path, float& value, Bounds bounds) const {
    const nlohmann::json* n = Node(path);
    if (!n) return false;
    if (n->is_number() && std::isfinite(n->get<double>()) && bounds.Holds(n->get<double>())) {
        value = static_cast<float>(n->get<double>());
        return true;
    }
    Report(path, Excerpt(*n) + " " + Wanted("a number", bounds) + "; " + Shown(value) + " is used");
    return false;
}

bool Tuning::Read(std::string_view path, int& value, Bounds bounds) const {
    const nlohmann::json* n = Node(path);
    if (!n) return false;
    // Whole numbers only; one beyond 64 bits reads as unsigned or as a float and is refused.
    bool ok = n->is_number_integer();
    if (ok) {
        // A double holds every int exactly. Larger 64-bit values may be rounded, but they stay far
        // outside the int range and are refused. The range test has to come before the cast, which
        // is undefined for a value that does not fit.
        const double v = n->is_number_unsigned() ? static_cast<double>(n->get<std::uint64_t>())
                                                 : static_cast<double>(n->get<std::int64_t>());
        ok = bounds.Holds(v) && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        if (ok) value = static_cast<int>(v);
    }
    if (ok) return true;
    Report(path,
           Excerpt(*n) + " " + Wanted("a whole number", bounds) + "; " + std::to_string(value) + " is used");
    return false;
}

// Only JSON true and false count; 0, 1 and "true" are reported.
bool Tuning::Read(std::string_view path, bool& value) const {
    const nlohmann::json* n = Node(path);
    if (!n) return false;
    if (n->is_boolean()) {
        value = n->get<bool>();
        return true;
    }
    Report(path, Excerpt(*n) + " must be true or false; " + (value ? "true" : "false") + " is used");
    return false;
}

// The bounds apply to each component separately, and the variable is written only when both pass,
// so it never mixes a file value with a default.
bool Tuning::Read(std::string_view path, platform::Vector2& value, Bounds bounds) const {
    const nlohmann::json* n = Node(path);
    if (!n) return false;
    auto good = [&](const nlohmann::json& c) {
        return c.is_number() && std::isfinite(c.get<double>()) && bounds.Holds(c.get<double>());
    };
    if (n->is_array() && n->size() == 2 && good((*n)[0]) && good((*n)[1])) {
        value = {(*n)[0].get<float>(), (*n)[1].get<float>()};
        return true;
    }
    Report(path, Excerpt(*n) + " " + Wanted("two numbers [x, y] each", bounds) + "; [" + Shown(value.x) +
                     ", " + Shown(value.y) + "] is used");
    return false;
}

bool Tuning::Read(std::string_view path, platform::Color& value) const {
    const nlohmann::json* n = Node(path);
    if (!n) return false;
    bool ok = n->is_array() && (n->size() == 3 || n->size() == 4);
    // Components are gathered here first, so a bad third one leaves the caller's colour whole.
    // Alpha stays 1 when the file gives three numbers.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; ok && i < n->size(); ++i) {
        const nlohmann::json& e = (*n)[i];
        ok = e.is_number() && e.get<double>() >= 0.0 && e.get<double>() <= 1.0;
        if (ok) c[i] = e.get<float>();
    }
    if (ok) {
        value = {c[0], c[1], c[2], c[3]};
        return true;
    }
    Report(path, Excerpt(*n) +
                     " must be a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1; the built-in "
                     "colour is used");
    return false;
}

// An empty text is refused like a wrong type, so a default cannot be blanked from the file.
bool Tuning::Read(std::string_view path, std::string& value) const {
    const nlohmann::json* n = Node(path);
    if (!n) return false;
    if (n->is_string() && !n->get<std::string>().empty()) {
        value = n->get<std::string>();
        return true;
    }
    Report(path, Excerpt(*n) + " must be a text that is not empty; \"" + value + "\" is used");
    return false;
}

// The file is read on the first call and not again by later ones. The reference is mutable and
// shared: loading into it changes the values for every caller and invalidates pointers obtained
// from Node.
Tuning& Tuning::Game() {
    static Tuning tuning = [] {
        Tuning t;
        t.Load(platform::Paths::AssetsDir() / "config" / "tuning.json");
        return t;
    }();
    return tuning;
}

} // namespace scenes
