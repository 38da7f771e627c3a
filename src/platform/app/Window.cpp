#include "platform/app/Window.h"

#include <SDL.h>
#include <ctime>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
Window* current = nullptr;
}

Window* Window::Current() { return current; }

std::unique_ptr<Window> Window::Open(const WindowDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window: no video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch comes as finger events; mouse events made up from touches would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                 def.height, flags);
    if (!w->window) {
        Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer = SDL_CreateRenderer(w->window, -1, rflags);
    if (!w->renderer) {
        Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer) {
        Log::Error(std::string("window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
        return nullptr;
    }
    w->fullscreen = def.fullscreen;
    w->UpdateSize();
    if (Application::ScreenNeverSleeps()) SDL_DisableScreenSaver();
    w->ApplyConfinement();
    current = w.get();
    return w;
}

Window::~Window() {
    Shutdown();
    if (current == this) current = nullptr;
}

void Window::Shutdown() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

void Window::UpdateSize() {
    if (!renderer) return;
    SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
    if (renderTarget) renderTarget->SetOutputSize(pixelWidth, pixelHeight);
}

void Window::ApplyConfinement() {
    if (window) SDL_SetWindowGrab(window, Application::PointerConfined() && focused ? SDL_TRUE : SDL_FALSE);
}

void Window::SetFullscreen(bool on) {
    if (!window) return;
    fullscreen = on;
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

void Window::PumpEvents() {
    if (!window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (Engine* engine = Engine::Current()) engine->RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
                focused = false;
                ApplyConfinement();
                focusChanged.Invoke(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
                focused = true;
                ApplyConfinement();
                focusChanged.Invoke(true);
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullscreen(!fullscreen);
            if (e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_F12 && renderTarget) {
                std::string name = screenshotFolder + "/screenshot-" + std::to_string(std::time(nullptr)) + "-" +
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
