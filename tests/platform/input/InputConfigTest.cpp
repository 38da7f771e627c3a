/*
 * Turns JSON text into an InputConfig and compares the result with the built-in bindings. Damage
 * to the file as a whole gives exactly those bindings, while a bad entry costs only itself. The
 * messages matter as much as the bindings, so the log is captured around each parse and searched
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/InputConfig.h"

namespace {

using platform::InputConfig;
using platform::Log;

// Fills `out` and returns what the parse logged. No file is read: "input.json" is only the name
// that the messages carry.
std::string ParseLog(std::string_view json, InputConfig& out) {
    Log::StartCapture();
    out = InputConfig::Parse(json, "input.json");
    return Log::StopCapture();
}

TEST(InputConfigTest, ShippedFileHoldsTheBuiltInBindings) {
    Log::StartCapture();
    const InputConfig loaded = InputConfig::LoadFromAssets();
    // An unusable file would also compare equal to the defaults, through the fallback. The empty
    // log tells the two apart, since the fallback leaves a message.
    EXPECT_EQ(Log::StopCapture(), "");
    EXPECT_EQ(loaded, InputConfig::Defaults());
    // The player axes the game reads.
    for (const char* name : {"Horizontal0", "Vertical0", "Horizontal1", "Vertical1"})
        EXPECT_NE(loaded.FindAxis(name), nullptr) << name;
    EXPECT_EQ(loaded.FindAxis("Vertical1")->pad, 1);
    EXPECT_EQ(loaded.FindButton("Pause")->keys, (std::vector<SDL_Scancode>{SDL_SCANCODE_ESCAPE}));
}

TEST(InputConfigTest, DamagedFilesFallBackToTheBuiltInBindingsWithAMessage) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"{ \"version\": 1, \"axes\": [", "damaged"},
        {"[1, 2]", "top level"},
        {"{ \"axes\": [] }", "\"version\" is missing"},
        {"{ \"version\": 2, \"axes\": [] }", "unknown version 2"},
        {"{ \"version\": 1, \"axes\": {} }", "\"axes\" is not a list"},
        {"", "damaged"},
    };
    // Each case must name the file, give its own reason and say that the built-in bindings are
    // used, so that a user can find the cause from the log alone.
    for (const auto& c : cases) {
        InputConfig config;
        const std::string log = ParseLog(c.text, config);
        EXPECT_EQ(config, InputConfig::Defaults()) << c.text;
        EXPECT_NE(log.find("input.json"), std::string::npos) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        EXPECT_NE(log.find("built-in input bindings"), std::string::npos) << log;
    }
    Log::StartCapture();
    EXPECT_EQ(InputConfig::Load("/nonexistent/input.json"), InputConfig::Defaults());
    EXPECT_NE(Log::StopCapture().find("/nonexistent/input.json"), std::string::npos);
}

// The entries are counted from 0 in the messages. Of the six axes, number 0 replaces a built-in
// binding, number 3 brings in another name, and numbers 1, 2, 4 and 5 each hold one error.
TEST(InputConfigTest, EntriesReplaceBindingsByNameAndBadEntriesAreSkipped) {
    InputConfig config;
    const std::string log = ParseLog(R"({ "version": 1,
        "axes": [
          { "name": "Vertical0", "negativeKeys": ["K"], "positiveKeys": ["I"], "sensitivity": 10 },
          { "name": "Vertical1", "positiveKeys": ["Upp"] },
          { "name": "Horizontal1", "deadZone": 2 },
          { "name": "Steer", "padAxis": "rightx", "pad": 3 },
          { "positiveKeys": ["X"] },
          { "name": "Horizontal0", "pad": 12 }
        ],
        "buttons": [ { "name": "Pause", "keys": ["P"], "padButtons": ["back"] }, { "name": "Honk", "padButtons": ["z"] } ]
    })",
                                     config);
    const InputConfig defaults = InputConfig::Defaults();
    const InputConfig::Axis* v0 = config.FindAxis("Vertical0");
    ASSERT_NE(v0, nullptr);
    EXPECT_EQ(v0->positiveKeys, (std::vector<SDL_Scancode>{SDL_SCANCODE_I}));
    EXPECT_FLOAT_EQ(v0->sensitivity, 10.0f);
    EXPECT_EQ(v0->padAxis, SDL_CONTROLLER_AXIS_INVALID); // the entry replaced the whole binding
    // An entry with an error is dropped whole: the binding it names stays equal to the default
    // instead of taking over the fields that could be read.
    EXPECT_EQ(*config.FindAxis("Vertical1"), *defaults.FindAxis("Vertical1"));
    EXPECT_EQ(*config.FindAxis("Horizontal1"), *defaults.FindAxis("Horizontal1"));
    EXPECT_EQ(*config.FindAxis("Horizontal0"), *defaults.FindAxis("Horizontal0"));
    ASSERT_NE(config.FindAxis("Steer"), nullptr);
    EXPECT_EQ(config.FindAxis("Steer")->pad, 3);
    EXPECT_EQ(config.FindButton("Pause")->padButtons,
              (std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_BACK}));
    // The only pad button of "Honk" is unknown, so the entry is skipped and the name finds
    // nothing.
    EXPECT_EQ(config.FindButton("Honk"), nullptr);

    // A message leads from the list index and the name to the field and, within a list, to the
    // position of the value. The entry at axes[4] has no name to show, so only its index
    // identifies it.
    for (const char* says : {"axes[1] \"Vertical1\": positiveKeys[0]: unknown key name \"Upp\"",
                             "axes[2] \"Horizontal1\": deadZone: 2 is outside", "axes[4]: name: missing",
                             "axes[5] \"Horizontal0\": pad: 12 is outside",
                             "buttons[1] \"Honk\": padButtons[0]: unknown pad button \"z\""})
        EXPECT_NE(log.find(says), std::string::npos) << says << "\n" << log;
}

// A bindings file of many thousand entries is read no further than its bound, with one message.
TEST(InputConfigTest, ListsBeyondTheirBoundAreCutWithAMessage) {
    // Builds entries named A0 to A59999, so that a name tells its position in the list.
    std::string text = R"({ "version": 1, "axes": [)";
    for (int i = 0; i < 60000; ++i)
        text += (i ? "," : "") + std::string(R"({"name": "A)") + std::to_string(i) + "\"}";
    text += "] }";
    Log::StartCapture();
    const InputConfig config = InputConfig::Parse(text, "many.json");
    const std::string log = Log::StopCapture();
    EXPECT_NE(log.find("many.json: axes: 60000 entries, only the first 256 are read"), std::string::npos)
        << log;
    // Both sides of the bound: A255 is the 256th entry and is read, A256 is the 257th and is not.
    EXPECT_NE(config.FindAxis("A255"), nullptr);
    EXPECT_EQ(config.FindAxis("A256"), nullptr);
    EXPECT_NE(config.FindAxis("Vertical0"), nullptr) << "built-in bindings are kept";
}

} // namespace
