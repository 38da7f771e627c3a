/*
 * Builds the table of input bindings by laying a JSON file over a built-in set. Loading resolves
 * and reads the file, then hands its text to Parse, which starts from Defaults and merges the axis
 * and button lists entry by entry. The small field readers check type and range and throw
 * EntryError, which costs just that entry; other exceptions reach Parse, which then returns the
 * untouched defaults. Problems are logged, so callers get a usable configuration whatever the file
 * holds.
 */
#include "platform/input/InputConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <SDL_keyboard.h>
#include <nlohmann/json.hpp>

#include "platform/app/Paths.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/VersionedJson.h"

namespace platform {

namespace {

using json = nlohmann::json;

// A problem with one field; the message names the field and the reason.
struct EntryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes one key per direction. Dead zone, sensitivity, gravity and snap keep the defaults of the
// struct unless the caller changes them afterwards.
InputConfig::Axis MakeAxis(std::string name, SDL_Scancode negative, SDL_Scancode positive, int pad,
                           SDL_GameControllerAxis padAxis, bool invert,
                           std::vector<SDL_GameControllerButton> negativePad,
                           std::vector<SDL_GameControllerButton> positivePad) {
    InputConfig::Axis a;
    a.name = std::move(name);
    a.negativeKeys = {negative};
    a.positiveKeys = {positive};
    a.pad = pad;
    a.padAxis = padAxis;
    a.invert = invert;
    a.negativePadButtons = std::move(negativePad);
    a.positivePadButtons = std::move(positivePad);
    return a;
}

// Leaves pad at its default of -1, so the built-in buttons answer to any pad.
InputConfig::Button MakeButton(std::string name, std::vector<SDL_Scancode> keys,
                               std::vector<SDL_GameControllerButton> padButtons) {
    InputConfig::Button b;
    b.name = std::move(name);
    b.keys = std::move(keys);
    b.padButtons = std::move(padButtons);
    return b;
}

// Treats an explicit null like an absent field, so both fall back to the default. The pointer
// leads into entry and must not outlive it.
const json* Field(const json& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() || it->is_null() ? nullptr : &*it;
}

// An absent list is a valid empty one. A single bad name throws and so rejects the whole entry,
// which avoids a binding that works with half of its keys.
std::vector<SDL_Scancode> Keys(const json& entry, const char* key) {
    std::vector<SDL_Scancode> out;
    const json* list = Field(entry, key);
    if (!list) return out;
    if (!list->is_array()) throw EntryError(std::string(key) + ": not a list of key names");
    if (list->size() > InputConfig::kMaxNamesPerList)
        throw EntryError(std::string(key) + ": more than " + std::to_string(InputConfig::kMaxNamesPerList) +
                         " keys");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& k = (*list)[i];
        // Names the element in the message, for example positiveKeys[1] for the second key.
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!k.is_string()) throw EntryError(where + ": not a key name");
        SDL_Scancode code = InputConfig::KeyFromName(k.get<std::string>());
        if (code == SDL_SCANCODE_UNKNOWN)
            throw EntryError(where + ": unknown key name \"" + k.get<std::string>() + "\"");
        out.push_back(code);
    }
    return out;
}

// Follows the same rules as Keys, but looks the names up among SDL's game-controller buttons.
std::vector<SDL_GameControllerButton> PadButtons(const json& entry, const char* key) {
    std::vector<SDL_GameControllerButton> out;
    const json* list = Field(entry, key);
    if (!list) return out;
    if (!list->is_array()) throw EntryError(std::string(key) + ": not a list of pad button names");
    if (list->size() > InputConfig::kMaxNamesPerList)
        throw EntryError(std::string(key) + ": more than " + std::to_string(InputConfig::kMaxNamesPerList) +
                         " pad buttons");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& b = (*list)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!b.is_string()) throw EntryError(where + ": not a pad button name");
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(b.get<std::string>().c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
            throw EntryError(where + ": unknown pad button \"" + b.get<std::string>() + "\"");
        out.push_back(button);
    }
    return out;
}

// Returns a slot from 0 to kMaxPads - 1, or -1 for any pad, which is also the answer when the
// field is absent.
int Pad(const json& entry) {
    const json* p = Field(entry, "pad");
    if (!p) return -1;
    if (!p->is_number_integer()) throw EntryError("pad: not a whole number");
    // Range-checked as long long before narrowing: 4294967296 cast straight to a 32-bit int would
    // usually become 0 and pass as the first pad.
    const long long v = p->get<long long>();
    if (v < -1 || v >= InputConfig::kMaxPads)
        throw EntryError("pad: " + std::to_string(v) + " is outside -1.." +
                         std::to_string(InputConfig::kMaxPads - 1));
    return static_cast<int>(v);
}

// The bounds are inclusive, and the fallback is returned without being checked against them.
float Number(const json& entry, const char* key, float fallback, float lo, float hi) {
    const json* n = Field(entry, key);
    if (!n) return fallback;
    if (!n->is_number()) throw EntryError(std::string(key) + ": not a number");
    const double v = n->get<double>();
    // Compared as double, before the conversion to float. The bound 0.99f widens to slightly more
    // than 0.99, so a dead zone written as 0.99 is accepted.
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream msg;
        msg << key << ": " << v << " is outside " << lo << ".." << hi;
        throw EntryError(msg.str());
    }
    return static_cast<float>(v);
}

// Accepts JSON true and false alone; 0, 1 or "true" in quotes is an error.
bool Flag(const json& entry, const char* key, bool fallback) {
    const json* b = Field(entry, key);
    if (!b) return fallback;
    if (!b->is_boolean()) throw EntryError(std::string(key) + ": not true or false");
    return b->get<bool>();
}

// The one required field: Replace matches entries by it, and the game looks bindings up by it.
std::string Name(const json& entry) {
    const json* n = Field(entry, "name");
    if (!n || !n->is_string() || n->get<std::string>().empty())
        throw EntryError("name: missing or not a text");
    return n->get<std::string>();
}

// Starts from the defaults of the struct, not from the built-in axis of the same name. An entry
// for Vertical0 that gives just a padAxis therefore ends up without keys, and one for Horizontal0
// without a sensitivity gets 3, not the 1000 set in Defaults.
InputConfig::Axis ParseAxis(const json& entry) {
    if (!entry.is_object()) throw EntryError("not an object");
    InputConfig::Axis a;
    a.name = Name(entry);
    a.negativeKeys = Keys(entry, "negativeKeys");
    a.positiveKeys = Keys(entry, "positiveKeys");
    a.pad = Pad(entry);
    // Without this field padAxis stays SDL_CONTROLLER_AXIS_INVALID, which means the axis has no
    // stick.
    if (const json* axis = Field(entry, "padAxis")) {
        if (!axis->is_string()) throw EntryError("padAxis: not a pad axis name");
        a.padAxis = SDL_GameControllerGetAxisFromString(axis->get<std::string>().c_str());
        if (a.padAxis == SDL_CONTROLLER_AXIS_INVALID)
            throw EntryError("padAxis: unknown pad axis \"" + axis->get<std::string>() + "\"");
    }
    a.invert = Flag(entry, "invert", a.invert);
    a.negativePadButtons = PadButtons(entry, "negativePadButtons");
    a.positivePadButtons = PadButtons(entry, "positivePadButtons");
    // The upper bound stays below 1 because the stick value is later divided by 1 - deadZone.
    a.deadZone = Number(entry, "deadZone", a.deadZone, 0.0f, 0.99f);
    a.sensitivity = Number(entry, "sensitivity", a.sensitivity, 0.0f, 1e6f);
    a.gravity = Number(entry, "gravity", a.gravity, 0.0f, 1e6f);
    a.snap = Flag(entry, "snap", a.snap);
    return a;
}

// As with axes, an entry describes the whole button; keys or pad buttons it leaves out are not
// taken over from the built-in one.
InputConfig::Button ParseButton(const json& entry) {
    if (!entry.is_object()) throw EntryError("not an object");
    InputConfig::Button b;
    b.name = Name(entry);
    b.keys = Keys(entry, "keys");
    b.pad = Pad(entry);
    b.padButtons = PadButtons(entry, "padButtons");
    return b;
}

// Keeps names unique as long as they were unique before. A replaced item keeps its place in the
// list, and when the file repeats a name the later entry wins.
template <typename T> void Replace(std::vector<T>& list, T item) {
    for (T& existing : list) {
        if (existing.name == item.name) {
            existing = std::move(item);
            return;
        }
    }
    list.push_back(std::move(item));
}

// Runs while an error is being reported, on an entry that may be malformed, so it checks the types
// itself and returns nothing when there is no readable name.
std::string EntryName(const json& entry) {
    if (entry.is_object()) {
        auto it = entry.find("name");
        if (it != entry.end() && it->is_string()) return " \"" + it->get<std::string>() + "\"";
    }
    return {};
}

// Merges one list of the file into the bindings. A missing list changes nothing. A list of the
// wrong type throws a plain runtime_error, which is not caught here and makes Parse give up the
// whole file.
template <typename T, typename ParseFn>
void ParseList(const json& root, const char* key, std::vector<T>& into, std::string_view source,
               ParseFn parse) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    // Too many entries are reported but not fatal: with 300 entries, those at index 0 to 255 are
    // read and the other 44 ignored.
    if (it->size() > InputConfig::kMaxEntries) {
        Log::Error(std::string(source) + ": " + key + ": " + std::to_string(it->size()) +
                   " entries, only the first " + std::to_string(InputConfig::kMaxEntries) + " are read");
    }
    for (size_t i = 0; i < std::min(it->size(), InputConfig::kMaxEntries); ++i) {
        const json& entry = (*it)[i];
        try {
            // parse finishes before Replace touches the list, so an entry that throws leaves the
            // existing binding intact.
            Replace(into, parse(entry));
        } catch (const EntryError& e) {
            Log::Error(std::string(source) + ": " + key + "[" + std::to_string(i) + "]" + EntryName(entry) +
                       ": " + e.what() +
                       "; this entry is skipped and the built-in binding of that name, if any, is kept");
        }
    }
}

} // namespace

// Also the base that Parse merges a file into, so a binding added here is available even if the
// file does not mention it.
InputConfig InputConfig::Defaults() {
    const auto A = SDL_CONTROLLER_BUTTON_A, B = SDL_CONTROLLER_BUTTON_B;
    InputConfig c;
    // Throw and flip have no stick axis; the pad works them through its A (towards -1) and B
    // (towards +1) buttons.
    c.axes.push_back(MakeAxis("Horizontal0", SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, 0,
                              SDL_CONTROLLER_AXIS_INVALID, false, {A}, {B}));
    // SDL reports a stick pushed up as negative, so the axis is inverted to make up positive, like
    // the Up key.
    c.axes.push_back(MakeAxis("Vertical0", SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, 0, SDL_CONTROLLER_AXIS_LEFTY,
                              true, {}, {}));
    c.axes.push_back(MakeAxis("Horizontal1", SDL_SCANCODE_A, SDL_SCANCODE_D, 1, SDL_CONTROLLER_AXIS_INVALID,
                              false, {A}, {B}));
    c.axes.push_back(
        MakeAxis("Vertical1", SDL_SCANCODE_S, SDL_SCANCODE_W, 1, SDL_CONTROLLER_AXIS_LEFTY, true, {}, {}));
    // Throw and flip are presses, not slopes: the horizontal axes follow their keys at once, so a
    // short tap already counts.
    for (Axis& a : c.axes)
        if (a.name.rfind("Horizontal", 0) == 0) a.sensitivity = a.gravity = 1000.0f;

    // Names may share a key: Escape feeds both Pause and Cancel. Each button is evaluated by
    // itself, so one press triggers both, and the reader must decide which one applies.
    c.buttons.push_back(MakeButton("Pause", {SDL_SCANCODE_ESCAPE}, {SDL_CONTROLLER_BUTTON_START}));
    c.buttons.push_back(
        MakeButton("Submit", {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}, {A}));
    c.buttons.push_back(MakeButton("Cancel", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}, {B}));
    c.buttons.push_back(
        MakeButton("NavigateUp", {SDL_SCANCODE_UP, SDL_SCANCODE_W}, {SDL_CONTROLLER_BUTTON_DPAD_UP}));
    c.buttons.push_back(
        MakeButton("NavigateDown", {SDL_SCANCODE_DOWN, SDL_SCANCODE_S}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}));
    c.buttons.push_back(
        MakeButton("NavigateLeft", {SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}));
    c.buttons.push_back(MakeButton("NavigateRight", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
                                   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}));
    c.buttons.push_back(MakeButton("ToggleFullscreen", {SDL_SCANCODE_F11}, {}));
    c.buttons.push_back(MakeButton("Screenshot", {SDL_SCANCODE_F12}, {}));
    return c;
}

// A file that cannot be read gives the defaults after one logged error; problems in the content
// are left to Parse.
InputConfig InputConfig::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = DataFile::Read(file, kMaxFileBytes, error);
    if (!text) {
        Log::Error(file.string() + ": " + error + "; the built-in input bindings are used");
        return Defaults();
    }
    return Parse(*text, file.string());
}

InputConfig InputConfig::LoadFromAssets() {
    const std::filesystem::path file = Paths::ResolveAsset("config/input.json");
    // An empty path means the asset could not be resolved. The message rebuilds the expected
    // location, since file has nothing to show.
    if (file.empty()) {
        Log::Error((Paths::AssetsDir() / "config/input.json").string() +
                   ": not inside the assets folder; the built-in input bindings are used");
        return Defaults();
    }
    return Load(file);
}

// Syntax errors, a wrong version and a list of the wrong type end in the handler below; single bad
// entries have already been dealt with in ParseList.
InputConfig InputConfig::Parse(std::string_view text, std::string_view sourceName) {
    InputConfig config = Defaults();
    json root;
    try {
        root = ParseVersionedObject(text, kVersion);
        // Merged into a copy: if "axes" is read but "buttons" turns out not to be a list, config
        // is still the plain defaults and no half-read mixture is returned.
        InputConfig read = config;
        ParseList(root, "axes", read.axes, sourceName, ParseAxis);
        ParseList(root, "buttons", read.buttons, sourceName, ParseButton);
        return read;
    } catch (const std::exception& e) {
        Log::Error(std::string(sourceName) + ": damaged (" + e.what() +
                   "); the built-in input bindings are used");
        return config;
    }
}

// Returns null for an unknown name. The pointer leads into axes and becomes invalid when that
// vector reallocates or is replaced.
const InputConfig::Axis* InputConfig::FindAxis(std::string_view name) const {
    for (const Axis& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

// The same lifetime rule holds as for FindAxis, here for buttons.
const InputConfig::Button* InputConfig::FindButton(std::string_view name) const {
    for (const Button& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

SDL_Scancode InputConfig::KeyFromName(std::string_view name) {
    if (name.empty()) return SDL_SCANCODE_UNKNOWN;
    // SDL expects a terminated C string, which a string_view does not guarantee, hence the copy.
    return SDL_GetScancodeFromName(std::string(name).c_str());
}

} // namespace platform
