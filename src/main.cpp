// Tether Rally entry point: reads the command line, sets up the data folder, the log and the
// preference store, registers the scenes and runs the frame loop until the game quits.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/flow/AppSetUp.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/Paths.h"
#include "platform/app/SignalHandler.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/tween/TweenSystem.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/SceneRegistry.h"

namespace {

int Run(const platform::CommandLine& options) {
    namespace fs = std::filesystem;
    if (!options.dataDir.empty()) platform::Paths::SetDataDir(options.dataDir);
    const fs::path dataDir = platform::Paths::DataDir();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec) platform::Log::SetFile(dataDir / "tether-rally.log");

    std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::Open(dataDir / "preferences.db");
    platform::PlayerPrefs::SetStore(store.get());

    int exitCode = 0;
    {
        platform::Engine engine;
        platform::SignalHandler::Install();
        engine.AddSystem(std::make_unique<platform::PhysicsWorld2D>());
        platform::AudioSystemDef audioDef;
        audioDef.forceLoopback = options.headless; // headless runs stay silent and repeatable
        engine.AddSystem(std::make_unique<platform::AudioEngineSystem>(audioDef));
        engine.AddSystem(std::make_unique<platform::TweenSystem>());
        game::AppSetUp::Run();
        scenes::RegisterGameScenes(engine);
        engine.Scenes().LoadScene(scenes::kBootSceneIndex);

        if (!options.headless)
            platform::Log::Info("no window yet in this build; running headless");
        const double fixedDt = options.fixedDt > 0.0 ? options.fixedDt : 1.0 / 60.0;
        int64_t frame = 0;
        while (!engine.QuitRequested() && (options.frames < 0 || frame < options.frames)) {
            engine.Frame(fixedDt);
            ++frame;
        }
        engine.Shutdown();
    }
    // The game flushes at its own moments; this last flush only catches what is still pending.
    if (!store->Flush()) exitCode = 0;
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Log::CloseFile();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::CommandLine options;
    if (auto error = platform::CommandLine::Parse(args, options)) {
        std::fprintf(stderr, "tether-rally: %s\n%s", error->c_str(), platform::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(platform::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    return Run(options);
}
