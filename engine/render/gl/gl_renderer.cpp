/*
 * Ties the scene renderer to the window through one shared device and window pointer.
 * InstallGlRenderer sets both and adds the render hook; the hook and RedrawForCapture both draw
 * through DrawFrame, which does nothing once ShutdownGlRenderer has cleared the device.
 */
#include "engine/render/gl/gl_renderer.h"

#include <SDL.h>

#include <cstdio>

#include "engine/app/app.h"
#include "engine/core/application.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/scene_renderer.h"

namespace engine {

namespace {
// Not destroyed at exit: by then the GL context may be gone. ShutdownGlRenderer frees it while
// the context lives.
GlRenderDevice* g_device = nullptr;
SDL_Window* g_window = nullptr;

void DrawFrame() {
    if (!g_device || !g_window) return;
    int w = 0, h = 0;
    // Asked anew for each draw, so a resized window takes effect at the next one.
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    MainSceneRenderer().Render(*g_device, w, h);
}
}  // namespace

bool InstallGlRenderer(void* sdlWindow) {
    if (g_device) return true;
    if (!sdlWindow) {
        std::fprintf(stderr, "railwright: no window to draw in\n");
        return false;
    }
    g_window = static_cast<SDL_Window*>(sdlWindow);
    g_device = new GlRenderDevice();
    if (!g_device->error().empty()) {
        // Back to null before any hook is added, so a later call can try again.
        delete g_device;
        g_device = nullptr;
        return false;
    }
    App::AddRenderHook([](Scene&) { DrawFrame(); });
    return true;
}

bool RedrawForCapture() {
    if (!g_device) return false;
    DrawFrame();
    return true;
}

void ShutdownGlRenderer() {
    delete g_device;
    g_device = nullptr;
}

}  // namespace engine
