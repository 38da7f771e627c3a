// Window: the SDL window the game is played in, with an accelerated (vsync) or software renderer.
// Resizable and high-DPI aware; F11 (or --fullscreen) toggles full screen, F12 saves a screenshot
// into the data folder. Its PumpEvents hands every SDL event to the listeners of rawEvent (the input
// layer), turns window close into the engine's quit request, and reports focus changes (a race
// pauses when the window loses focus; the pointer confinement is released meanwhile).
#pragma once

#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/core/Event.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class Renderer;

struct WindowDef {
    std::string title = "Tether Rally";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window : public EngineSystem {
public:
    // Null (after logging why) when no window can be opened.
    static std::unique_ptr<Window> Open(const WindowDef& def);
    ~Window() override;

    static Window* Current();

    void PumpEvents() override;
    void Shutdown() override;

    SDL_Window* Sdl() const { return window; }
    SDL_Renderer* SdlRenderer() const { return renderer; }
    // Drawable size in pixels (larger than the window size on high-DPI screens).
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    bool HasFocus() const { return focused; }

    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen; }
    // Where F12 saves its pictures.
    std::string screenshotFolder;

    Event<const SDL_Event*> rawEvent;
    Event<bool> focusChanged;

    // The renderer that draws into this window (made by the caller, sized on resize).
    Renderer* renderTarget = nullptr;

private:
    Window() = default;
    void UpdateSize();
    void ApplyConfinement();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool focused = true;
    bool fullscreen = false;
    int screenshotCount = 0;
};

} // namespace platform
