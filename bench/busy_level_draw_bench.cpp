// The busy level (bench/busy_level.h) drawn in a real GL context (run it under Xvfb, or on a
// desktop), against an empty frame (clear and swap) measured in the same run, at 1280 x 720 and
// 1920 x 1080. The simulation steps headless; each timed frame is that step's picture rendered
// and swapped, waited for with glFinish. Reports the median times (wall, and the processor
// time of all the process's threads), their ratios, and the draw calls and triangles of a frame.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/busy_level.h"
#include "bench/gl_timing.h"
#include "engine/app/sdl/sdl_backend.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/scene_renderer.h"

using namespace engine;
using busy::BusyLevel;

namespace {

void BM_BusyLevelDrawn(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    SdlBackend window;
    if (std::string err = window.Init(w, h); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    window.SetClearOnPresent(false);
    SDL_GL_SetSwapInterval(0);  // measure the work, not the display's refresh
    {
        GlRenderDevice device;
        if (!device.error().empty()) {
            state.SkipWithError(device.error().c_str());
            return;
        }
        auto timed = [&](auto&& draw) { return gl_timing::TimedFrame(window.window(), draw); };
        BusyLevel level(busy::kLines, w, h);
        const double travelled0 = BusyLevel::Travelled();
        SceneRenderer renderer;
        for (int i = 0; i < 5; ++i)  // first uploads
            timed([&] { renderer.Render(device, w, h); });
        // Empty and drawn frames taken in turn, so that both see the same machine.
        std::vector<gl_timing::FrameCost> empty, full;
        for (auto _ : state) {
            empty.push_back(gl_timing::EmptyFrame(window.window(), device, w, h));
            level.app->Frame();
            full.push_back(timed([&] { renderer.Render(device, w, h); }));
        }
        if (!(BusyLevel::Travelled() > travelled0)) state.SkipWithError("the trains stood still");
        gl_timing::ReportAgainstEmpty(state, empty, full);
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["shadow_draw_calls"] = renderer.stats().shadowDrawCalls;
        state.counters["triangles"] = renderer.stats().triangles;
        state.counters["shadow_map_redrawn"] = renderer.stats().shadowMapRedrawn;
    }
}
BENCHMARK(BM_BusyLevelDrawn)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
