// Tether Rally entry point: reads the command line, sets up the data folder, the log and the
// preference store, opens the window (or runs headless when asked to or when there is no
// display), assembles the engine's systems, registers the scenes and runs the frame loop until
// the game quits.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/hook/ThrowHook.h"
#include "game/input/ComputerDriver.h"
#include "game/ui/PauseOnInterruption.h"
#include "platform/app/Browser.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/FramePacer.h"
#include "platform/app/Paths.h"
#include "platform/app/SignalHandler.h"
#include "platform/app/Window.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/ComputerDriverPrefab.h"
#include "scenes/GameStartUp.h"
#include "scenes/RaceRunner.h"
#include "scenes/Tuning.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames a headless race runs at most (an hour at 60 Hz), and a headless run without a race runs
// past its input script.
constexpr int64_t kHeadlessRaceFrames = 216000;
constexpr int64_t kHeadlessIdleFrames = 600;

std::unique_ptr<platform::Window> OpenWindow(const platform::CommandLine& options) {
    if (options.headless) return nullptr;
    platform::WindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.fullscreen = options.fullscreen;
    std::unique_ptr<platform::Window> window = platform::Window::Open(def);
    if (!window) platform::Log::Warning("no display to open a window on; running headless");
    return window;
}

// The game's systems (scenes::GameStartUp) and, last, the renderer. Returns the renderer (null,
// logged, if none could be made).
platform::Renderer* AddSystems(platform::Engine& engine, const platform::CommandLine& options,
                               platform::Window* window, int64_t& scriptFrames) {
    scenes::GameStartUpDef def;
    def.window = window;
    if (window) def.inputSources.push_back(std::make_unique<platform::SdlInputSource>(*window));
    if (!options.inputScript.empty()) {
        std::unique_ptr<platform::ScriptedInput> script = platform::ScriptedInput::Load(options.inputScript);
        scriptFrames = script->LastFrame();
        def.inputSources.push_back(std::move(script));
    }
    scenes::GameStartUp::AddSystems(engine, std::move(def));

    // A headless run draws only when a picture of it is wanted. One that does not still lays out its
    // screen (the HUD, the cameras' views, what computer drivers see) for the size asked for.
    if (!window && options.screenshot.empty()) {
        platform::Canvas::SetScreenSize(
            {static_cast<float>(options.width), static_cast<float>(options.height)});
        return nullptr;
    }
    std::unique_ptr<platform::Renderer> renderer =
        window ? std::make_unique<platform::Renderer>(window->SdlRenderer(), window->PixelWidth(),
                                                      window->PixelHeight())
               : platform::Renderer::CreateSoftware(options.width, options.height);
    if (!renderer) {
        platform::Log::Error("nothing will be drawn: no renderer");
        return nullptr;
    }
    return engine.AddSystem(std::move(renderer));
}

// One run of the game, from the set-up to the last flush. Its state lives here rather than on a
// stack, because in the browser the frames are callbacks of the page after main has left.
class Session {
public:
    explicit Session(const platform::CommandLine& commandLine) : options(commandLine) {}

    // Sets everything up; false when the run ends before its first frame (exitCode says why).
    bool Start();
    // One frame; false when the run is over.
    bool Frame();
    // Screenshot, result, teardown and the last flush; returns the exit code.
    int Finish();

private:
    platform::CommandLine options;
    std::unique_ptr<platform::PreferenceStore> store;
    // The window and the UI overlay outlive the engine: the engine's renderer draws the overlay
    // and keeps textures of the window's SDL renderer until the engine is torn down.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::UiOverlay> ui;
    std::unique_ptr<platform::Engine> engine;
    platform::Renderer* renderer = nullptr;
    int exitCode = 0;
    bool race = false;
    int64_t frameLimit = -1;
    bool realTime = false;
    double fixedDt = 1.0 / 60.0;
    bool wantShot = false;
    bool shotRequested = false;
    bool resultPublished = false;
    bool probeHooks = platform::Browser::TestFlag("hooks");
    std::vector<game::ThrowHook*> hooks;
    std::array<int, 2> hookThrows{};
    std::array<bool, 2> hookWasOut{};
    int64_t frame = 0;
    // Where presenting does not wait for the display the loop sleeps the rest of each frame.
    platform::FramePacer pacer;
    Clock::time_point last;

    double PaceRate() const {
        if (options.fps >= 0.0) return options.fps;
        const int hz = window ? window->RefreshRate() : 0;
        return hz > 0 ? static_cast<double>(hz) : platform::FramePacer::kFallbackHz;
    }
};

bool Session::Start() {
    namespace fs = std::filesystem;
    // Before the first file is written: the log and the store must not die of SIGXFSZ.
    platform::SignalHandler::Install();
    if (!options.dataDir.empty()) platform::Paths::SetDataDir(options.dataDir);
    const fs::path dataDir = platform::Paths::DataDir();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec) platform::Log::SetFile(dataDir / "tether-rally.log");

    store = platform::PreferenceStore::Open(dataDir / "preferences.db");
    platform::PlayerPrefs::SetStore(store.get());

    window = OpenWindow(options);
    ui = std::make_unique<platform::UiOverlay>();
    engine = std::make_unique<platform::Engine>();
    int64_t scriptFrames = -1;
    renderer = AddSystems(*engine, options, window.get(), scriptFrames);
    if (renderer) renderer->AddOverlay(ui.get());
    if (window) {
        window->screenshotFolder = dataDir.string();
        window->SetRenderTarget(renderer);
    }

    scenes::GameStartUp::Boot(*engine, static_cast<uint32_t>(options.seed));
    // A running race pauses when the window loses focus or a pad is unplugged.
    platform::GameObject* guard = engine->GetWorld().CreateGameObject("PauseOnInterruption");
    engine->GetWorld().DontDestroyOnLoad(guard);
    auto* pauser = guard->AddComponent<game::PauseOnInterruption>();
    if (window) window->focusChanged.Add(pauser, &game::PauseOnInterruption::OnFocusChanged);
    if (auto* pads = platform::SdlInputSource::Current())
        pads->padDisconnected.Add(pauser, &game::PauseOnInterruption::OnPadDisconnected);

    // A race asked for on the command line starts once the boot scene has set up the
    // persistent objects, as the player and track selection would start it.
    race = options.track >= 0;
    if (race) {
        std::string error;
        scenes::RaceRequest request{options.track, options.players, options.laps};
        request.opponent = options.opponent;
        request.ghost = options.ghost;
        request.seed = static_cast<uint32_t>(options.seed);
        request.driverLog = options.driverLog;
        if (!scenes::RaceRunner::Start(request, &error)) {
            platform::Log::Error("cannot start the race: " + error);
            engine->Shutdown();
            exitCode = 2;
        }
    }
    // Computer players sit in whatever race runs; a race from the command line must have
    // the players they drive.
    for (const platform::CommandLine::Driver& d : options.drivers) {
        if (exitCode != 0 || d.level == "none") continue;
        if (race && d.player >= options.players) {
            platform::Log::Error("--driver " + std::to_string(d.player) + "=" + d.level +
                                 ": the race has no player " + std::to_string(d.player));
            engine->Shutdown();
            exitCode = 2;
            continue;
        }
        game::ComputerDriver* driver =
            scenes::ComputerDriverPrefab::Build(engine->GetWorld(), d.player, d.level,
                                                static_cast<uint32_t>(options.seed), scenes::Tuning::Game());
        if (driver) driver->logChoices = options.driverLog;
    }
    // A headless race without --frames ends when every car is home, or after an hour of play. A
    // headless run without a race has nobody to play it: it runs its input script (if any) and
    // a little more, then ends, instead of spinning forever.
    frameLimit = options.frames;
    if (frameLimit < 0 && !window) {
        frameLimit = race ? kHeadlessRaceFrames : kHeadlessIdleFrames;
        if (!race && scriptFrames >= 0) frameLimit = std::max(frameLimit, scriptFrames + kHeadlessIdleFrames);
        if (!race)
            platform::Log::Info("headless without --track or --frames: ending after " +
                                std::to_string(frameLimit) + " frames");
    }

    // Windowed runs follow the real clock (the engine clamps long frames) unless a fixed step
    // is asked for; headless runs always step by the fixed delta, as fast as they can.
    realTime = window && options.fixedDt <= 0.0;
    fixedDt = options.fixedDt > 0.0 ? options.fixedDt : 1.0 / 60.0;
    wantShot = !options.screenshot.empty() && renderer;
    last = Clock::now();
    return exitCode == 0;
}

bool Session::Frame() {
    if (exitCode != 0 || engine->QuitRequested() || (frameLimit >= 0 && frame >= frameLimit)) return false;
    const Clock::time_point start = Clock::now();
    const double dt = realTime ? std::chrono::duration<double>(start - last).count() : fixedDt;
    last = start;
    // A window's picture can only be read before it is shown, so the last frame takes it.
    if (wantShot && window && frame + 1 == frameLimit) {
        renderer->RequestScreenshot(options.screenshot);
        shotRequested = true;
    }
    engine->Frame(dt);
    ++frame;
    if (race && !window && scenes::RaceRunner::Finished()) return false;
    if (race && !window && scenes::RaceRunner::Refused()) {
        platform::Log::Error("cannot run the race: its track could not be built");
        exitCode = 2;
        return false;
    }
    // A browser test that asks reads where each player's hook aims, whether it is out and how
    // often it was thrown (a throw that finds nothing to hold is back within a few frames).
    if (probeHooks) {
        hooks.clear();
        engine->GetWorld().FindObjectsOfType(hooks);
        std::string text = "[";
        for (const game::ThrowHook* hook : hooks) {
            const size_t p = static_cast<size_t>(hook->playerID);
            if (p >= hookThrows.size()) continue;
            if (hook->hasRopes && !hookWasOut[p]) ++hookThrows[p];
            hookWasOut[p] = hook->hasRopes;
            text += (text.size() > 1 ? "," : "") + std::string("{\"player\":") + std::to_string(p) +
                    ",\"aim\":" + std::to_string(hook->aimValue) +
                    ",\"out\":" + (hook->hasRopes ? "true" : "false") +
                    ",\"throws\":" + std::to_string(hookThrows[p]) +
                    ",\"ready\":" + (hook->canInput && hook->isReloaded ? "true" : "false") + "}";
        }
        platform::Browser::Publish("hooks", text + "]");
        // And whether the game's clock runs (a paused race stops it).
        platform::Browser::Publish("timeScale", std::to_string(platform::Time::TimeScale()));
    }
    // A page cannot print at exit: the result of a race it was asked for is handed to it as soon
    // as every car is home.
    if (race && platform::Browser::kInBrowser && !resultPublished && scenes::RaceRunner::Finished()) {
        platform::Browser::Publish("raceResult", scenes::RaceRunner::ResultJson());
        resultPublished = true;
    }
    if (window && !platform::FrameLoop::HostPaced()) {
        pacer.SetRate(PaceRate()); // the window may have moved to another display
        pacer.EndFrame(start);
    }
    return true;
}

int Session::Finish() {
    if (!options.screenshot.empty()) {
        if (!renderer) {
            platform::Log::Error(options.screenshot + ": no screenshot, nothing was drawn");
            exitCode = 1;
        } else if (!window) {
            // The software renderer's surface still holds the last frame.
            if (renderer->SaveScreenshot(options.screenshot))
                platform::Log::Info("screenshot saved: " + options.screenshot);
            else
                exitCode = 1;
        } else if (!shotRequested) {
            // The run ended by quitting: draw the final state once more and take that.
            renderer->RequestScreenshot(options.screenshot);
            renderer->Render();
        }
    }
    if (race && exitCode == 0) std::printf("%s\n", scenes::RaceRunner::ResultJson().c_str());
    if (window) window->SetRenderTarget(nullptr);
    engine->Shutdown();
    engine.reset();
    ui.reset();
    window.reset();
    // The game flushes at its own moments; this last flush only catches what is still pending.
    // A failure is reported by the store and leaves the values of this run in memory only.
    store->Flush();
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Log::CloseFile();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    platform::HeapPolicy::ReturnBigBlocksToTheSystem();
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::CommandLine options;
    std::optional<std::string> error = platform::CommandLine::Parse(args, options);
    for (const platform::CommandLine::Driver& d : options.drivers)
        if (!error && !scenes::ComputerDriverPrefab::IsLevelName(d.level))
            error = "--driver level must be casual, expert or none, not '" + d.level + "'";
    if (!error && !options.opponent.empty() && !scenes::ComputerDriverPrefab::IsLevelName(options.opponent))
        error = "--opponent level must be casual, expert or none, not '" + options.opponent + "'";
    if (!error && (!options.opponent.empty() || options.ghost) && options.track < 0)
        error = "--opponent and --ghost go with --track";
    if (error) {
        std::fprintf(stderr, "tether-rally: %s\n%s", error->c_str(), platform::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(platform::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    // The session outlives main's stack in the browser, where main leaves before the first frame.
    static std::unique_ptr<Session> session;
    session = std::make_unique<Session>(options);
    static int exitCode = 0;
    if (!session->Start()) {
        exitCode = session->Finish();
        session.reset();
        return exitCode;
    }
    platform::FrameLoop::Run([] { return session->Frame(); },
                             [] {
                                 exitCode = session->Finish();
                                 session.reset();
                                 platform::Browser::Publish("exitCode", std::to_string(exitCode));
                             });
    return exitCode;
}
