// One frame of the busy level (bench/busy_level.h), headless: everything a frame does except
// drawing: input and UI, every component's Update, routines, tweens, LateUpdate, trigger
// contacts, destroys.
//
// BM_BusyLevelFrame reports the median and 90th percentile of the frame times as counters;
// BM_BusyLevelParts times the main parts of a frame one by one, to show where the time goes;
// BM_BusyLevelGrowth runs 5 to 80 trains, to show that a frame grows linearly with them. Each
// fails when the trains stood still. BM_BusyLevelSave builds the level save of that level (the
// record and its bytes) and BM_BusyLevelRestore rebuilds the level from the file at the start
// of a fresh level scene. BM_SaveDatOnTheFrame shows what saving "save.dat" costs the frame.

#include <benchmark/benchmark.h>

#include "bench/busy_level.h"
#include "engine/core/atomic_file.h"
#include "engine/core/data_writer.h"
#include "level/level_save_file.h"
#include "level/level_serializer.h"
#include "platform/nrbf/writer.h"

using namespace engine;
using busy::BusyLevel;
using busy::kLines;

namespace {

using Clock = std::chrono::steady_clock;
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_BusyLevelFrame(benchmark::State& state) {
    BusyLevel level;
    const double travelled0 = BusyLevel::Travelled();
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.app->Frame();
        frames.push_back(Micros(Clock::now() - t0));
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p90_us"] = frames[frames.size() * 9 / 10];
    const double run = BusyLevel::Travelled() - travelled0;
    if (!(run > 0)) state.SkipWithError("the trains stood still");
    state.counters["trains"] = level.Trains();
    state.counters["run_per_train_per_frame"] = run / kLines / static_cast<double>(frames.size());
    state.counters["objects"] = static_cast<double>(Scene::Active()->objects().size());
    state.counters["colliders"] =
        static_cast<double>(Scene::Active()->Service<PhysicsWorld>().colliders().size());
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The parts of a frame, each timed on its own (the trains move on as they are timed).
void BM_BusyLevelParts(benchmark::State& state) {
    BusyLevel level;
    Scene& s = *Scene::Active();
    std::vector<game::LocomotiveScript*> locos = s.FindObjectsOfType<game::LocomotiveScript>();
    std::vector<ParticleSystem*> particles = s.FindObjectsOfType<ParticleSystem>();
    PhysicsWorld& physics = s.Service<PhysicsWorld>();
    double trains = 0, particleTime = 0, update = 0, late = 0, contacts = 0, frame = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto* l : locos)
            l->Update();
        auto t1 = Clock::now();
        for (auto* p : particles)
            p->Update();
        auto t2 = Clock::now();
        s.RunUpdate();
        auto t3 = Clock::now();
        s.RunLateUpdate();
        auto t4 = Clock::now();
        physics.DispatchTriggers();
        auto t5 = Clock::now();
        level.app->Frame();
        auto t6 = Clock::now();
        trains += Micros(t1 - t0);
        particleTime += Micros(t2 - t1);
        update += Micros(t3 - t2);
        late += Micros(t4 - t3);
        contacts += Micros(t5 - t4);
        frame += Micros(t6 - t5);
        ++n;
    }
    const double k = 1.0 / static_cast<double>(n);
    state.counters["locomotives_us"] = trains * k;
    state.counters["particles_us"] = particleTime * k;
    state.counters["all_updates_us"] = update * k;
    state.counters["late_updates_us"] = late * k;
    state.counters["trigger_contacts_us"] = contacts * k;
    state.counters["whole_frame_us"] = frame * k;
    state.counters["particle_systems"] = static_cast<double>(particles.size());
}
BENCHMARK(BM_BusyLevelParts)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The frame's simulation against the number of trains: microseconds per frame and per train.
void BM_BusyLevelGrowth(benchmark::State& state) {
    const int trains = static_cast<int>(state.range(0));
    BusyLevel level(trains);
    const double travelled0 = BusyLevel::Travelled();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.app->Frame();
        frames.push_back(Micros(Clock::now() - t0));
    }
    if (!(BusyLevel::Travelled() > travelled0)) state.SkipWithError("the trains stood still");
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    state.counters["trains"] = level.Trains();
    state.counters["median_us"] = median;
    state.counters["us_per_train"] = median / std::max(1, level.Trains());
}
BENCHMARK(BM_BusyLevelGrowth)
    ->ArgName("trains")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_BusyLevelSave(benchmark::State& state) {
    BusyLevel level;
    game::GameMoney::GetInstance().SetGoal(-1, 1000, -1, 0, 2100);
    size_t bytes = 0;
    for (auto _ : state) {
        auto record = game::LevelSerializer::GetSerial(*level.st);
        auto written = nrbf::Write(game::LevelSaveToDocument(*record));
        bytes = written->size();
        benchmark::DoNotOptimize(bytes);
        // A frame between saves, as in play: the record changes every time.
        state.PauseTiming();
        level.app->Frame();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["trains"] = level.Trains();
    if (level.Trains() != kLines) state.SkipWithError("the busy level lost trains");
}
BENCHMARK(BM_BusyLevelSave)->Unit(benchmark::kMicrosecond)->Iterations(200);

// What saving "save.dat" costs the frame that saves (the record built and handed to the writer
// thread), and with Arg 1 the same followed by the wait for the disk, as the save cost the frame
// when it was written there.
void BM_SaveDatOnTheFrame(benchmark::State& state) {
    BusyLevel level;
    const bool waitForDisk = state.range(0) == 1;
    for (auto _ : state) {
        game::GameMoney::GetInstance().money += 1;
        game::GameMoney::SaveFile();
        if (waitForDisk) FlushDataFiles();
        state.PauseTiming();
        level.app->Frame();
        if (!waitForDisk) FlushDataFiles();  // each timed save starts with an idle writer
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDatOnTheFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_BusyLevelRestore(benchmark::State& state) {
    std::vector<uint8_t> file;
    {
        BusyLevel level;
        game::GameMoney::GetInstance().SetGoal(-1, 1000, -1, 0, 2100);
        file =
            *nrbf::Write(game::LevelSaveToDocument(*game::LevelSerializer::GetSerial(*level.st)));
    }
    // The level that wrote the file took its folder with it; the restores get their own.
    char dir[] = "/tmp/railwright-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Application::InitDataPath(dir);
    game::startup* st = nullptr;
    SceneManager::Register("restore", [&st](Scene& s) {
        game::LevelSceneOptions options;
        options.runtime = false;
        options.terrain = false;
        game::LevelScene level = game::BuildLevelScene(s, options);
        st = busy::AddRuntime(s, level.railsContainer);
    });
    auto app = std::make_unique<App>(std::make_unique<HeadlessBackend>());
    app->Init(1280, 720);
    int restored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::ListOfTrains::Clear();
        game::ListOfCities::Clear();
        game::ListOfRails::Clear();
        SceneManager::LoadScene("restore");
        app->Frame();
        engine::WriteFileAtomic(game::LevelSerializer::destination(), file);
        state.ResumeTiming();
        const bool ok = game::LevelSerializer::UnSerialize(*st);
        state.PauseTiming();
        if (ok && game::ListOfTrains::GetInstance()->listOfTrains.size() == kLines &&
            game::ListOfCities::maxExistingCity == 6)
            ++restored;
        state.ResumeTiming();
    }
    busy::EndRun(*app, dir);
    state.counters["bytes"] = static_cast<double>(file.size());
    if (restored != static_cast<int>(state.iterations()))
        state.SkipWithError("a restore did not rebuild the busy level");
}
BENCHMARK(BM_BusyLevelRestore)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
