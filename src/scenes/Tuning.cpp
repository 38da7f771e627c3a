#include "scenes/Tuning.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/app/Paths.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace scenes {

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
        if (!parsed.is_object()) throw std::runtime_error("the top level is not an object");
        root = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        platform::Log::Error(file.string() + ": damaged (" + e.what() + "); built-in designer values are used");
        root = nlohmann::json::object();
        return false;
    }
}

void Tuning::LoadFromString(std::string_view json) {
    try {
        root = nlohmann::json::parse(json);
        if (!root.is_object()) root = nlohmann::json::object();
    } catch (const std::exception&) {
        root = nlohmann::json::object();
    }
}

const nlohmann::json* Tuning::Node(std::string_view path) const {
    const nlohmann::json* node = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return node;
}

float Tuning::Float(std::string_view path, float fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_number()) return fallback;
    double v = n->get<double>();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

int Tuning::Int(std::string_view path, int fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_number_integer()) return fallback;
    // Beyond int the value cannot be meant; the default is safer than a wrapped number.
    if (n->is_number_unsigned() ? n->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                : n->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      n->get<std::int64_t>() > std::numeric_limits<int>::max())
        return fallback;
    return n->get<int>();
}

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

platform::Vector2 Tuning::Vector(std::string_view path, platform::Vector2 fallback) const {
    const nlohmann::json* n = Node(path);
    if (!n || !n->is_array() || n->size() != 2 || !(*n)[0].is_number() || !(*n)[1].is_number()) return fallback;
    return {(*n)[0].get<float>(), (*n)[1].get<float>()};
}

Tuning& Tuning::Game() {
    static Tuning tuning = [] {
        Tuning t;
        t.Load(platform::Paths::AssetsDir() / "config" / "tuning.json");
        return t;
    }();
    return tuning;
}

} // namespace scenes
