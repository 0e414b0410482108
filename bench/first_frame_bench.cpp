// Start-up to the first drawn frame in a real GL context (run it under Xvfb, or on a desktop):
// opening the window and its GL device, then either clearing and showing an empty frame, or
// building the level scene (terrain, forest, HUD, panels; no level script) and drawing its
// first frame. Each iteration starts from nothing and ends when the frame is on screen
// (glFinish after the swap). Whole-process start-up (loading the program, the first scene's
// level script) is measured from outside with `railwright --stats` (first_frame_ms).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/app/sdl/sdl_backend.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/scene_renderer.h"
#include "level/list_of_cities.h"
#include "scenes/level_scene.h"
#include "track/list_of_rails.h"
#include "trains/list_of_trains.h"

using namespace engine;

namespace {

// Argument: 1 the level scene, 0 an empty frame.
void BM_FirstFrame(benchmark::State& state) {
    const bool level = state.range(0) != 0;
    if (!DisplayAvailable()) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    char dir[] = "/tmp/railwright-first-frame-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Application::InitDataPath(dir);
    using Clock = std::chrono::steady_clock;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            SdlBackend window;
            if (std::string err = window.Init(1280, 720); !err.empty()) {
                state.SkipWithError(err.c_str());
                break;
            }
            window.SetClearOnPresent(false);
            GlRenderDevice device;
            if (level) {
                App app(std::make_unique<HeadlessBackend>());
                app.Init(1280, 720);
                game::RegisterLevelScenePrefabs();
                SceneManager::Register("first", [](Scene& s) {
                    game::LevelSceneOptions options;
                    options.runtime = false;
                    game::BuildLevelScene(s, options);
                });
                SceneManager::LoadScene("first");
                app.SetDrawing(false);
                app.Frame();
                SceneRenderer renderer;
                renderer.Render(device, 1280, 720);
                SDL_GL_SwapWindow(window.window());
                glFinish();
                total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                app.Shutdown();
                SceneManager::Reset();
                game::ListOfTrains::Clear();
                game::ListOfCities::Clear();
                game::ListOfRails::Clear();
            } else {
                device.BeginFrame(1280, 720);
                device.Clear(Color::Hex(0x87B5D9));
                device.EndFrame();
                SDL_GL_SwapWindow(window.window());
                glFinish();
                total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            }
        }
    }
    state.counters["first_frame_ms"] =
        total / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FirstFrame)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
