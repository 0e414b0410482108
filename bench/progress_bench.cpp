// Writing and reading "save.dat" (the progress record), through the real file path.

#include <benchmark/benchmark.h>

#include "engine/core/application.h"
#include "progress/game_money.h"

namespace {

// Times saving and loading the shared GameMoney instance. Both benchmarks call Setup first, which
// sets the data path, clears the old state and fills in known values, so neither depends on what
// ran before it.
void Setup() {
    engine::Application::InitDataPath("/tmp/railwright-bench-progress");
    game::GameMoney::Clear();
    auto& g = game::GameMoney::GetInstance();
    g.money = 1234;
    g.level = 12;
    g.rails_build_restrictions = std::vector<int32_t>{3, -1, 0, 2, 5, 1};
}

void BM_SaveFile(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(game::GameMoney::SaveFile());
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_LoadFile(benchmark::State& state) {
    Setup();
    // Gives the loop a file to load; this one save stays outside the timing.
    game::GameMoney::SaveFile();
    for (auto _ : state) {
        game::GameMoney::LoadFile();
        benchmark::DoNotOptimize(game::GameMoney::GetInstance().money);
    }
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
