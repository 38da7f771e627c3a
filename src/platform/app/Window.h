// Window: the SDL window the game is played in, with an accelerated (vsync) or software renderer.
// Resizable and high-DPI aware; F11 (or --fullscreen) toggles full screen, F12 saves a screenshot
// into the data folder. PumpEvents hands every SDL event to the listeners of rawEvent (the input
// layer), turns window close into the engine's quit request, and reports focus changes (a race
// pauses when the window loses focus; the pointer confinement is released meanwhile).
//
// Ownership: whoever opens the window owns it and must keep it until every Renderer drawing
// through SdlRenderer() is gone, because SDL frees a renderer's textures with the renderer. The
// game therefore keeps the window outside the engine (which owns the Renderer) and lets a
// WindowSystem pump it at the start of each frame.
//
// Sizes: Width()/Height() are window coordinates (what SDL's mouse events use); PixelWidth()/
// PixelHeight() are the drawable in pixels (larger on high-DPI screens), which is what the
// renderer and the UI work in. Opening and every resize pass the pixel size on to the render
// target and to Canvas::SetScreenSize, so the UI lays out for the new size in the same frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class Renderer;

struct WindowDef {
    std::string title = "Tether Rally";
    int width = 1280; // window coordinates
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // SDL's "dummy" and "offscreen" video drivers show nothing: a game window there is a game nobody
    // sees, so Open refuses them (the game then runs headless) unless this is set, as tests do.
    bool allowInvisibleDriver = false;
};

class Window {
public:
    // Null (after logging why) when no window can be opened, e.g. there is no display.
    static std::unique_ptr<Window> Open(const WindowDef& def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The most recently opened window that is still open, or null.
    static Window* Current();

    // Polls every pending SDL event: handles quit, resize, focus, F11 and F12, then raises
    // rawEvent with it. Does nothing once closed.
    void PumpEvents();
    // Frees the SDL renderer and window (idempotent; the destructor calls it). Renderers drawing
    // through SdlRenderer() must be gone by then.
    void Close();
    bool IsOpen() const { return window != nullptr; }

    SDL_Window* Sdl() const { return window; }
    SDL_Renderer* SdlRenderer() const { return renderer; }
    int Width() const { return width; }
    int Height() const { return height; }
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    bool HasFocus() const { return focused; }
    // Whether presenting waits for the display (false for the software fallback): a loop without
    // it should pace itself.
    bool HasVsync() const { return vsync; }
    // The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int RefreshRate() const { return refreshRate; }
    // Minimised or hidden: presenting may not wait for the display then either.
    bool IsMinimized() const;
    // Seconds between two refreshes of the window's display (1/60 when SDL does not know).
    double RefreshInterval() const;

    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen; }

    // The renderer that draws into this window: it is resized with the window and takes the F12
    // screenshots. Not owned; clear it before that renderer goes away.
    void SetRenderTarget(Renderer* target);
    Renderer* RenderTarget() const { return renderTarget; }

    // Where F12 saves its pictures.
    std::string screenshotFolder;

    Event<const SDL_Event*> rawEvent;
    Event<bool> focusChanged;

private:
    Window() = default;
    void UpdateSize();
    void ApplyConfinement();
    // Pointer confinement and screen sleep follow the Application requests.
    void ApplyRequests();
    void HandleWindowEvent(const SDL_Event& e);
    // Records a focus change and tells focusChanged (nothing when it is no change).
    void SetFocused(bool on);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Renderer* renderTarget = nullptr;
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int refreshRate = 0;
    bool focused = true;
    bool fullscreen = false;
    bool vsync = false;
    bool videoStarted = false;
    bool screenSaverOff = false;
    int screenshotCount = 0;
};

} // namespace platform
