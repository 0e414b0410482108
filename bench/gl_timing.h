#pragma once
// Shared by the benchmarks that draw in a real GL context: a frame's time until it is on screen,
// the empty frame they are measured against, and medians.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/render_device.h"

namespace gl_timing {

// Milliseconds for draw() and the swap, waited for with glFinish.
template <class Draw>
double TimedFrame(SDL_Window* window, Draw&& draw) {
    const auto t0 = std::chrono::steady_clock::now();
    draw();
    SDL_GL_SwapWindow(window);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The empty frame: clear and swap.
inline double EmptyFrame(SDL_Window* window, engine::RenderDevice& device, int w, int h) {
    return TimedFrame(window, [&] {
        device.BeginFrame(w, h);
        device.Clear(engine::Color::Hex(0x87B5D9));
        device.EndFrame();
    });
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace gl_timing
