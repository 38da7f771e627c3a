// Input bindings (assets/config/input.json).
#include "FuzzSupport.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputState.h"

// A run passes when parsing the input and building an input state from the result both finish
// without crashing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    platform::InputConfig config = platform::InputConfig::Parse(fuzz::Text(data, size), "fuzz.json");
    platform::InputState state(std::move(config));
    return 0;
}
