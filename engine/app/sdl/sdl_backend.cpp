/*
 * Connects the frame loop to an SDL window with an OpenGL context. Init must succeed before frames
 * run; after that Poll translates SDL's events into engine events, Present swaps the buffers, and
 * EndFrame either sleeps on a still scene or holds the loop near 60 frames a second.
 * NextFrameDelta and EndFrame share lastCounter_, which is how waiting time is kept out of the
 * frame step. Positions and sizes passed to the engine are in drawable pixels with the origin at
 * the bottom left, while the remembered window placement stays in SDL's window units.
 */
#include "engine/app/sdl/sdl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/sdl/sdl_keys.h"
#include "engine/app/window_geometry.h"
#include "engine/core/application.h"

namespace engine {

namespace {
// The usable bounds leave out areas such as task bars; the full bounds stand in when SDL cannot
// tell them. A display that reports neither is skipped, so the list may be shorter than SDL's
// count, or empty.
std::vector<PixelRect> Displays() {
    std::vector<PixelRect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}
}  // namespace

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

SdlBackend::~SdlBackend() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // The order matters: the context goes before the window it was created with, and the video
    // system shuts down after both.
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlBackend::Init(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return std::string("cannot start the video system: ") + SDL_GetError();
#ifdef __ANDROID__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before that.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Phones pause the game from the app's own handler; the touch pointer is not a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    // Flat-shaded models want smooth edges; a system without multisampling still gets a window.
    // RAILWRIGHT_MSAA sets the sample count (0: none), for weak or software-rendered displays.
    int samples = 4;
    // Text that is not a number reads as 0 and turns multisampling off; 99 is cut to 16.
    if (const char* v = std::getenv("RAILWRIGHT_MSAA")) samples = std::clamp(std::atoi(v), 0, 16);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    // An empty x or y becomes SDL's centred position below. With restorePlacement_ set, the
    // remembered placement may replace the requested size as well.
    WindowPlacement place{width, height, std::nullopt, std::nullopt, false};
    if (restorePlacement_) place = RestoreWindowPlacement(Displays(), width, height);
    width = place.width;
    height = place.height;
    const int x = place.x.value_or(SDL_WINDOWPOS_CENTERED);
    const int y = place.y.value_or(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow("Railwright", x, y, width, height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // This covers a failed window as well as a failed context. Multisampling is part of the format
    // a window is created with, so the window has to be built again rather than only the context
    // retried.
    if (!context_) {
        if (window_) SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow("Railwright", x, y, width, height, flags);
        if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_) return std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Asks for swaps that wait for the display's refresh.
    SDL_GL_SetSwapInterval(1);
    ApplyScreenSaver();
    // Windowed first, so that leaving the full screen comes back to the remembered window.
    if (place.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // On a high-density display the drawable is larger than the window size in SDL's units, so the
    // engine's screen size is taken from the drawable.
    Screen::width = drawableWidth();
    Screen::height = drawableHeight();
    // Started last, so the first frame's step does not include the time spent opening the window.
    lastCounter_ = SDL_GetPerformanceCounter();
    return {};
}

int SdlBackend::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int SdlBackend::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlBackend::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlBackend::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) return;
    const bool on = !fullscreen();
    // Must come before the switch, because RememberPlacement does nothing once the window is full
    // screen.
    if (on) RememberPlacement();
    // When SDL refuses the switch, the remembered mode stays as it was.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    RememberFullscreen(on);
}

void SdlBackend::RememberPlacement() {
    if (!window_ || fullscreen()) return;
    // A maximized or minimized window does not have the rectangle to come back to, so the last
    // normal one is kept.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    PixelRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    RememberWindowRect(r);
}

void SdlBackend::SetIcon(int width, int height, const std::vector<uint8_t>& rgba) {
    // The copy below trusts the buffer's size, so it must match exactly: a 32 by 32 icon needs
    // 4096 bytes.
    if (!window_ || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    // SDL's rows run from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Flips the rows: with height 32, row 0 of the surface takes source row 31. The surface may
    // pad its rows, so the target advances by pitch and the source by the packed row size.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(icon->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(icon->pitch),
                    rgba.data() + row * static_cast<size_t>(height - 1 - y), row);
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

// Poll calls this every frame; comparing with the last applied value means SDL is called only when
// the flag changes.
void SdlBackend::ApplyScreenSaver() {
    // The screen stays awake while the game asks for it (Application::keepScreenOn).
    if (screenKeptOn_ == Application::keepScreenOn) return;
    screenKeptOn_ = Application::keepScreenOn;
    if (screenKeptOn_)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlBackend::Poll(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    ApplyScreenSaver();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // SDL reports the mouse in window units. A window 800 wide with a drawable of 1600 gives sx =
    // 2, so x = 100 becomes 200. The lower limit of 1 avoids dividing by zero.
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(1, winW));
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(1, winH));
    const float h = static_cast<float>(drawableHeight());
    // With a drawable height of 1200 and sy = 2, a mouse y of 100 becomes 1200 - 200 = 1000.
    auto pointer = [&](InputEvent::Type t, int x, int y, int code) {
        InputEvent e;
        e.type = t;
        e.x = static_cast<float>(x) * sx;
        e.y = h - static_cast<float>(y) * sy;  // origin at the bottom left
        e.code = code;
        input.push_back(e);
    };
    // Finger positions arrive as fractions of the window, so they are multiplied by the drawable
    // size instead of sx and sy: f.y = 0.25 at height 1200 gives 900.
    auto touch = [&](InputEvent::Type t, const SDL_TouchFingerEvent& f) {
        InputEvent e;
        e.type = t;
        e.x = f.x * static_cast<float>(drawableWidth());
        e.y = h - f.y * h;
        // SDL's finger id has 64 bits; the mask keeps the low 31, so the code fits and is never
        // negative.
        e.code = static_cast<int32_t>(f.fingerId & 0x7fffffff);
        input.push_back(e);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                app.push_back({AppEvent::Type::Quit, 0, 0});
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                app.push_back({AppEvent::Type::Pause, 0, 0});
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app.push_back({AppEvent::Type::Resume, 0, 0});
                break;
            case SDL_WINDOWEVENT:
                // This event follows size changes made by the program as well as by the user. The
                // drawable is asked again because the event itself carries window units.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    app.push_back({AppEvent::Type::Resize, drawableWidth(), drawableHeight()});
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    ev.window.event == SDL_WINDOWEVENT_MOVED)
                    RememberPlacement();
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    ev.window.event == SDL_WINDOWEVENT_HIDDEN)
                    app.push_back({AppEvent::Type::Pause, 0, 0});
                if (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                    ev.window.event == SDL_WINDOWEVENT_SHOWN)
                    app.push_back({AppEvent::Type::Resume, 0, 0});
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
                    app.push_back({AppEvent::Type::Expose, 0, 0});
                break;
            case SDL_MOUSEMOTION:
                pointer(InputEvent::Type::PointerMove, ev.motion.x, ev.motion.y, 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left is the touch pointer (0); right and middle follow the usual numbering.
                int b = ev.button.button == SDL_BUTTON_LEFT    ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT ? 1
                                                               : 2;
                // Any button other than left or right is reported as 2.
                pointer(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                       : InputEvent::Type::PointerUp,
                        ev.button.x, ev.button.y, b);
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent e;
                e.type = InputEvent::Type::Scroll;
                // For a scroll, y holds the wheel's steps, not a position, so it is neither scaled
                // nor flipped.
                e.y = static_cast<float>(ev.wheel.y);
                input.push_back(e);
                break;
            }
            case SDL_FINGERDOWN:
                touch(InputEvent::Type::TouchDown, ev.tfinger);
                break;
            case SDL_FINGERMOTION:
                touch(InputEvent::Type::TouchMove, ev.tfinger);
                break;
            case SDL_FINGERUP:
                touch(InputEvent::Type::TouchUp, ev.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key yields one KeyDown and one KeyUp; the system's repeats are dropped.
                if (ev.key.repeat) break;
                int32_t k = EngineKeyOf(ev.key.keysym.sym);
                // Zero means that the key has no engine code, and no event is sent for it.
                if (!k) break;
                InputEvent e;
                e.type =
                    ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                e.code = k;
                input.push_back(e);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.type = InputEvent::Type::Text;
                // Typed text travels apart from the key events, so one key press can produce both
                // a KeyDown and a Text event.
                e.text = ev.text.text;
                input.push_back(e);
                break;
            }
            default:
                break;
        }
    }
}

float SdlBackend::NextFrameDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    // Each step runs from the previous call to this one, so calling twice in a frame would split
    // its time.
    lastCounter_ = now;
    return static_cast<float>(dt);
}

void SdlBackend::Present() {
    // The swap comes first, so the clear below prepares the back buffer for the next frame and
    // does not wipe the one being shown.
    SDL_GL_SwapWindow(window_);
    // Without a renderer the frame is at least a clean sky colour.
    if (presentClears_) {
        glViewport(0, 0, drawableWidth(), drawableHeight());
        glClearColor(0.53f, 0.71f, 0.85f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

void SdlBackend::EndFrame(double idleSeconds) {
    const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (idleSeconds > 0) {
        const uint64_t start = SDL_GetPerformanceCounter();
        // With a null event SDL leaves what arrived in the queue for the next Poll. Rounding up
        // keeps a short wait from becoming 0 ms: 0.0004 s waits up to 1 ms.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(idleSeconds * 1000.0)));
        // lastCounter_ is moved on by the wait rather than set to the present, so the time spent
        // working still counts: 4 ms of work and a 500 ms wait give a next step of about 4 ms.
        const uint64_t waited = SDL_GetPerformanceCounter() - start;
        // The wait belongs to no frame: the next frame's step starts after it.
        lastCounter_ += waited;
        idle_ += static_cast<double>(waited) / freq;
        // Zero makes the next paced frame start a new count, since the old target lies before the
        // wait.
        paceTarget_ = 0;
        return;
    }
    if (!pacing_) return;
    const auto period = static_cast<uint64_t>(freq / 60.0);
    const uint64_t now = SDL_GetPerformanceCounter();
    // paceTarget_ is when this frame began; a late frame starts the count afresh instead of
    // hurrying the next ones.
    const uint64_t next = paceTarget_ + period;
    if (paceTarget_ == 0 || now >= next) {
        paceTarget_ = now;
        return;
    }
    // The target advances by one whole period, not to the moment of waking, so small oversleeps do
    // not add up. In milliseconds: from a target of 100 with now at 110, next is about 116.7 and
    // the sleep 6.7; with now at 120 the branch above restarts at 120 without sleeping.
    paceTarget_ = next;
    std::this_thread::sleep_for(
        std::chrono::duration<double>(static_cast<double>(next - now) / freq));
}

double SdlBackend::TakeIdleSeconds() {
    // Reading clears the total, so no wait is handed out twice.
    return std::exchange(idle_, 0.0);
}

}  // namespace engine
