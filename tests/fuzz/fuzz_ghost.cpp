// Stored ghosts (the text under "Ghost" + track in the preference store): their header's race time
// peeked, then decoded; a run that is read is played at times across and beyond it, and written
// and read again, which must succeed and give the time the peek gave.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/persistence/GhostRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    float peeked = 0.0f;
    const bool peekedOk = game::GhostRun::PeekRaceTime(text, peeked);
    game::GhostRun run;
    std::string reason;
    if (!game::GhostRun::Decode(text, run, &reason)) return 0;
    if (!peekedOk || peeked != run.raceTime) std::abort();
    const float end = run.Duration() + 1.0f;
    for (float t = -1.0f; t < end; t += 0.37f) (void)run.At(t);
    std::string again;
    run.Encode(again);
    game::GhostRun back;
    if (!game::GhostRun::Decode(again, back, &reason) || back.samples.size() != run.samples.size())
        std::abort();
    return 0;
}
