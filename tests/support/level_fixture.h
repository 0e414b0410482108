#pragma once
// A minimal level scene for tests: "Main Camera" (the level camera's pose), "RailsContainer",
// "RailDestroyer" and the controller object with a startup whose templates and references are
// set from the registered prefabs, as the level scene builder sets them. The registries, the
// progress record and the departure counters start empty, music and effects start on with no
// sound manager, analytics go to a recorder
// (statics.analytics); no level script is attached, so a test places its own cities and asks
// for its own trains.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "level/station.h"
#include "levels/level_dialog_request.h"
#include "platform/analytics/analytics.h"
#include "prefabs/rail_prefabs.h"
#include "prefabs/station_prefabs.h"
#include "prefabs/train_prefabs.h"
#include "progress/game_money.h"
#include "progress/sound_manager.h"
#include "support/test_app.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "trains/list_of_trains.h"

namespace level_testing {

using game::ColorOfTrain;
using game::ListOfCities;
using game::ListOfRails;
using game::Rail;
using game::startup;
using game::Station;

// The three feature tutorials marked as seen in the current data folder, so that a test of
// something else is not stopped by one of them (a tutorial's own test clears them again).
inline void FeatureTutorialsSeen() {
    for (const char* key :
         {"TutorialSpeedUp", "TutorialRailDestroyer", "TutorialMulticolorExpress"})
        engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
}

// Puts the level's templates in place and the shared state at its start; a member of the
// fixture declared before the application, so it runs before the scene is built.
struct LevelStatics {
    LevelStatics() {
        game::RegisterRailPrefabs();
        game::RegisterStationPrefabs();
        game::RegisterTrainPrefabs();
        Reset();
        game::Analytics::Install(analytics);
        testing_support::TestApp::onNewDataFolder = FeatureTutorialsSeen;
    }
    ~LevelStatics() {
        testing_support::TestApp::onNewDataFolder = nullptr;
        Reset();
        game::Analytics::Install(nullptr);
    }
    static void Reset() {
        game::ListOfTrains::Clear();
        ListOfCities::Clear();
        ListOfRails::Clear();
        game::GameMoney::Clear();
        startup::listOfBisyTrains.fill(0);
        startup::iCountBisyTrains = 0;
        startup::bitmaskCurrentTimeSpawnTrain = 0;
        game::SoundManager::s_bSound = game::SoundManager::s_bMusic = true;
        game::SoundManager::s_SoundManager = nullptr;
        // Only a level scene that is built opens the scripts' dialogs.
        game::LevelDialogs::opener = nullptr;
    }
    std::shared_ptr<game::RecordingAnalyticsSink> analytics =
        std::make_shared<game::RecordingAnalyticsSink>();
};

// Builds the level scene's objects into s; returns the controller.
inline startup* BuildLevelScene(engine::Scene& s) {
    using engine::Resources;
    engine::GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(engine::Vector3(-38, 50, 50));
    cam->transform()->SetRotation(engine::Euler(20.5f, 90, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 45;

    engine::GameObject* rails = s.CreateObject("RailsContainer");
    engine::GameObject* destroyerObject = s.CreateObject("RailDestroyer");
    auto* destroyer = destroyerObject->AddComponent<game::RailDestroyer>();

    engine::GameObject* controller = s.CreateObject("GameController");
    auto* st = controller->AddComponent<startup>();
    st->prefabRailQuarter = Resources::LoadPrefab(game::kRailQuarterPrefab);
    st->prefabRailStraight = Resources::LoadPrefab(game::kRailStraightPrefab);
    st->prefabRailQuarterBridge = Resources::LoadPrefab(game::kRailQuarterBridgePrefab);
    st->prefabRailStraightBridge = Resources::LoadPrefab(game::kRailStraightBridgePrefab);
    for (int i = 0; i <= 5; ++i)
        st->prefabLocomotives.push_back(Resources::LoadPrefab("Locomotive" + std::to_string(i)));
    for (int i = 0; i <= 13; ++i)
        st->prefabCarriage.push_back(Resources::LoadPrefab("Carriage" + std::to_string(i)));
    for (int i = 0; i < game::kStationHouseCount; ++i)
        st->prefabHouse.push_back(Resources::LoadPrefab(game::StationHousePrefabName(i)));
    for (int c = 1; c <= 6; ++c)
        st->StationsColor2[static_cast<size_t>(c - 1)] = Resources::Load<engine::Material>(
            game::CityWallMaterialPath(static_cast<ColorOfTrain>(c)));
    st->RailsContainer = rails;
    st->crashPrefab = Resources::LoadPrefab("CrashSite");
    st->crashExplosion = Resources::LoadPrefab("CrashExplosion");
    st->railDestroyer = destroyer;
    st->prefabRepair = Resources::LoadPrefab("LocomotiveRepair");
    return st;
}

// n cities (at most 6) at fixed places on the two edges, in colour order: Red, Yellow, Green...
inline void AddCities(startup& st, int n) {
    struct Place {
        bool bLeft, quarter;
        int rotation, x, z;
    };
    static const Place kPlaces[] = {
        {true, false, 315, 2, 8}, {false, false, 45, 4, 1},  {true, true, 225, 7, 7},
        {false, true, 45, 9, 1},  {true, false, 315, 11, 8}, {false, false, 45, 12, 1},
    };
    for (int i = 0; i < n; ++i) {
        const Place& p = kPlaces[i];
        st.AppendNewCity(p.bLeft, p.quarter, p.rotation, p.x, p.z);
    }
}

class LevelTest : public ::testing::Test {
  protected:
    // The empty-field check is off unless a test is about it: it would ask for trains of its
    // own 5 s into every test.
    LevelTest() : app([this](engine::Scene& s) { st = BuildLevelScene(s); }) {
        st->bNeedAppendTrainWhenEmptyField = false;
    }

    static game::GameMoney& money() { return game::GameMoney::GetInstance(); }
    static ListOfCities* cities() { return ListOfCities::GetInstance(); }
    static ListOfCities::CityInfo* City(ColorOfTrain c) { return cities()->GetCity(c); }
    static Station* StationOf(ColorOfTrain c) {
        auto* ci = City(c);
        return ci ? ci->station.get() : nullptr;
    }
    static int Waiting(ColorOfTrain c) { return startup::listOfBisyTrains[static_cast<size_t>(c)]; }
    static int TrainsOnField() { return game::ListOfTrains::GetInstance()->IsEmptyField(); }

    // Cities at fixed places on the two edges, in colour order: Red, Yellow, Green...
    void AddCities(int n) { level_testing::AddCities(*st, n); }

    // Game seconds from now, in frames of the fixed clock.
    void RunGame(double seconds) {
        const double end = engine::Time::time + seconds;
        while (engine::Time::time < end)
            app.Frames(1);
    }

    LevelStatics statics;
    startup* st = nullptr;
    testing_support::TestApp app;
};

}  // namespace level_testing
