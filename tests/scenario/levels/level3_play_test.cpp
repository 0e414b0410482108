// Level 3 played headless through the real scene and real pointer input: "level 3 fresh; drag a
// straight 315 from its button onto (3, 4) and another onto (7, 4), which join Red's track to
// Yellow's, and set Yellow's junction for the way from (3, 4); the first train leaves Red and
// reaches Yellow; money falls by $1,000 a piece and rises by the delivery, and the trains counter
// counts one."

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/list_of_cities.h"
#include "levels/level3.h"
#include "progress/game_money.h"
#include "progress/game_money_view.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_project.h"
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
                  scene = game::BuildLevelScene(s);
              },
              1280, 720, 11) {
        engine::ui::EventSystem::InstallInputHook();
    }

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
    EXPECT_EQ(money().money, startMoney - 2);

    // Yellow's way in is a junction set for the straight from (8, 3); the player taps its arrow
    // so that the curve from (7, 2), the way from (3, 4), leads in.
    game::Rail* straight = reg->GetRail(8, 3, 315, false);
    game::Rail* curve = reg->GetRail(8, 1, 135, true);
    ASSERT_TRUE(straight && curve);
    ASSERT_TRUE(straight->rendererEndSwitch && straight->rendererEndSwitch->enabled());
    app.backend->Tap(ScreenOf(straight->transform()->Find("loftEnd")->position()));
    app.Frames(3);
    ASSERT_TRUE(curve->rendererEndSwitch->enabled()) << State();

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

}  // namespace
