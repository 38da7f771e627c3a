// Every file the game ships in assets/ is used, and loads. The game runs on a private copy of the
// assets folder while the kernel reports every file opened in it (inotify): it boots, draws the
// menus, then builds and draws a race on every track of the list, and reads the demo race's input
// script (scripts/play replays it when there is no display). A file nothing opened is dead weight
// whose damage would go unnoticed, so it fails the test unless it is documentation; a file that
// was opened but could not be read fails through the load reports.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Paths.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOverlay.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/track/TrackList.h"

namespace fs = std::filesystem;

namespace {

// Files of assets/ that are for people, not for the game.
bool IsDocumentation(const fs::path& relative) {
    const std::string name = relative.filename().string();
    return relative.extension() == ".md" || name.rfind("LICENSE", 0) == 0;
}

// Watches every folder of a tree for opened files.
class OpenedFiles {
public:
    explicit OpenedFiles(const fs::path& root) : root(root) {
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) return;
        Watch(root);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory()) Watch(entry.path());
    }
    ~OpenedFiles() {
        if (fd >= 0) close(fd);
    }
    bool Ok() const { return fd >= 0 && !folders.empty(); }

    // Files opened since the watch began, relative to the root.
    std::set<std::string> Take() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && !(e->mask & IN_ISDIR) && folders.count(e->wd))
                    opened.insert((folders[e->wd] / e->name).lexically_relative(root).generic_string());
                if (e->mask & IN_Q_OVERFLOW) overflowed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return opened;
    }
    bool Overflowed() const { return overflowed; }

private:
    void Watch(const fs::path& folder) {
        const int wd = inotify_add_watch(fd, folder.c_str(), IN_OPEN);
        if (wd >= 0) folders[wd] = folder;
    }

    fs::path root;
    int fd = -1;
    std::map<int, fs::path> folders;
    std::set<std::string> opened;
    bool overflowed = false;
};

class ShippedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        copy = fs::temp_directory_path() / ("tether-rally-assets-" + std::to_string(getpid()));
        fs::remove_all(copy);
        fs::copy(fs::path(TR_TEST_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(copy, ignored);
    }
    fs::path copy;
};

TEST_F(ShippedAssetsTest, EveryShippedFileIsUsedAndLoads) {
    OpenedFiles watch(copy);
    ASSERT_TRUE(watch.Ok()) << "inotify is not available";
    platform::Paths::SetAssetsDir(copy);
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Log::StartCapture();
    {
        platform::UiOverlay ui;
        platform::Engine engine;
        scenes::HeadlessGame::AddSystems(engine);
        platform::Renderer* renderer = engine.AddSystem(platform::Renderer::CreateSoftware(640, 360));
        ASSERT_NE(renderer, nullptr);
        renderer->AddOverlay(&ui);
        platform::Canvas::SetScreenSize({640, 360});
        scenes::HeadlessGame::Boot(engine);
        for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);

        std::string error;
        std::optional<scenes::TrackList> list =
            scenes::TrackList::Load(copy / "tracks" / "tracks.json", copy, &error);
        ASSERT_TRUE(list) << error;
        ASSERT_FALSE(list->entries.empty());
        for (size_t track = 0; track < list->entries.size(); ++track) {
            ASSERT_TRUE(scenes::RaceRunner::Start({static_cast<int>(track), 2, 1}, &error))
                << list->entries[track].name << ": " << error;
            for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60.0);
        }
        ASSERT_NE(platform::ScriptedInput::Load(copy / "scripts" / "demo-race.json"), nullptr);
        renderer->RemoveOverlay(&ui);
    }
    const std::string reports = platform::Log::StopCapture();
    for (const char* damage : {"cannot", "refused", "not a file", "tuning.json"})
        EXPECT_EQ(reports.find(damage), std::string::npos) << "a shipped file did not load:\n" << reports;

    const std::set<std::string> opened = watch.Take();
    ASSERT_FALSE(watch.Overflowed());
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = entry.path().lexically_relative(copy);
        const std::string name = relative.generic_string();
        if (IsDocumentation(relative)) continue;
        EXPECT_TRUE(opened.count(name)) << "assets/" << name << " is shipped but nothing in the game uses it";
    }
}

} // namespace
