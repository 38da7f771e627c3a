/*
 * Runs a real Window on SDL's dummy video driver and checks what one engine frame does with the
 * events waiting in SDL's queue. A test pushes events or resizes the window, calls Frame, and then
 * reads the result from the window, the engine, the renderer or the canvas size. The window, the
 * engine and its renderer depend on each other, so the fixture builds them in that order and takes
 * them down in reverse.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/app/WindowSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace {

// A window on SDL's dummy video driver with a Renderer drawing through it, pumped by an engine.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video starts, so it has to be set before the window
        // opens. The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates the tests within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("tr-window-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        WindowDef def;
        def.allowInvisibleDriver = true; // the tests' windows live on the dummy driver
        def.width = 320;
        def.height = 200;
        window = Window::Open(def);
        // A failure here skips the test body, but TearDown still runs, which is why TearDown
        // checks the window for null.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Window::Current(), window.get());
        engine = std::make_unique<Engine>();
        engine->AddSystem(std::make_unique<WindowSystem>(*window));
        renderer = engine->AddSystem(
            std::make_unique<Renderer>(window->SdlRenderer(), window->PixelWidth(), window->PixelHeight()));
        window->SetRenderTarget(renderer);
        window->screenshotFolder = folder.string();
    }
    void TearDown() override {
        // The window holds a plain pointer to a renderer that the engine owns, so it is cleared
        // before the engine is destroyed.
        if (window) window->SetRenderTarget(nullptr);
        engine.reset();
        window.reset();
        // The canvas size is shared by the whole process and still holds this window's pixels;
        // without this line the next test would start with them.
        Canvas::SetScreenSize({1920, 1080});
        std::error_code ec;
        // The error_code form does not throw, so a folder that can't be removed does not fail the
        // test.
        std::filesystem::remove_all(folder, ec);
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // number on error. The assertion leaves only this helper, so the calling test goes on after a
    // failure.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PressKey(SDL_Scancode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->Sdl());
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = key;
        Push(e);
    }

    std::filesystem::path folder;
    std::unique_ptr<Window> window; // outlives the engine, whose renderer uses its SDL renderer
    std::unique_ptr<Engine> engine;
    // Owned by the engine; it dangles once the engine is reset.
    Renderer* renderer = nullptr;
};

TEST_F(WindowTest, ClosingTheWindowAsksTheEngineToQuit) {
    // A frame without a quit event comes first, to show that the request does not come from merely
    // running.
    engine->Frame(1.0 / 60.0);
    EXPECT_FALSE(engine->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    engine->Frame(1.0 / 60.0);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(WindowTest, EveryEventReachesTheRawListenersAfterTheWindowHandledIt) {
    struct Listener {
        Window* window;
        int keys = 0;
        bool sawFocusAlreadyLost = false;
        void On(const SDL_Event* e) {
            if (e->type == SDL_KEYDOWN) ++keys;
            // The focus is read inside the callback, since a check after the frame could not tell
            // whether the window or the listener had handled the event first.
            if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                sawFocusAlreadyLost = !window->HasFocus();
        }
    } listener{window.get()};
    window->rawEvent.Add(&listener, &Listener::On);
    PressKey(SDL_SCANCODE_B);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window->Sdl());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    engine->Frame(1.0 / 60.0);
    EXPECT_EQ(listener.keys, 1);
    EXPECT_TRUE(listener.sawFocusAlreadyLost);
    // The listener is a local variable, so it has to leave the event before the test returns.
    window->rawEvent.Remove(&listener, &Listener::On);
}

TEST_F(WindowTest, ResizingPassesThePixelSizeToTheRendererAndTheUi) {
    EXPECT_EQ(Canvas::ScreenSize(), (Vector2{320, 200}));
    SDL_SetWindowSize(window->Sdl(), 400, 300);
    // One frame is enough to bring the new size from SDL to the window, the renderer and the
    // canvas.
    engine->Frame(1.0 / 60.0);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->PixelWidth(), 400);
    EXPECT_EQ(window->PixelHeight(), 300);
    EXPECT_EQ(renderer->Width(), 400);
    EXPECT_EQ(renderer->Height(), 300);
    EXPECT_EQ(Canvas::ScreenSize(), (Vector2{400, 300}));
}

TEST_F(WindowTest, F12SavesTheNextFrameIntoTheScreenshotFolder) {
    PressKey(SDL_SCANCODE_F12);
    // The same frame handles the key and writes the picture. The folder is new for each test, so
    // exactly one file is expected in it.
    engine->Frame(1.0 / 60.0);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ASSERT_EQ(entry.path().extension(), ".png");
        SDL_Surface* shot = IMG_Load(entry.path().string().c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        EXPECT_EQ(shot->w, 320);
        EXPECT_EQ(shot->h, 200);
        SDL_FreeSurface(shot);
        ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(WindowTest, CloseIsIdempotentAndAClosedWindowIgnoresPumping) {
    window->SetRenderTarget(nullptr);
    engine.reset(); // the renderer goes before the window's SDL renderer
    window->Close();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(Window::Current(), nullptr);
    // Pumping, going fullscreen and closing again must all be harmless now. TearDown then clears
    // the render target of the closed window once more.
    window->PumpEvents();
    window->SetFullscreen(true);
    EXPECT_FALSE(window->IsFullscreen());
    window->Close();
}

} // namespace
