#pragma once
// The busy level shared by the benchmarks: the level scene with its terrain, forest and HUD, six
// cities, 150 pieces of track (twenty lines of six straights, fifteen of them ending in a
// junction of a straight and a curve, half of those thrown), `trains` trains of five carriages
// shuttling on them, one a line (twenty by default; more trains lay more lines), and three crash
// sites, run headless on a fixed step.
//
// Each level keeps its data in a fresh folder of its own, removed at the end, with the rate
// prompt switched off, so that no run inherits a clock from another and freezes mid-run.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/headless_backend.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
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

namespace busy {

using namespace engine;

using game::ColorOfTrain;
using game::Rail;

constexpr int kLines = 20;  // lines of track, one train each by default
constexpr int kPiecesPerLine = 6;
constexpr int kJunctions = 15;
constexpr int kCarriages = 5;

// The level's controller, set up as the level scene sets it but without a level script, so
// that the bench lays out its own level.
inline game::startup* AddRuntime(Scene& s, GameObject* railsContainer) {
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
inline void PutTrain(Scene& s, game::startup* st, Rail* r, float pos, int type, int colour,
                     int model) {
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

inline void LayOut(Scene& s, game::startup* st, int trains) {
    // Cities beyond the lines, three on each edge.
    for (int i = 0; i < 3; ++i) {
        st->AppendNewCity(true, false, 315, 51 + 4 * i, 8);
        st->AppendNewCity(false, false, 45, 52 + 4 * i, 1);
    }
    using Type = game::ListOfRails::TypeOfRails;
    for (int l = 0; l < std::max(kLines, trains); ++l) {
        // The line x + z = k, from (k - 8, 8) down to (k - 2, 2); 20 apart from the next.
        const int k = 9 + 2 * l;
        std::vector<Rail*> line;
        for (int z = 8; z > 8 - kPiecesPerLine; --z)
            line.push_back(st->AppendRail(k - z, z, 315, false, Type::rail));
        if (l % kLines < kJunctions) {
            st->AppendRail(k - 2, 2, 315, false, Type::rail);
            Rail* curve = st->AppendRail(k - 3, 1, 225, true, Type::rail);
            // Half of the junctions send trains round the curve.
            if (l % 2 == 1 && curve)
                if (auto* t = curve->transform()->Find("loftBeg"))
                    if (auto* sw = t->gameObject()->GetComponent<game::ISwitch>())
                        sw->ClickSwitch();
        }
        if (l < trains) PutTrain(s, st, line[2], 10, l % game::kLocomotiveTypeCount, 1 + l % 6, l);
    }
    // Off every line, however many there are.
    for (int i = 0; i < 3; ++i)
        st->AppendCrash(Vector3(760 + 40.0f * static_cast<float>(i), 0, -60), true, nullptr,
                        nullptr);
}

// The end of a level run: its app shut down, the registries and scenes dropped, its data folder
// removed.
inline void EndRun(App& app, const std::string& dataDir) {
    app.Shutdown();
    game::ListOfTrains::Clear();
    game::ListOfCities::Clear();
    game::ListOfRails::Clear();
    SceneManager::Reset();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
}

struct BusyLevel {
    explicit BusyLevel(int trains = kLines, int width = 1280, int height = 720) {
        char dir[] = "/tmp/railwright-bench-XXXXXX";
        if (mkdtemp(dir)) dataDir = dir;
        Application::InitDataPath(dataDir);
        // The rate prompt would pause the level in the middle of a run.
        PlayerPrefs::SetInt("Rate2", 1);
        Random::InitState(1);
        game::ListOfTrains::Clear();
        game::ListOfCities::Clear();
        game::ListOfRails::Clear();
        game::GameMoney::Clear();
        app = std::make_unique<App>(std::make_unique<HeadlessBackend>());
        app->Init(width, height);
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
        LayOut(*Scene::Active(), st, trains);
        // Past the explosions and every first Start: the steady state of play.
        for (int i = 0; i < 60 * 5; ++i)
            app->Frame();
    }
    ~BusyLevel() { EndRun(*app, dataDir); }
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
    std::string dataDir;
};

}  // namespace busy
