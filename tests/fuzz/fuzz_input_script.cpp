// Input scripts (--input-script): parsed, then played for a few hundred frames.
#include "FuzzSupport.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    auto script = platform::ScriptedInput::Parse(fuzz::Text(data, size), "fuzz.json");
    platform::InputState state;
    for (int frame = 0; frame < 300 && !script->Finished(); ++frame) script->Pump(state);
    return 0;
}
