// The game executable end to end: how it picks a window or headless drawing, and its screenshot
// of the last frame. Runs the built tether-rally in a fresh data folder per case.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = fs::path(TR_TEST_BINARY_DIR) / "tether-rally";

TEST(GameExecutableTest, SavesTheLastFrameWindowedHeadlessAndWithoutADisplay) {
    if (!fs::exists(kExecutable)) GTEST_SKIP() << "the game is not built: " << kExecutable;
    const struct {
        const char* name;
        const char* environment; // video driver for the run
        const char* options;
        const char* message; // expected on the error output, if anything
    } cases[] = {
        {"headless", "dummy", "--headless", nullptr},
        // SDL_VIDEODRIVER=dummy shows nothing: the game runs headless rather than in a window nobody sees.
        {"windowed on a driver without a screen", "dummy", "", "running headless"},
        {"no display falls back to headless", "no-such-driver", "", "running headless"},
    };
    const fs::path root = fs::temp_directory_path() / ("tr-exe-" + std::to_string(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path shot = root / "last.png", log = root / "stderr.txt";
        const std::string command =
            std::string("SDL_VIDEODRIVER=") + c.environment + " SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null " +
            kExecutable.string() + " " + c.options + " --frames 5 --size 640x360 --data-dir " +
            (root / "data").string() + " --screenshot " + shot.string() + " 2> " + log.string();
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << errors;
        EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
        if (c.message) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        }
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr) << errors;
        EXPECT_EQ(image->w, 640);
        EXPECT_EQ(image->h, 360);
        SDL_FreeSurface(image);
    }
    fs::remove_all(root);
}

// A data folder on a file size limit (ulimit -f): the store's writes fail and are reported as on a
// full disk; the game is not killed by SIGXFSZ halfway through a save.
TEST(GameExecutableTest, AFileSizeLimitFailsWritesInsteadOfKillingTheGame) {
    if (!fs::exists(kExecutable)) GTEST_SKIP() << "the game is not built: " << kExecutable;
    const fs::path root = fs::temp_directory_path() / ("tr-fsize-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path log = root / "stderr.txt";
    const std::string command = "ulimit -f 2; SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null " +
                                kExecutable.string() + " --headless --frames 30 --data-dir " +
                                (root / "data").string() + " 2> " + log.string();
    const int status = std::system(command.c_str()); // a shell: 153 = killed by SIGXFSZ
    std::ifstream in(log);
    const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << errors;
    EXPECT_FALSE(WIFSIGNALED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    fs::remove_all(root);
}

// A headless run with no race and no --frames has nobody to play it: it ends on its own (it used to
// loop at full speed until killed). timeout stops a regression after a minute instead of never.
TEST(GameExecutableTest, AHeadlessRunWithoutARaceEnds) {
    if (!fs::exists(kExecutable)) GTEST_SKIP() << "the game is not built: " << kExecutable;
    const fs::path root = fs::temp_directory_path() / ("tr-idle-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path log = root / "stderr.txt";
    const std::string command = "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null timeout 60 " +
                                kExecutable.string() + " --headless --data-dir " + (root / "data").string() +
                                " 2> " + log.string();
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_NE(errors.find("ending after 600 frames"), std::string::npos) << errors;
    fs::remove_all(root);
}

} // namespace
