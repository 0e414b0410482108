// The track: laying a 150-piece network (templates, registry, linking, lights), and the per-step
// cost of a moving vehicle asking its piece how far it may go, crossing to the next piece and
// taking its pose.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "prefabs/rail_prefabs.h"
#include "scenes/track_showcase.h"
#include "track/list_of_rails.h"
#include "track/rail.h"

namespace {

using game::ListOfRails;
using game::Rail;

void BM_BuildNetwork150(benchmark::State& state) {
    game::RegisterRailPrefabs();
    Rail::InitStaticMaterial();
    int laid = 0, junctions = 0, lights = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>("bench");
        engine::Scene::SetActive(scene.get());
        ListOfRails::Clear();
        state.ResumeTiming();
        laid = game::BuildTrackNetwork(*scene, 150);
        state.PauseTiming();
        junctions = lights = 0;
        for (auto& [key, ref] : ListOfRails::GetInstance()->railsQuarter) {
            Rail* r = Rail::AsRail(ref.get());
            junctions += (r->beg2 ? 1 : 0) + (r->end2 ? 1 : 0);
            lights += (r->begSvetofor ? 1 : 0) + (r->endSvetofor ? 1 : 0);
        }
        ListOfRails::Clear();
        engine::Scene::SetActive(nullptr);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = laid;
    state.counters["switch_sides"] = junctions;
    state.counters["lights"] = lights;
}
BENCHMARK(BM_BuildNetwork150)->Unit(benchmark::kMillisecond);

// A vehicle running round a circle of four quarter pieces (with green lights at the joints) at
// 30 units/s, one 60 Hz step per iteration.
void BM_VehicleStep(benchmark::State& state) {
    game::RegisterRailPrefabs();
    Rail::InitStaticMaterial();
    engine::Scene scene("bench");
    engine::Scene::SetActive(&scene);
    ListOfRails::Clear();
    Rail* first = nullptr;
    for (int rotation : {45, 135, 225, 315}) {
        Rail* r = game::PlaceRail(scene, 5, 4, rotation, true);
        if (!first) first = r;
    }
    engine::GameObject* vehicle = scene.CreateObject("vehicle");
    engine::Ref<game::IRailForMovement> cur(first);
    float position = 0, full = 0;
    int8_t direction = 1;
    int64_t crossings = 0;
    for (auto _ : state) {
        float step = 0.5f;
        bool stop = cur->CheckNeedInvertTrain(position, direction, 3.0f, step, false);
        position += step * direction;
        full += step;
        if (cur->MoveToNewRailIfNeed(position, direction, cur)) ++crossings;
        cur->GetMovement(position, vehicle->transform(), direction, full, 30);
        benchmark::DoNotOptimize(stop);
    }
    state.counters["crossings"] = static_cast<double>(crossings);
    ListOfRails::Clear();
    engine::Scene::SetActive(nullptr);
}
BENCHMARK(BM_VehicleStep)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
