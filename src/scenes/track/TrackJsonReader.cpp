/*
 * Turns JSON text into checked track values and keeps the first error found as one message.
 * ReadFile fetches the text, ParseDocument builds the document, and the typed readers then pick
 * values out of it, each given the JSON path of its value for use in messages. They share the
 * failed flag and the error text: once Fail has run, later typed reads return defaults and leave
 * the message alone. A default is therefore no proof of success, and callers have to look at the
 * failure state before using a result.
 */
#include "scenes/track/TrackJsonReader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "scenes/track/AssetPath.h"

namespace scenes {

namespace {

using Json = nlohmann::json;

// Follows a document event by event so that, when parsing fails, the JSON path of the value being
// read can be named. Only run on a document that has already failed to parse.
class PathTracker : public nlohmann::json_sax<Json> {
public:
    std::string path;
    std::size_t position = 0;
    std::string message;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // Value runs before the push, so the object is counted as an element of the array around it,
    // or as the value of the pending key, and not against its own new frame.
    bool start_object(std::size_t) override {
        Value();
        frames.push_back({false, 0, {}, false});
        return true;
    }
    // The key stays pending until its value begins, so an error between the two, such as a missing
    // colon, is still reported under this key.
    bool key(string_t& k) override {
        if (!frames.empty()) {
            frames.back().key = k;
            frames.back().valuePending = true;
        }
        return true;
    }
    bool end_object() override { return Pop(); }
    bool start_array(std::size_t) override {
        Value();
        frames.push_back({true, 0, {}, false});
        return true;
    }
    bool end_array() override { return Pop(); }
    // Joins the open frames, outermost first, into a path. For {"a": [1, x the object gives a, and
    // the array has begun one element, so the error is at index 1 and the path is a[1]. An
    // innermost object whose latest value has already begun adds no key, since the error comes
    // after that value.
    bool parse_error(std::size_t pos, const std::string&, const Json::exception& ex) override {
        position = pos;
        message = ex.what();
        path.clear();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            const bool last = i + 1 == frames.size();
            if (f.isArray) {
                // The innermost array names the element being read; outer ones the element entered.
                const std::size_t index = last ? f.count : f.count - 1;
                path = TrackJsonReader::Index(path, index);
            } else if (!f.key.empty() && (!last || f.valuePending)) {
                path = TrackJsonReader::Join(path, f.key);
            }
        }
        return false;
    }

private:
    struct Frame {
        bool isArray;
        std::size_t count; // elements begun so far (arrays)
        std::string key;   // latest key (objects)
        bool valuePending; // the latest key's value has not begun yet
    };
    std::vector<Frame> frames;

    // A value inside an object uses up the pending key; inside an array it raises the count, which
    // makes count - 1 the index of the element last begun.
    bool Value() {
        if (!frames.empty()) {
            if (frames.back().isArray) {
                ++frames.back().count;
            } else {
                frames.back().valuePending = false;
            }
        }
        return true;
    }
    bool Pop() {
        if (!frames.empty()) frames.pop_back();
        return true;
    }
};

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column 7: ";
// keep only the part that says what went wrong, since the position is reported separately.
std::string Reason(const std::string& what) {
    std::string text = what;
    if (auto bracket = text.find("] "); bracket != std::string::npos) text = text.substr(bracket + 2);
    if (auto column = text.find("column "); column != std::string::npos) {
        if (auto colon = text.find(": ", column); colon != std::string::npos) text = text.substr(colon + 2);
    }
    // The quoted input may hold any bytes (a binary file read as a track); keep the message printable.
    std::string printable;
    // Read as unsigned so that bytes of 0x80 and above are not negative, which would break the hex
    // lookup. A newline, 0x0a, comes out as \x0a.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            printable.push_back(static_cast<char>(c));
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            printable += "\\x";
            printable.push_back(hex[c >> 4]);
            printable.push_back(hex[c & 15]);
        }
    }
    return printable;
}

std::string Describe(const Json& v) {
    std::string kind;
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: kind = "a boolean"; break;
    case Json::value_t::string: kind = "a string"; break;
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
    default: kind = "a number"; break;
    }
    // The replace handler substitutes a character for invalid UTF-8, where the default handler
    // would throw.
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Text longer than 40 bytes is cut to 37 plus three dots, so 40 is the upper limit.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return kind + " (" + text + ")";
}

// Default stream formatting keeps six significant digits, so 1234567 reads 1.23457e+06 in a
// message.
std::string FormatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

TrackJsonReader::TrackJsonReader(std::string sourceName_, std::filesystem::path assetsRoot_)
    : sourceName(std::move(sourceName_)), assetsRoot(std::move(assetsRoot_)) {}

// Only the first failure is kept; without the early return a later call would overwrite the
// message that names the original cause. The result reads like t.json: boxes[1].size: missing
// required field, and an empty path leaves out the middle part.
void TrackJsonReader::Fail(std::string_view path, std::string_view reason) {
    if (failed) return;
    failed = true;
    error = sourceName + ": ";
    if (!path.empty()) error += std::string(path) + ": ";
    error += reason;
}

std::string TrackJsonReader::Join(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string out(path);
    out += '.';
    out += key;
    return out;
}

std::string TrackJsonReader::Index(std::string_view path, std::size_t i) {
    return std::string(path) + "[" + std::to_string(i) + "]";
}

// The filesystem calls report trouble through ec instead of throwing. An empty file passes here
// and is refused by ParseDocument.
std::optional<std::string> TrackJsonReader::ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Fail({}, "file not found");
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        Fail({}, "is not a file");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        Fail({}, "cannot be read: " + ec.message());
        return std::nullopt;
    }
    if (size > maxFileBytes) {
        Fail({}, "file is too large (" + std::to_string(size) + " bytes) to be a data file");
        return std::nullopt;
    }
    // Binary mode keeps the byte count equal to file_size; newline translation on Windows would
    // make the read come up short and be refused below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail({}, "cannot be opened for reading");
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        Fail({}, "cannot be read completely");
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> TrackJsonReader::ParseDocument(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        Fail({}, "file is empty");
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        // Parse again, following the path, to say where it went wrong.
    }
    PathTracker tracker;
    try {
        Json::sax_parse(text, &tracker);
    } catch (const Json::exception& ex) {
        tracker.message = ex.what();
    }
    std::size_t line = 1;
    std::size_t column = 1;
    // The parser also counts a read past the end, so the position can exceed the text and has to
    // be clamped. Columns count bytes, so a two-byte UTF-8 character advances the column by two.
    const std::size_t end = std::min(tracker.position, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    const std::string where = "line " + std::to_string(line) + ", column " + std::to_string(column);
    // Reason cuts off the bracketed prefix with the exception id, which is why the 406 test below
    // searches the raw message instead.
    std::string reason = Reason(tracker.message);
    // Running out of text, wherever it happens (inside a string too), means the file was cut short.
    const std::size_t lastChar = text.find_last_not_of(" \t\r\n");
    if (reason.find("unexpected end of input") != std::string::npos || tracker.position > lastChar) {
        Fail(tracker.path, "truncated file: the JSON ends early at " + where + " (" + reason + ")");
    } else if (tracker.message.find(".406]") != std::string::npos) {
        // A literal such as 1e999 is well-formed JSON but overflows a double, so it gets its own
        // wording.
        Fail(tracker.path, "number out of range at " + where + " (" + reason + ", which would be infinite)");
    } else {
        Fail(tracker.path, "malformed JSON at " + where + ": " + reason);
    }
    return std::nullopt;
}

// Refuses a non-object and any field not in allowed, so a misspelt optional field is reported
// instead of quietly taking its fallback. Absent fields are left to Member.
bool TrackJsonReader::Object(const Json& v, std::string_view path,
                             std::initializer_list<std::string_view> allowed) {
    if (failed) return false;
    if (!v.is_object()) {
        Fail(path, "must be an object, got " + Describe(v));
        return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) {
            Fail(Join(path, it.key()), "unknown field");
            return false;
        }
    }
    return true;
}

// The pointer refers into object and is valid only as long as that document lives. Null means an
// absent field, a value that is not an object or an earlier failure; of these, only the absence of
// a required field is recorded here. A field holding a JSON null is returned like any other value,
// and the typed readers then refuse it.
const nlohmann::json* TrackJsonReader::Member(const Json& object, std::string_view path, std::string_view key,
                                              bool required) {
    if (failed || !object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(Join(path, key), "missing required field");
        return nullptr;
    }
    return &*it;
}

// An absent optional array gives null without a failure, while a wrong type or count gives null
// with one, so a caller needs the failure state to tell them apart. Both count limits are
// inclusive.
const nlohmann::json* TrackJsonReader::Array(const Json& object, std::string_view path, std::string_view key,
                                             bool required, std::size_t minCount) {
    const Json* v = Member(object, path, key, required);
    if (v == nullptr) return nullptr;
    const std::string at = Join(path, key);
    if (!v->is_array()) {
        Fail(at, "must be an array, got " + Describe(*v));
        return nullptr;
    }
    if (v->size() < minCount) {
        Fail(at, "needs at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries") +
                     ", got " + std::to_string(v->size()));
        return nullptr;
    }
    if (v->size() > maxListEntries) {
        Fail(at, "holds " + std::to_string(v->size()) + " entries; at most " +
                     std::to_string(maxListEntries) + " are read");
        return nullptr;
    }
    return v;
}

float TrackJsonReader::Number(const Json& v, std::string_view path) {
    if (failed) return 0.0f;
    if (!v.is_number()) {
        Fail(path, "must be a number, got " + Describe(v));
        return 0.0f;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
        Fail(path, "must be a finite number");
        return 0.0f;
    }
    // Compared as a double, before narrowing, so float rounding cannot bring a value just past the
    // limit back inside.
    if (std::fabs(d) > maxMagnitude) {
        Fail(path, "out of range: " + FormatNumber(d) + " is beyond +-" + FormatNumber(maxMagnitude));
        return 0.0f;
    }
    return static_cast<float>(d);
}

float TrackJsonReader::Positive(const Json& v, std::string_view path) {
    const float f = Number(v, path);
    if (failed) return 0.0f;
    // The test runs on the narrowed float, so a tiny positive input such as 1e-50, which becomes
    // 0, is refused too.
    if (!(f > 0.0f)) {
        Fail(path, "must be greater than 0, got " + FormatNumber(f));
        return 0.0f;
    }
    return f;
}

int TrackJsonReader::Integer(const Json& v, std::string_view path, int min, int max) {
    if (failed) return 0;
    if (!v.is_number()) {
        Fail(path, "must be a whole number, got " + Describe(v));
        return 0;
    }
    // Going through double lets 3.0 pass as 3, while 2.5 differs from its floor and is refused.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) {
        Fail(path, "must be a whole number, got " + FormatNumber(d));
        return 0;
    }
    // Must come before the cast, because converting a double that does not fit in an int is
    // undefined behaviour.
    if (d < min || d > max) {
        Fail(path, "out of range: " + FormatNumber(d) + " is not within " + std::to_string(min) + ".." +
                       std::to_string(max));
        return 0;
    }
    return static_cast<int>(d);
}

bool TrackJsonReader::Boolean(const Json& v, std::string_view path) {
    if (failed) return false;
    if (!v.is_boolean()) {
        Fail(path, "must be true or false, got " + Describe(v));
        return false;
    }
    return v.get<bool>();
}

std::string TrackJsonReader::String(const Json& v, std::string_view path) {
    if (failed) return {};
    if (!v.is_string()) {
        Fail(path, "must be a string, got " + Describe(v));
        return {};
    }
    std::string s = v.get<std::string>();
    if (s.empty()) {
        Fail(path, "must not be empty");
        return {};
    }
    return s;
}

platform::Vector2 TrackJsonReader::Vector(const Json& v, std::string_view path) {
    if (failed) return {};
    if (!v.is_array() || v.size() != 2) {
        Fail(path, "must be a point [x, y], got " +
                       (v.is_array() ? "an array of " + std::to_string(v.size()) + " entries" : Describe(v)));
        return {};
    }
    // When x fails, the read of y returns 0 at once, and the pair is replaced by a default vector
    // so that no half-read point gets out.
    const float x = Number(v[0], Index(path, 0));
    const float y = Number(v[1], Index(path, 1));
    return failed ? platform::Vector2{} : platform::Vector2{x, y};
}

platform::Vector2 TrackJsonReader::Size(const Json& v, std::string_view path) {
    if (failed) return {};
    if (!v.is_array() || v.size() != 2) {
        Fail(path, "must be a size [width, height], got " +
                       (v.is_array() ? "an array of " + std::to_string(v.size()) + " entries" : Describe(v)));
        return {};
    }
    const float w = Positive(v[0], Index(path, 0));
    const float h = Positive(v[1], Index(path, 1));
    return failed ? platform::Vector2{} : platform::Vector2{w, h};
}

platform::Color TrackJsonReader::Colour(const Json& v, std::string_view path) {
    if (failed) return {};
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        Fail(path, "must be a colour [r, g, b] or [r, g, b, a] with components from 0 to 1");
        return {};
    }
    // Starts with alpha at 1: [0.2, 0.4, 0.6] fills three slots and leaves the colour opaque.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        c[i] = Number(v[i], Index(path, i));
        if (failed) return {};
        if (c[i] < 0.0f || c[i] > 1.0f) {
            Fail(Index(path, i), "colour component must be from 0 to 1, got " + FormatNumber(c[i]));
            return {};
        }
    }
    return {c[0], c[1], c[2], c[3]};
}

TrackPose TrackJsonReader::Pose(const Json& v, std::string_view path) {
    TrackPose pose;
    if (!Object(v, path, {"position", "angle"})) return pose;
    pose.position = VectorField(v, path, "position");
    pose.angle = NumberField(v, path, "angle", 0.0f);
    return pose;
}

// The box is returned even after a failure. If center is refused, Member gives null for size, so
// box.size keeps its initial value and angle takes its fallback of 0.
TrackBox TrackJsonReader::Box(const Json& v, std::string_view path) {
    TrackBox box;
    if (!Object(v, path, {"center", "size", "angle"})) return box;
    box.center = VectorField(v, path, "center");
    if (const Json* size = Member(v, path, "size", true)) box.size = Size(*size, Join(path, "size"));
    box.angle = NumberField(v, path, "angle", 0.0f);
    return box;
}

// The file, width and height are set only after both Resolve and PngSize succeed, so a refused
// image carries at most its path.
TrackImage TrackJsonReader::Image(const Json& v, std::string_view path) {
    TrackImage image;
    image.path = String(v, path);
    if (failed) return image;
    std::string reason;
    auto file = AssetPath::Resolve(image.path, assetsRoot, &reason);
    if (!file) {
        Fail(path, reason);
        return image;
    }
    auto size = AssetPath::PngSize(*file, &reason);
    if (!size) {
        Fail(path, "\"" + image.path + "\" " + reason);
        return image;
    }
    image.file = *file;
    image.width = size->first;
    image.height = size->second;
    return image;
}

// Giving a fallback is what makes the field optional: without one, absence is recorded as a
// failure and 0 is returned. A field that is present but wrong fails even when a fallback exists.
float TrackJsonReader::NumberField(const Json& object, std::string_view path, std::string_view key,
                                   std::optional<float> fallback) {
    const Json* v = Member(object, path, key, !fallback.has_value());
    if (v == nullptr) return fallback.value_or(0.0f);
    return Number(*v, Join(path, key));
}

// The fallback is handed back unchecked; only a value read from the document has to be above 0.
float TrackJsonReader::PositiveField(const Json& object, std::string_view path, std::string_view key,
                                     std::optional<float> fallback) {
    const Json* v = Member(object, path, key, !fallback.has_value());
    if (v == nullptr) return fallback.value_or(0.0f);
    return Positive(*v, Join(path, key));
}

// Follows the same rule as NumberField, with a default vector when there is neither a value nor a
// fallback.
platform::Vector2 TrackJsonReader::VectorField(const Json& object, std::string_view path,
                                               std::string_view key,
                                               std::optional<platform::Vector2> fallback) {
    const Json* v = Member(object, path, key, !fallback.has_value());
    if (v == nullptr) return fallback.value_or(platform::Vector2{});
    return Vector(*v, Join(path, key));
}

} // namespace scenes
