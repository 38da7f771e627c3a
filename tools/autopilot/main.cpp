// Plays a headless race and records the players' axes as an input script. A player given a
// computer driver (--driver P=casual|expert) is driven by it and its axes are recorded as it set
// them; any other player is steered by a simple rule that only uses what a player has: the aim
// axis (Vertical k) and the throw/flip axis (Horizontal k). Seen from the car: when the next
// checkpoints lie well off to one side, aim the hook to that side and throw; let go once the car
// points down the road again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/effects/EffectRandom.h"
#include "game/flow/AppSetUp.h"
#include "game/flow/GameManager.h"
#include "game/hook/ThrowHook.h"
#include "game/race/Checkpoint.h"
#include "game/race/LevelSetup.h"
#include "game/race/Tracker.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/core/Log.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/ComputerDriverPrefab.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/RopePrefabs.h"
#include "scenes/SceneRegistry.h"
#include "scenes/Tuning.h"

namespace {

using platform::Vector2;

// One player's axes, with one value per Pump call in both vectors, so that an index is a frame
// number in the script.
struct Recorded {
    std::vector<float> vertical;
    std::vector<float> horizontal;
};

// Feeds and records the players' axes at once. Pump has to run exactly once per frame, because
// Script takes the position of a value in the log as its frame number.
class Autopilot : public platform::InputSource {
public:
    Autopilot(int players, std::vector<bool> driven_)
        : recorded(static_cast<size_t>(players)), driven(std::move(driven_)) {
        // Gives every player a flag: missing ones become false and surplus ones are dropped, so
        // Pump can index driven by k.
        driven.resize(recorded.size(), false);
    }

    void Pump(platform::InputState& state) override {
        // Fetched anew each frame, since there may be no manager yet. The players then get 0 on
        // both axes, and those zeros are still logged so that later frames keep their numbers.
        auto* manager = game::GameManager::Instance.Get();
        for (size_t k = 0; k < recorded.size(); ++k) {
            const std::string index = std::to_string(k);
            if (driven[k]) {
                // A computer driver sets its axes during a frame, after the car has read them: what
                // stands at the start of this frame is what this frame's car reads.
                recorded[k].vertical.push_back(state.GetAxis("Vertical" + index));
                recorded[k].horizontal.push_back(state.GetAxis("Horizontal" + index));
                continue;
            }
            float v = 0.0f, h = 0.0f;
            if (manager && k < manager->curPlayerTrackers.size())
                Steer(manager->curPlayerTrackers[k].Get(), k, v, h);
            // Zero is written as well, so that a press from an earlier frame is replaced.
            state.SetAxisOverride("Vertical" + index, v);
            state.SetAxisOverride("Horizontal" + index, h);
            recorded[k].vertical.push_back(v);
            recorded[k].horizontal.push_back(h);
        }
        ++frame;
    }

    // Turns the logs into one list of events, grouped by player and then by axis, not sorted by
    // time.
    nlohmann::json Script() const {
        nlohmann::json events = nlohmann::json::array();
        for (size_t k = 0; k < recorded.size(); ++k) {
            AddRuns(events, "Vertical", static_cast<int>(k), recorded[k].vertical);
            AddRuns(events, "Horizontal", static_cast<int>(k), recorded[k].horizontal);
        }
        // The JSON library builds an object here because each inner list is a pair that starts
        // with a string.
        return {{"version", 1}, {"events", events}};
    }

private:
    // Joins equal neighbouring values into one event and leaves zeros out. For example 0, 1, 1, 0,
    // -1 becomes frames [1, 2] with value 1 and frame 4 with value -1; both ends of a range are
    // included.
    static void AddRuns(nlohmann::json& events, const char* axis, int player,
                        const std::vector<float>& values) {
        size_t i = 0;
        while (i < values.size()) {
            if (values[i] == 0.0f) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j + 1 < values.size() && values[j + 1] == values[i]) ++j;
            nlohmann::json e;
            if (i == j)
                e["frame"] = i;
            else
                e["frames"] = {i, j};
            e["axis"] = axis;
            e["player"] = player;
            e["value"] = values[i];
            events.push_back(e);
            i = j + 1;
        }
    }

    // Angle in degrees from one direction to the other, between -180 and 180 and positive to the
    // left: from (1, 0) to (0, 1) is 90. The lengths of the vectors cancel out.
    static float SignedAngle(Vector2 from, Vector2 to) {
        return std::atan2(Vector2::Cross(from, to), Vector2::Dot(from, to)) * 57.2957795f;
    }

    // Decides one player's axes for this frame. The caller passes both as 0, so every early return
    // means hands off, and no path sets more than one of them. The order matters: first the pause
    // after a press, then letting go of a rope, then aiming and throwing, and last centring the
    // aim.
    void Steer(game::Tracker* car, size_t k, float& vertical, float& horizontal) {
        if (!car || !car->gameObject()->ActiveInHierarchy()) return;
        auto* hook = car->GetComponent<game::ThrowHook>();
        game::LevelSetup* level = car->levelSetup.Get();
        game::Checkpoint* next = car->nextCheckpoint.Get();
        if (!hook || !level || !next) return;
        const Vector2 pos = car->transform()->Position().XY();
        const Vector2 heading = car->transform()->Right().XY();
        // Look past the next checkpoint: where the road goes after it.
        game::Checkpoint* after = level->GetNextCheckPoint(next->Id());
        Vector2 aim = next->GetThisPosition().XY();
        // Closer than 14 units, the checkpoint after the next one becomes the goal, so that the
        // turn begins before the car gets there.
        if (after && (aim - pos).Magnitude() < 14.0f) aim = after->GetThisPosition().XY();
        const float error = SignedAngle(heading, (aim - pos).Normalized());
        State& s = states[k];
        // Printed every tenth frame and to stderr, which keeps the race result on stdout readable
        // by itself.
        if (std::getenv("AUTOPILOT_TRACE") && frame % 10 == 0)
            std::fprintf(stderr, "f%zu p(%.1f,%.1f) err %.1f aim %.2f ropes %d rel %d speed %.1f\n", frame,
                         pos.x, pos.y, error, hook->aimValue, hook->hasRopes, hook->isReloaded,
                         car->GetComponent<platform::Rigidbody2D>()
                             ? car->GetComponent<platform::Rigidbody2D>()->Velocity().Magnitude()
                             : -1.0f);
        // A press lasts one frame: after one in frame n, frames n+1 and n+2 leave both axes at 0,
        // and n+3 may act again.
        if (s.wait > 0) {
            --s.wait;
            return;
        }
        if (hook->hasRopes) {
            // Let go when the car points down the road again, or has turned past it.
            const bool pastIt = (s.side > 0 && error < 4.0f) || (s.side < 0 && error > -4.0f);
            // The first test is a band of 10 degrees to either side. A swing can jump across it
            // between two frames: after a throw to the left, an error of -30 is outside the band
            // but below 4, so pastIt still lets go.
            if (hook->isReloaded && (std::fabs(error) < 10.0f || pastIt)) {
                // The same axis value throws and lets go; hasRopes tells which of the two it will
                // be.
                horizontal = -1.0f;
                s.wait = 2;
            }
            return;
        }
        if (std::fabs(error) > 24.0f && hook->isReloaded) {
            // Kept after the throw, because pastIt needs to know from which side the error is
            // closing.
            s.side = error > 0 ? 1.0f : -1.0f; // positive aims to the car's left
            // Wide corners get a long rope (a gentle swing), sharp ones a short one.
            const float reach = std::clamp(6.0f - (std::fabs(error) - 24.0f) / 20.0f, 3.0f, 6.0f);
            const float target = s.side * reach;
            // The aim is moved a step per frame until it is within 0.35 of the target, and only
            // then is the hook thrown. At an error of -44 the target is -5, so an aim of 0 is
            // first pushed down. The target is worked out again each frame and moves as the car
            // turns.
            if (std::fabs(hook->aimValue - target) > 0.35f) {
                vertical = hook->aimValue < target ? 1.0f : -1.0f;
            } else {
                horizontal = -1.0f;
                s.wait = 2;
            }
        } else if (std::fabs(hook->aimValue) > 0.5f) {
            // Also reached in a wide corner while the hook is not reloaded. An aim within 0.5 of
            // the middle is left alone, so that it does not flick from side to side.
            vertical = hook->aimValue > 0 ? -1.0f : 1.0f; // bring the aim back to the middle
        }
    }

    // What has to be remembered per player between frames: the frames left to pause, and the side
    // of the last throw, 1 for left and -1 for right.
    struct State {
        int wait = 0;
        float side = 0.0f;
    };
    std::vector<Recorded> recorded;
    std::vector<bool> driven;
    std::map<size_t, State> states;
    // Counts Pump calls; only the trace output reads it.
    size_t frame = 0;
};

} // namespace

// Exits with 0 when the race finished, 1 when the frame limit came first and 2 when the options or
// the start of the race were refused. The script is written in the first two cases.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out = "race.json";
    std::vector<std::string> rest;
    // Takes out --out and its value, and leaves the rest to the shared parser. An --out with
    // nothing after it is passed on too.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else
            rest.push_back(args[i]);
    }
    platform::CommandLine options;
    if (auto error = platform::CommandLine::Parse(rest, options)) {
        std::fprintf(stderr, "autopilot: %s\n", error->c_str());
        return 2;
    }
    if (options.track < 0) options.track = 0;
    int status = 1;
    {
        // The engine lives in a block of its own, so that it is destroyed before the preferences
        // store is reset below.
        platform::Engine engine;
        // A negative player count would turn into a huge size in the cast, hence the max.
        std::vector<bool> driven(static_cast<size_t>(std::max(options.players, 0)), false);
        for (const platform::CommandLine::Driver& d : options.drivers)
            if (d.level != "none" && d.player >= 0 && d.player < options.players)
                driven[static_cast<size_t>(d.player)] = true;
        auto pilot = std::make_unique<Autopilot>(options.players, driven);
        // Ownership moves on with the list of sources, and this pointer is what reads the log back
        // at the end, before Shutdown.
        Autopilot* pilotRaw = pilot.get();
        std::vector<std::unique_ptr<platform::InputSource>> sources;
        sources.push_back(std::move(pilot));
        scenes::HeadlessGame::AddSystems(engine, std::move(sources));
        scenes::HeadlessGame::Boot(engine, static_cast<unsigned>(options.seed));
        std::string error;
        if (!scenes::RaceRunner::Start({options.track, options.players, options.laps}, &error)) {
            std::fprintf(stderr, "autopilot: %s\n", error.c_str());
            return 2;
        }
        // Needs the started race. Drivers that the flags above skipped for a bad player number are
        // reported here.
        for (const platform::CommandLine::Driver& d : options.drivers) {
            if (d.level == "none") continue;
            if (!scenes::ComputerDriverPrefab::IsLevelName(d.level) || d.player < 0 ||
                d.player >= options.players) {
                std::fprintf(stderr, "autopilot: --driver %d=%s: no such player or level\n", d.player,
                             d.level.c_str());
                return 2;
            }
            scenes::ComputerDriverPrefab::Build(engine.GetWorld(), d.player, d.level,
                                                static_cast<uint32_t>(options.seed), scenes::Tuning::Game());
        }
        const double dt = options.fixedDt > 0 ? options.fixedDt : 1.0 / 60.0;
        // Without a limit of its own the run stops after 216000 frames, an hour of race time at 60
        // frames per second.
        const int64_t limit = options.frames > 0 ? options.frames : 216000;
        int64_t frame = 0;
        while (frame < limit && !scenes::RaceRunner::Finished()) {
            engine.Frame(dt);
            ++frame;
        }
        std::printf("%s\n", scenes::RaceRunner::ResultJson().c_str());
        std::fprintf(stderr, "autopilot: %lld frames, scene %d\n", static_cast<long long>(frame),
                     engine.Scenes().ActiveSceneIndex());
        std::ofstream file(out);
        file << pilotRaw->Script().dump(1) << "\n";
        // Asked before Shutdown, while the race is still there.
        status = scenes::RaceRunner::Finished() ? 0 : 1;
        engine.Shutdown();
    }
    platform::PlayerPrefs::SetStore(nullptr);
    return status;
}
