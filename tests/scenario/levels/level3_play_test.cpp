// Level 3 played headless through the real scene and real pointer input: "level 3 fresh; drag a
// straight 315 from its button onto (3, 4) and another onto (7, 4), which join Red's track to
// Yellow's, and set Yellow's junction for the way from (3, 4); the first train leaves Red and
// reaches Yellow; money falls by $1,000 a piece and rises by the delivery, and the trains counter
// counts one." Then the ways out of the level: seven deliveries win it and the next level starts
// after the fade; spending the last money loses it and the restart begins again; quitting in the
// middle through the pause menu and starting the game again finds the level as it was left.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "levels/level3.h"
#include "platform/localization/localization.h"
#include "progress/game_level_view.h"
#include "progress/game_money.h"
#include "progress/game_money_view.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/level_scene.h"
#include "support/game_services_fixture.h"
#include "support/level_fixture.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_project.h"
#include "trains/crash_info.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using engine::Vector2;
using game::ColorOfTrain;
using game::GameMoney;
using game::ListOfCities;
using game::ListOfRails;
using game::ListOfTrains;
using game::LocomotiveScript;

class Level3Play : public ::testing::Test {
  protected:
    Level3Play()
        : app(
              [this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  GameMoney::GetInstance().level = 3;
                  GameMoney::GetInstance().money = startingMoney;
                  scene = game::BuildLevelScene(s);
              },
              1280, 720, 11) {
        engine::ui::EventSystem::InstallInputHook();
        // The scene a win or a restart loads: the level the progress record says.
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) {
                                           ++levelScenesLoaded;
                                           scene = game::BuildLevelScene(s);
                                       });
    }
    // Set before the fixture's scene is built (a test's own fixture may change it).
    static inline int32_t startingMoney = 100;
    int levelScenesLoaded = 0;

    // A press on a button of the level's panels, as the player's finger makes it.
    void Press(const char* name) { app.Press(name); }

    static GameMoney& money() { return GameMoney::GetInstance(); }
    static LocomotiveScript* FirstTrain() {
        auto& trains = ListOfTrains::GetInstance()->listOfTrains;
        return trains.empty() ? nullptr : trains.front().get();
    }
    std::string State() {
        std::ostringstream s;
        s << "cities " << int{ListOfCities::maxExistingCity} << ", trains "
          << ListOfTrains::GetInstance()->IsEmptyField() << ", money " << money().money
          << ", delivered " << money().count << ", crashes "
          << ListOfTrains::GetInstance()->listOfCrashes.size() << ", time " << engine::Time::time;
        if (LocomotiveScript* t = FirstTrain())
            s << ", first train at " << t->transform()->position().x << ","
              << t->transform()->position().z << " bound for " << int(t->m_curColor);
        return s.str();
    }
    static Vector2 ScreenOf(const engine::Vector3& w) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(w);
        return {p.x, p.y};
    }
    // A drag from the straight 315 button to the cell, a frame per step, and the release.
    void DragStraight315To(int x, int z) {
        const Vector2 press =
            scene.railButtons[5]->GetComponent<engine::ui::RectTransform>()->worldRect().center();
        const Vector2 target =
            ScreenOf(engine::Vector3(14.14f * static_cast<float>(x) + 7, game::Drag2::kPlaneY,
                                     14.14f * static_cast<float>(z) - 24));
        std::vector<Vector2> path;
        for (int i = 0; i <= 20; ++i)
            path.push_back(press + (target - press) * (static_cast<float>(i) / 20.0f));
        path.push_back(target);
        app.backend->Drag(path);
        app.Frames(static_cast<int>(path.size()) + 2);
    }

    // The player joins Red's track to Yellow's: a straight 315 dragged onto (3, 4) and another
    // onto (7, 4), and Yellow's junction set for the way from (3, 4).
    void JoinTheCities() {
        ListOfRails* reg = ListOfRails::GetInstance();
        for (int x : {3, 7}) {
            // The player presses the straight 315 button and drags the piece onto (x, 4): the
            // straight ghost sits on the cell whose (X + 7, Z - 24) is under the pointer.
            DragStraight315To(x, 4);
            ASSERT_EQ(reg->railsProjectAll.size(), 1u) << State();
            EXPECT_EQ(reg->GetFirstProjectRail()->mceilx, x);
            EXPECT_EQ(reg->GetFirstProjectRail()->mceilz, 4);
            // Built 3 s after the drop, for $1,000.
            ASSERT_TRUE(app.RunUntil([&] { return reg->GetRail(x, 4, 315, false) != nullptr; }, 3.5,
                                     [this] { return State(); }));
        }
        // Yellow's way in is a junction set for the straight from (8, 3); the player taps its arrow
        // so that the curve from (7, 2), the way from (3, 4), leads in.
        game::Rail* straight = reg->GetRail(8, 3, 315, false);
        game::Rail* curve = reg->GetRail(8, 1, 135, true);
        ASSERT_TRUE(straight && curve);
        ASSERT_TRUE(straight->rendererEndSwitch && straight->rendererEndSwitch->enabled());
        app.backend->Tap(ScreenOf(straight->transform()->Find("loftEnd")->position()));
        app.Frames(3);
        ASSERT_TRUE(curve->rendererEndSwitch->enabled()) << State();
    }

    level_testing::LevelStatics statics;  // templates and fresh registries, before the scene
    game::LevelScene scene;
    testing_support::TestApp app;
};

TEST_F(Level3Play, JoiningTheTwoCitiesCarriesTheFirstTrainFromRedToYellow) {
    ASSERT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1,
                             [this] { return State(); }));
    ASSERT_NE(app.scene().FindObjectOfType<game::Level3>(), nullptr);
    ASSERT_EQ(money().goal_count, money().count + 7);
    const int32_t startMoney = money().money;
    ListOfRails* reg = ListOfRails::GetInstance();
    // The two gaps between Red's track and Yellow's: (3, 4) joins Red's way out straight to
    // Yellow's way in; (7, 4) makes a second way.
    ASSERT_EQ(reg->GetRail(3, 4, 315, false), nullptr);
    ASSERT_EQ(reg->GetRail(7, 4, 315, false), nullptr);

    JoinTheCities();
    if (HasFatalFailure()) return;
    EXPECT_EQ(money().money, startMoney - 2);

    // The first train: asked for at Red when the level started, it leaves after the countdown.
    ASSERT_TRUE(
        app.RunUntil([] { return FirstTrain() != nullptr; }, 10, [this] { return State(); }));
    LocomotiveScript* train = FirstTrain();
    EXPECT_EQ(train->curRailColor, ColorOfTrain::Red);
    EXPECT_EQ(train->m_curColor, ColorOfTrain::Yellow);
    const int32_t carriages = static_cast<int32_t>(train->listCarriages.size());
    engine::Ref<LocomotiveScript> first(train);

    // It reaches Yellow and is delivered: money up by carriages + 4, one train counted.
    ASSERT_TRUE(app.RunUntil([&] { return !first; }, 90, [this] { return State(); }));
    EXPECT_EQ(money().count, 1) << State();
    EXPECT_EQ(money().money, startMoney - 2 + carriages + 4) << State();

    // The HUD counters run to the new values.
    app.Frames(carriages + 10);
    EXPECT_EQ(scene.trains->GetComponent<engine::ui::Text>()->text(), "Trains: 1");
    EXPECT_EQ(scene.money->GetComponent<engine::ui::Text>()->text(),
              game::GameMoneyView::FormatMoney(startMoney - 2 + carriages + 4));
}

// "Level 3; the cities joined; the first train leaves Red and one from Yellow runs into it head
// on, and a second wreck lies on the way from Red; the player taps the wrench and Red: the repair
// train leaves Red, clears both wrecks for $1,000 each and leaves the field at a city, paid
// nothing and not counted as a delivery."
TEST_F(Level3Play, ARepairTrainCalledFromRedClearsTwoWrecksAndLeavesUnpaid) {
    ASSERT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1,
                             [this] { return State(); }));
    JoinTheCities();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        app.RunUntil([] { return FirstTrain() != nullptr; }, 10, [this] { return State(); }));
    engine::Ref<LocomotiveScript> fromRed(FirstTrain());
    auto& crashes = ListOfTrains::GetInstance()->listOfCrashes;
    auto sites = [&crashes] {
        size_t n = 0;
        for (const auto& c : crashes)
            if (c) ++n;
        return n;
    };

    // Where the first train runs, piece by piece, until it meets the one from Yellow.
    std::vector<std::pair<game::Rail*, engine::Vector3>> way;
    auto follow = [&] {
        if (LocomotiveScript* t = fromRed.get()) {
            game::Rail* r = t->GetCurRail();
            if (r && r->cl == ColorOfTrain::unknown && (way.empty() || way.back().first != r))
                way.emplace_back(r, t->transform()->position());
        }
    };
    ASSERT_TRUE(app.RunUntil(
        [&] {
            follow();
            return way.size() >= 2;
        },
        30, [this] { return State(); }));
    ASSERT_TRUE(scene.runtime->AppendTrain(ColorOfTrain::Yellow, ColorOfTrain::Red, 1, 0))
        << State();
    ASSERT_TRUE(app.RunUntil(
        [&] {
            follow();
            return sites() == 1;
        },
        60, [this] { return State(); }));
    // The second wreck: on a piece the first train crossed well before the first one.
    game::CrashInfo* first = nullptr;
    for (const auto& c : crashes)
        if (c) first = c.get();
    ASSERT_TRUE(first);
    std::pair<game::Rail*, engine::Vector3> spot{nullptr, {}};
    for (const auto& w : way)
        if (!first->blocked_rails.Contains(w.first) && w.first->m_iCountBlockedTrains == 0) {
            spot = w;
            break;
        }
    ASSERT_TRUE(spot.first) << State();
    scene.runtime->AppendCrash(spot.second, false, spot.first, spot.first);
    ASSERT_EQ(sites(), 2u);
    ASSERT_TRUE(
        app.RunUntil([] { return FirstTrain() == nullptr; }, 10, [this] { return State(); }));

    // The player calls a repair train from Red.
    Press("ButtonRepair");
    ASSERT_TRUE(scene.repairAsker->BackgroundPanel->activeSelf());
    ASSERT_TRUE(
        app.RunUntil([] { return !ListOfCities::GetInstance()->CityIsBisy(ColorOfTrain::Red); }, 30,
                     [this] { return State(); }));
    app.Frames(40);  // the row has slid in
    Press("Button1");
    EXPECT_FALSE(scene.repairAsker->BackgroundPanel->activeSelf());
    engine::Ref<LocomotiveScript> repair;
    for (const auto& t : ListOfTrains::GetInstance()->listOfTrains)
        if (t && t->m_curColor == ColorOfTrain::repair) repair = t.get();
    ASSERT_TRUE(repair) << State();
    EXPECT_EQ(repair->curRailColor, ColorOfTrain::Red);

    // Each wreck it reaches goes, for $1,000; then it leaves the field at a city, unpaid.
    const int32_t delivered = money().count;
    int fixes = 0;
    bool leftUnpaid = false;
    size_t lastSites = sites();
    int32_t lastMoney = money().money, lastCount = money().count;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            const size_t now = sites();
            if (now < lastSites) {
                ++fixes;
                EXPECT_EQ(money().money, lastMoney - 1) << State();
            }
            if (!repair) {
                leftUnpaid = money().money == lastMoney && money().count == lastCount;
                return true;
            }
            EXPECT_FALSE(repair->bCrash) << State();
            lastSites = now;
            lastMoney = money().money;
            lastCount = money().count;
            return false;
        },
        90, [this] { return State(); }));
    EXPECT_EQ(fixes, 2);
    EXPECT_EQ(sites(), 0u);
    EXPECT_TRUE(leftUnpaid);
    EXPECT_EQ(money().count, delivered);
    app.Frames(20);
    EXPECT_EQ(scene.trains->GetComponent<engine::ui::Text>()->text(),
              "Trains: " + std::to_string(delivered));
}

TEST_F(Level3Play, SevenDeliveriesWinAndTheNextLevelStartsAfterTheFade) {
    ASSERT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1,
                             [this] { return State(); }));
    JoinTheCities();
    if (HasFatalFailure()) return;
    game::MainCameraScript* controller = scene.controller;
    ASSERT_TRUE(app.RunUntil([&] { return controller->nextLevelPanel->activeSelf(); }, 900,
                             [this] { return State(); }));
    EXPECT_GE(money().count, 7) << State();
    EXPECT_EQ(money().level, 4);
    EXPECT_FALSE(money().hasGoal());
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(controller->nextLevelText->text(),
              game::Localization::GetInstance().Get("Level3.finish"));

    // The world stands still behind the panel until the player goes on.
    const double frozenAt = engine::Time::time;
    app.Seconds(2);
    EXPECT_EQ(engine::Time::time, frozenAt);
    EXPECT_EQ(levelScenesLoaded, 0);
    Press("ButtonNextLevel");
    app.Seconds(0.8);
    EXPECT_EQ(levelScenesLoaded, 0) << "the fade takes a second";
    app.Seconds(0.4);
    ASSERT_EQ(levelScenesLoaded, 1);
    EXPECT_EQ(app.scene().FindObjectOfType<game::Level3>(), nullptr);
    EXPECT_EQ(engine::Time::timeScale, 1);
    app.Frames(5);
    EXPECT_EQ(money().level, 4);
    EXPECT_TRUE(money().hasGoal()) << "the next level sets its own goal";
    EXPECT_EQ(scene.level->GetComponent<engine::ui::Text>()->text(), "Level 4");
}

// Signed in during the level (the first start of the run came too early for the re-send): the
// win posts level 3 and the trains delivered in all, and the next level's start re-sends level 4
// with the same count, once.
TEST_F(Level3Play, AWinWhileSignedInPostsTheScoresAndTheNextStartReSendsThemOnce) {
    testing_support::GameServicesRun services;
    game::GooglePlayManager::Auth();
    app.Seconds(1.1);
    ASSERT_TRUE(services.service->IsAuthenticated());
    ASSERT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1,
                             [this] { return State(); }));
    JoinTheCities();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.RunUntil([&] { return scene.controller->nextLevelPanel->activeSelf(); }, 900,
                             [this] { return State(); }));
    const double delivered = money().count;
    const auto& ids = testing_support::GameServicesRun::Ids();
    using Report = game::LocalGameServices::Report;
    EXPECT_EQ(services.service->reports(),
              (std::vector<Report>{{ids.leaderboard_level_rating, 3},
                                   {ids.leaderboard_trains_rating, delivered}}));
    Press("ButtonNextLevel");
    app.Seconds(1.3);
    ASSERT_EQ(levelScenesLoaded, 1);
    app.Frames(3);
    EXPECT_EQ(services.service->reports(),
              (std::vector<Report>{{ids.leaderboard_level_rating, 3},
                                   {ids.leaderboard_trains_rating, delivered},
                                   {ids.leaderboard_level_rating, 4},
                                   {ids.leaderboard_trains_rating, delivered}}));
    EXPECT_TRUE(game::GooglePlayManager::bLeaderboardSyncronized);
    EXPECT_EQ(services.service->BestScore(ids.leaderboard_level_rating), 4);
}

class Level3NearlyBroke : public Level3Play {
  protected:
    static void SetUpTestSuite() { startingMoney = 3; }
    static void TearDownTestSuite() { startingMoney = 100; }
};

TEST_F(Level3NearlyBroke, SpendingTheLastMoneyLosesAndARestartBeginsAgainWith150) {
    // Three pieces cost the last $3,000: the third leaves nothing, and the level is lost.
    ASSERT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1,
                             [this] { return State(); }));
    ASSERT_EQ(money().money, 3);
    money().money_in_beg_level = 3;
    game::MainCameraScript* controller = scene.controller;
    for (int z : {4, 5, 6}) {
        DragStraight315To(3, z);
        app.RunUntil(
            [&] {
                return controller->gameoverPanel->activeSelf() ||
                       ListOfRails::GetInstance()->railsProjectAll.empty();
            },
            3.5, [this] { return State(); });
    }
    ASSERT_TRUE(controller->gameoverPanel->activeSelf()) << State();
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(controller->gameoverText->phraseName, "GameOverMoney");
    EXPECT_EQ(controller->gameoverText->GetComponent<engine::ui::Text>()->text(),
              game::Localization::GetInstance().Get("GameOverMoney"));

    Press("ButtonRestartGameover");
    app.Seconds(1.2);
    ASSERT_EQ(levelScenesLoaded, 1);
    app.Frames(5);
    EXPECT_EQ(money().level, 3);
    EXPECT_EQ(money().money, 150);
    EXPECT_EQ(money().levelRepeatStatus, 1);
    EXPECT_EQ(money().count_restart_level, 1);
    // Level 3 begins afresh: its two cities, its own track and none of the player's pieces.
    EXPECT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1));
    EXPECT_EQ(ListOfRails::GetInstance()->GetRail(3, 4, 315, false), nullptr);
    EXPECT_FALSE(scene.controller->gameoverPanel->activeSelf());
}

TEST_F(Level3Play, QuitMidLevelAndStartAgainFindsTheLevelAsItWasLeft) {
    ASSERT_TRUE(app.RunUntil([] { return ListOfCities::maxExistingCity == 2; }, 1,
                             [this] { return State(); }));
    JoinTheCities();
    if (HasFatalFailure()) return;
    // A minute of play, until a train runs; then a train asked for at Yellow, so that its dial
    // is running at the quit.
    app.Seconds(60);
    ASSERT_TRUE(app.RunUntil([] { return !ListOfTrains::GetInstance()->listOfTrains.empty(); }, 60,
                             [this] { return State(); }));
    scene.runtime->AddTaskToSpawnTrain(ColorOfTrain::Yellow);
    app.Seconds(0.5);

    // Escape opens the pause menu, which stops the game; Exit quits.
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    ASSERT_TRUE(scene.controller->pausePanel->activeSelf());
    const auto left = *game::LevelSerializer::GetSerial(*scene.runtime);
    const int32_t delivered = money().count;
    ASSERT_FALSE(left.locoInfo.empty()) << State();
    Press("ButtonExit");
    ASSERT_TRUE(engine::Application::quitRequested());
    app.app->Shutdown();
    ASSERT_TRUE(game::LevelSerializer::isExist());

    // The game starts again on the same data folder: a new process knows nothing but the files.
    app.Relaunch(12);
    level_testing::LevelStatics::Reset();
    engine::ui::EventSystem::InstallInputHook();
    engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                   [&](engine::Scene& s) { scene = game::BuildLevelScene(s); });
    engine::SceneManager::LoadScene(game::MainCameraScript::kLevelScene);
    app.Frames(1);
    const std::optional<game::LevelSerializer::Serial> found =
        game::LevelSerializer::GetSerial(*scene.runtime);
    ASSERT_TRUE(found);
    EXPECT_TRUE(scene.runtime->bHasSave);
    EXPECT_EQ(money().level, 3);

    // The same track, every train where it was, the dials going on from where they stood.
    ASSERT_EQ(found->railInfo.size(), left.railInfo.size());
    for (size_t i = 0; i < left.railInfo.size(); ++i) {
        EXPECT_EQ(found->railInfo[i].ceilx, left.railInfo[i].ceilx);
        EXPECT_EQ(found->railInfo[i].ceilz, left.railInfo[i].ceilz);
        EXPECT_EQ(found->railInfo[i].rotation, left.railInfo[i].rotation);
    }
    EXPECT_NE(ListOfRails::GetInstance()->GetRail(3, 4, 315, false), nullptr);
    ASSERT_EQ(found->locoInfo.size(), left.locoInfo.size());
    for (size_t i = 0; i < left.locoInfo.size(); ++i) {
        // One frame of running at most since the start.
        EXPECT_NEAR(found->locoInfo[i].x, left.locoInfo[i].x, 1.0) << i;
        EXPECT_NEAR(found->locoInfo[i].z, left.locoInfo[i].z, 1.0) << i;
        EXPECT_EQ(found->locoInfo[i].m_curColor, left.locoInfo[i].m_curColor) << i;
        EXPECT_EQ(found->locoInfo[i].listCarriages.size(), left.locoInfo[i].listCarriages.size());
    }
    ASSERT_EQ(found->cityInfo.size(), left.cityInfo.size());
    bool aDialRuns = false;
    for (size_t i = 0; i < left.cityInfo.size(); ++i) {
        EXPECT_NEAR(found->cityInfo[i].fTimeTrain, left.cityInfo[i].fTimeTrain, 0.05) << i;
        aDialRuns = aDialRuns || left.cityInfo[i].fTimeTrain > 0;
    }
    EXPECT_TRUE(aDialRuns);
    EXPECT_EQ(found->listOfBisyTrains, left.listOfBisyTrains);
    EXPECT_NEAR(found->whenNextTrain, left.whenNextTrain, 0.05);
    EXPECT_EQ(money().count, delivered);
    // And the level plays on: the first train runs on, or, if it was coming in, arrives.
    ASSERT_FALSE(ListOfTrains::GetInstance()->listOfTrains.empty());
    engine::Ref<LocomotiveScript> train = ListOfTrains::GetInstance()->listOfTrains[0];
    const float run = train->full_distance;
    app.Frames(5);
    if (train)
        EXPECT_GT(train->full_distance, run);
    else
        EXPECT_EQ(money().count, delivered + 1) << State();
}

}  // namespace
