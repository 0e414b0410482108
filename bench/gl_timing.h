#pragma once
// Shared by the benchmarks that draw in a real GL context: a frame's time until it is on screen,
// the empty frame they are measured against, and medians.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/render/render_device.h"

namespace gl_timing {

// Milliseconds of the whole process's processor time (all threads: a software renderer draws
// on several).
inline double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Milliseconds of processor time of the calling thread alone.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// One frame's cost: wall milliseconds until it is on screen, and the processor time the process
// spent on it meanwhile. On a loaded machine the wall time swings with the other work; the
// processor time is the steadier figure of the work itself. Of that, the calling thread's
// share: llvmpipe shades vertices and sets up and bins triangles on it, and its drawing
// threads take a batch only once it is binned, with the caller waiting, so this part adds to
// the wall time whole.
struct FrameCost {
    double wallMs = 0, cpuMs = 0, callerCpuMs = 0;
};

// draw() and the swap, waited for with glFinish.
template <class Draw>
FrameCost TimedFrame(SDL_Window* window, Draw&& draw) {
    const double c0 = ProcessCpuMs(), t0Cpu = ThreadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    draw();
    SDL_GL_SwapWindow(window);
    glFinish();
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return {wall, ProcessCpuMs() - c0, ThreadCpuMs() - t0Cpu};
}

// The empty frame: clear and swap.
inline FrameCost EmptyFrame(SDL_Window* window, engine::RenderDevice& device, int w, int h) {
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

// The medians of the empty and the drawn frames and their ratios, wall and processor time, and
// the calling thread's processor time, as the benchmark's counters.
inline void ReportAgainstEmpty(benchmark::State& state, const std::vector<FrameCost>& empty,
                               const std::vector<FrameCost>& full) {
    auto median = [](const std::vector<FrameCost>& v, double FrameCost::*field) {
        std::vector<double> x;
        for (const FrameCost& c : v)
            x.push_back(c.*field);
        return Median(std::move(x));
    };
    const double e = median(empty, &FrameCost::wallMs), f = median(full, &FrameCost::wallMs);
    const double ec = median(empty, &FrameCost::cpuMs), fc = median(full, &FrameCost::cpuMs);
    state.counters["empty_ms"] = e;
    state.counters["frame_ms"] = f;
    state.counters["ratio_to_empty"] = e > 0 ? f / e : 0;
    state.counters["empty_cpu_ms"] = ec;
    state.counters["frame_cpu_ms"] = fc;
    state.counters["cpu_ratio_to_empty"] = ec > 0 ? fc / ec : 0;
    state.counters["empty_caller_cpu_ms"] = median(empty, &FrameCost::callerCpuMs);
    state.counters["frame_caller_cpu_ms"] = median(full, &FrameCost::callerCpuMs);
}

}  // namespace gl_timing
