// One frame of the busy level, headless: the level scene with its terrain, forest and HUD, six
// cities, 150 pieces of track (twenty lines of six straights, fifteen of them ending in a
// junction of a straight and a curve, half of those thrown), twenty trains of five carriages
// shuttling on them, and three crash sites. Everything a frame does except drawing: input and
// UI, every component's Update, routines, tweens, LateUpdate, trigger contacts, destroys.
//
// BM_BusyLevelFrame reports the median and 90th percentile of the frame times as counters;
// BM_BusyLevelParts times the main parts of a frame one by one, to show where the time goes.
// BM_BusyLevelSave builds the level save of that level (the record and its bytes) and
// BM_BusyLevelRestore rebuilds the level from the file at the start of a fresh level scene.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "level/level_save_file.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "platform/nrbf/writer.h"
#include "prefabs/rail_prefabs.h"
#include "prefabs/station_prefabs.h"
#include "prefabs/train_prefabs.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "track/i_switch.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "trains/carriage_script.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

using namespace engine;

namespace {

using game::ColorOfTrain;
using game::Rail;

constexpr int kLines = 20;
constexpr int kPiecesPerLine = 6;
constexpr int kJunctions = 15;
constexpr int kCarriages = 5;

// The level's controller, set up as the level scene sets it but without a level script, so
// that the bench lays out its own level.
game::startup* AddRuntime(Scene& s, GameObject* railsContainer) {
    GameObject* controller = s.CreateObject("GameController");
    auto* st = controller->AddComponent<game::startup>();
    st->prefabRailQuarter = Resources::LoadPrefab(game::kRailQuarterPrefab);
    st->prefabRailStraight = Resources::LoadPrefab(game::kRailStraightPrefab);
    st->prefabRailQuarterBridge = Resources::LoadPrefab(game::kRailQuarterBridgePrefab);
    st->prefabRailStraightBridge = Resources::LoadPrefab(game::kRailStraightBridgePrefab);
    for (int i = 0; i < game::kLocomotiveTypeCount; ++i)
        st->prefabLocomotives.push_back(Resources::LoadPrefab(game::LocomotivePrefabName(i)));
    for (int i = 0; i < game::kCarriageTypeCount; ++i)
        st->prefabCarriage.push_back(Resources::LoadPrefab(game::CarriagePrefabName(i)));
    for (int i = 0; i < game::kStationHouseCount; ++i)
        st->prefabHouse.push_back(Resources::LoadPrefab(game::StationHousePrefabName(i)));
    for (int c = 1; c <= 6; ++c)
        st->StationsColor2[static_cast<size_t>(c - 1)] =
            Resources::Load<Material>(game::CityWallMaterialPath(static_cast<ColorOfTrain>(c)));
    st->RailsContainer = railsContainer;
    st->crashPrefab = Resources::LoadPrefab(game::kCrashSitePrefab);
    st->crashExplosion = Resources::LoadPrefab(game::kCrashExplosionPrefab);
    st->prefabRepair = Resources::LoadPrefab(game::kLocomotiveRepairPrefab);
    // The bench keeps its own trains; nothing is sent on top of them.
    st->bNeedAppendTrainWhenEmptyField = false;
    return st;
}

// A train of the templates with its locomotive at pos on r, heading +1, carriages behind.
void PutTrain(Scene& s, game::startup* st, Rail* r, float pos, int type, int colour, int model) {
    GameObject* g = s.Instantiate(st->prefabLocomotives[static_cast<size_t>(type)], Vector3(0),
                                  Quaternion(1, 0, 0, 0));
    auto* loco = g->GetComponent<game::LocomotiveScript>();
    loco->st = st;
    loco->cur_rail = r;
    loco->position_on_rail = pos;
    loco->direction_onrail = 1;
    loco->fCurSpeed = loco->fMaxSpeed;
    for (int i = 1; i <= kCarriages; ++i) {
        GameObject* cg = s.Instantiate(st->prefabCarriage[static_cast<size_t>((model + i) % 14)],
                                       Vector3(0), Quaternion(1, 0, 0, 0));
        auto* car = cg->GetComponent<game::CarriageScript>();
        car->SetEnabled(false);
        car->st = st;
        car->locomotive = loco;
        Ref<game::IRailForMovement> at = r;
        float p = pos - 7.95f * static_cast<float>(i);
        int8_t d = -1;
        while (at->MoveToNewRailIfNeed(p, d, at)) {
        }
        car->cur_rail = at;
        car->position_on_rail = p;
        car->direction_onrail = static_cast<int8_t>(-d);
        loco->listCarriages.push_back(car);
    }
    loco->listCarriages.back()->isLast = true;
    loco->SetColorOfAllTrain(static_cast<ColorOfTrain>(colour),
                             st->StationsColor2[static_cast<size_t>(colour - 1)]);
    game::ListOfTrains::GetInstance()->AddTrain(loco);
}

void LayOut(Scene& s, game::startup* st) {
    // Cities beyond the lines, three on each edge.
    for (int i = 0; i < 3; ++i) {
        st->AppendNewCity(true, false, 315, 51 + 4 * i, 8);
        st->AppendNewCity(false, false, 45, 52 + 4 * i, 1);
    }
    using Type = game::ListOfRails::TypeOfRails;
    for (int l = 0; l < kLines; ++l) {
        // The line x + z = k, from (k - 8, 8) down to (k - 2, 2); 20 apart from the next.
        const int k = 9 + 2 * l;
        std::vector<Rail*> line;
        for (int z = 8; z > 8 - kPiecesPerLine; --z)
            line.push_back(st->AppendRail(k - z, z, 315, false, Type::rail));
        if (l < kJunctions) {
            st->AppendRail(k - 2, 2, 315, false, Type::rail);
            Rail* curve = st->AppendRail(k - 3, 1, 225, true, Type::rail);
            // Half of the junctions send trains round the curve.
            if (l % 2 == 1 && curve)
                if (auto* t = curve->transform()->Find("loftBeg"))
                    if (auto* sw = t->gameObject()->GetComponent<game::ISwitch>())
                        sw->ClickSwitch();
        }
        PutTrain(s, st, line[2], 10, l % game::kLocomotiveTypeCount, 1 + l % 6, l);
    }
    for (int i = 0; i < 3; ++i)
        st->AppendCrash(Vector3(760 + 40.0f * static_cast<float>(i), 0, 60), true, nullptr,
                        nullptr);
}

struct BusyLevel {
    BusyLevel() {
        Application::InitDataPath("/tmp/railwright-bench");
        Random::InitState(1);
        game::ListOfTrains::Clear();
        game::ListOfCities::Clear();
        game::ListOfRails::Clear();
        game::GameMoney::Clear();
        app = std::make_unique<App>(std::make_unique<HeadlessBackend>());
        app->Init(1280, 720);
        ui::EventSystem::InstallInputHook();
        game::RegisterLevelScenePrefabs();
        SceneManager::Register("busy", [this](Scene& s) {
            game::LevelSceneOptions options;
            options.runtime = false;
            game::LevelScene level = game::BuildLevelScene(s, options);
            st = AddRuntime(s, level.railsContainer);
        });
        SceneManager::LoadScene("busy");
        app->Frame();
        LayOut(*Scene::Active(), st);
        // Past the explosions and every first Start: the steady state of play.
        for (int i = 0; i < 60 * 5; ++i)
            app->Frame();
    }
    ~BusyLevel() {
        app->Shutdown();
        game::ListOfTrains::Clear();
        game::ListOfCities::Clear();
        game::ListOfRails::Clear();
        SceneManager::Reset();
    }
    int Trains() const {
        return static_cast<int>(game::ListOfTrains::GetInstance()->listOfTrains.size());
    }
    // Distance run by all trains so far: shows that they keep moving.
    static double Travelled() {
        double d = 0;
        for (const auto& t : game::ListOfTrains::GetInstance()->listOfTrains)
            if (t) d += t->full_distance;
        return d;
    }
    std::unique_ptr<App> app;
    game::startup* st = nullptr;
};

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
    state.counters["trains"] = level.Trains();
    state.counters["run_per_train_per_frame"] =
        (BusyLevel::Travelled() - travelled0) / kLines / static_cast<double>(frames.size());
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

void BM_BusyLevelRestore(benchmark::State& state) {
    std::vector<uint8_t> file;
    {
        BusyLevel level;
        game::GameMoney::GetInstance().SetGoal(-1, 1000, -1, 0, 2100);
        file =
            *nrbf::Write(game::LevelSaveToDocument(*game::LevelSerializer::GetSerial(*level.st)));
    }
    game::startup* st = nullptr;
    SceneManager::Register("restore", [&st](Scene& s) {
        game::LevelSceneOptions options;
        options.runtime = false;
        options.terrain = false;
        game::LevelScene level = game::BuildLevelScene(s, options);
        st = AddRuntime(s, level.railsContainer);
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
    app->Shutdown();
    game::ListOfTrains::Clear();
    game::ListOfCities::Clear();
    game::ListOfRails::Clear();
    SceneManager::Reset();
    state.counters["bytes"] = static_cast<double>(file.size());
    if (restored != static_cast<int>(state.iterations()))
        state.SkipWithError("a restore did not rebuild the busy level");
}
BENCHMARK(BM_BusyLevelRestore)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
