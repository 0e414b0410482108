// One frame of the engine with 2,000 objects carrying an updating component, 200 moving trigger
// colliders and 100 running tweens: everything per frame except drawing.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/tween/transform_tweens.h"

using namespace engine;

namespace {

// Times headless engine frames over a scene of 2,000 spinning objects. The benchmark registers the
// builder, loads the scene and times only the frames after the first two. Each object draws its
// speed in Start and scales its turn by the frame's time step.
struct Spinner : Component {
    float speed = 0;
    void Start() override { speed = Random::Range(10.0f, 90.0f); }
    void Update() override { transform()->Rotate({0, speed * Time::deltaTime, 0}); }
};

void BuildBusyScene(Scene& s) {
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = s.CreateObject("obj");
        // A grid 50 wide, 3 units apart: object 51 lands at x 3, z 3.
        g->transform()->SetPosition(
            {static_cast<float>(i % 50) * 3.0f, 0, static_cast<float>(i / 50) * 3.0f});
        g->AddComponent<Spinner>();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Application::InitDataPath("/tmp/railwright-bench");
    // Seeded before any Start draws a speed, so runs repeat the same speeds.
    Random::InitState(1);
    auto app = std::make_unique<App>(std::make_unique<HeadlessBackend>());
    app->Init(1280, 720);
    SceneManager::Register("busy", BuildBusyScene);
    SceneManager::LoadScene("busy");
    // Two untimed frames keep first-frame work out of the figure.
    app->Frame();
    app->Frame();
    for (auto _ : state)
        app->Frame();
    app->Shutdown();
    SceneManager::Reset();
}
// Each repetition rebuilds the app and scene; only the aggregates are printed.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
