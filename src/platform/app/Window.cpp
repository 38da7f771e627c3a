#include "platform/app/Window.h"

#include <SDL.h>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Browser.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

Window* current = nullptr;

// Whether the machine shows a graphics device that OpenGL could drive. Without one, OpenGL runs on
// a CPU rasteriser (llvmpipe), which here drew a race frame at half the speed of SDL's own software
// renderer with our copy path, used 15 threads of its own and took 90 MB more memory. Only asked on
// desktop Linux, where the device nodes tell; elsewhere a device is assumed.
bool HasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// Whether an OpenGL renderer that SDL made runs on a CPU rasteriser after all (a device node that the
// driver does not use, a container without the device).
bool IsSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string text = reinterpret_cast<const char*>(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (text.find(cpu) != std::string::npos) return true;
    return false;
}

} // namespace

Window* Window::Current() {
    return current;
}

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->videoStarted = true;
    // With no display SDL settles for a driver that draws nowhere, and SDL_VIDEODRIVER=dummy asks
    // for one: either way a window there would be a game nobody sees.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !def.allowInvisibleDriver) {
        Log::Error("window: no display (SDL's \"" + driver + "\" video driver shows nothing)");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch comes as finger events; mouse events made up from touches would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                 def.height, flags);
    if (!w->window) {
        Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr; // the destructor stops video again
    }
    // A renderer named in SDL_RENDER_DRIVER is used as asked. Otherwise a machine without a
    // graphics device draws with SDL's software renderer straight to the window (no OpenGL at all:
    // SDL would present its picture through OpenGL otherwise).
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    bool software = !driverChosen && !HasGraphicsDevice();
    if (!software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        w->renderer = SDL_CreateRenderer(w->window, -1, rflags);
        if (!w->renderer) {
            Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() +
                         "); drawing in software");
            software = true;
        } else if (!driverChosen && IsSoftwareGl(w->renderer)) {
            SDL_DestroyRenderer(w->renderer);
            w->renderer = nullptr;
            software = true;
        }
    }
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer) {
        Log::Error(std::string("window: no renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer, &info) == 0)
        w->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->fullscreen = def.fullscreen;
    w->UpdateSize();
    w->screenSaverOff = !SDL_IsScreenSaverEnabled();
    w->ApplyRequests();
    current = w.get();
    return w;
}

Window::~Window() {
    Close();
}

void Window::Close() {
    if (current == this) current = nullptr;
    renderTarget = nullptr;
    if (window) SDL_SetWindowGrab(window, SDL_FALSE);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = false;
    }
}

bool Window::IsMinimized() const {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

double Window::RefreshInterval() const {
    return refreshRate > 0 ? 1.0 / refreshRate : 1.0 / 60.0;
}

void Window::SetRenderTarget(Renderer* target) {
    renderTarget = target;
    if (renderTarget && renderer) renderTarget->SetOutputSize(pixelWidth, pixelHeight);
}

void Window::UpdateSize() {
    if (!window) return;
    SDL_GetWindowSize(window, &width, &height);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) != 0)
        SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    if (renderTarget) renderTarget->SetOutputSize(pixelWidth, pixelHeight);
    // Moving to another display (or a mode change) comes through here too.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    refreshRate =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? std::max(mode.refresh_rate, 0) : 0;
    Canvas::SetScreenSize({static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
}

void Window::ApplyConfinement() {
    if (window) SDL_SetWindowGrab(window, Application::PointerConfined() && focused ? SDL_TRUE : SDL_FALSE);
}

void Window::ApplyRequests() {
    ApplyConfinement();
    const bool neverSleep = Application::ScreenNeverSleeps();
    if (neverSleep != screenSaverOff) {
        neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        screenSaverOff = neverSleep;
    }
}

void Window::SetFullscreen(bool on) {
    if (!window) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullscreen = on;
    UpdateSize();
}

void Window::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: UpdateSize(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
        // The picture may be gone: the next frame is drawn even if nothing changed.
        if (renderTarget) renderTarget->Invalidate();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
    // A page that is hidden (another tab, the phone's home screen) is left as a window that lost
    // its focus, and shown again as one that has it; the browser does not always say both.
    case SDL_WINDOWEVENT_HIDDEN:
        if (Browser::kInBrowser) SetFocused(false);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        if (Browser::kInBrowser) SetFocused(true);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // With one window SDL follows this with SDL_QUIT; asking here too keeps that true if a
        // second window (a tool) is ever open.
        if (Engine* engine = Engine::Current()) engine->RequestQuit();
        break;
    default: break;
    }
}

void Window::SetFocused(bool on) {
    if (focused == on) return;
    focused = on;
    ApplyConfinement();
    focusChanged.Invoke(on);
}

void Window::PumpEvents() {
    if (!window) return;
    // Confinement and screen sleep are requests the game may change at any time.
    ApplyRequests();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (Engine* engine = Engine::Current()) engine->RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == SDL_GetWindowID(window)) HandleWindowEvent(e);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat != 0) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullscreen(!fullscreen);
            if (e.key.keysym.scancode == SDL_SCANCODE_F12 && renderTarget) {
                std::string name = screenshotFolder.empty() ? std::string() : screenshotFolder + "/";
                name += "screenshot-" + std::to_string(std::time(nullptr)) + "-" +
                        std::to_string(++screenshotCount) + ".png";
                renderTarget->RequestScreenshot(name);
            }
            break;
        default: break;
        }
        rawEvent.Invoke(&e);
    }
}

} // namespace platform
