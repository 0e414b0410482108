// The level scene played on a progress file and preferences whose every number sits at an end of
// its range, as a damaged or doctored file may hold them: pausing, the pause menu, a restart
// after a game over, the year ticking and quitting do their arithmetic without overflowing
// (the sanitizer build aborts on any signed overflow), and what the game does not change is
// kept as it was.

#include <gtest/gtest.h>

#include <climits>

#include "engine/app/backend.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "flow/main_camera_script.h"
#include "platform/nrbf/file.h"
#include "progress/game_money.h"
#include "progress/game_money_file.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"

namespace {

using game::GameMoney;

GameMoney Extreme(int32_t v) {
    GameMoney g;
    for (int32_t* f : {&g.money,
                       &g.count,
                       &g.year,
                       &g.level,
                       &g.level_known,
                       &g.goal_money,
                       &g.goal_count,
                       &g.goal_year,
                       &g.goal_parameter1,
                       &g.parameter1,
                       &g.count_restart_level,
                       &g.over_money,
                       &g.over_year,
                       &g.secondsIncreasedSpeed,
                       &g.countAdditionalTrains,
                       &g.countSpeedUp,
                       &g.playerLevel,
                       &g.money_in_beg_level,
                       &g.train_in_beg_level,
                       &g.levelRepeatStatus,
                       &g.bonusAdditionalTime,
                       &g.countAd})
        *f = v;
    g.rails_build_restrictions = std::vector<int32_t>(6, v);
    g.timeWhenFirstAd = v < 0 ? INT64_MIN : INT64_MAX;
    return g;
}

class ExtremeValues : public ::testing::TestWithParam<int32_t> {
  protected:
    ExtremeValues()
        : app(
              [this](engine::Scene& s) {
                  // The files are in place before anything reads them.
                  ASSERT_TRUE(nrbf::SaveFile(GameMoney::destination(),
                                             game::GameMoneyToDocument(Extreme(GetParam()))));
                  GameMoney::Clear();
                  engine::PlayerPrefs::Reload();
                  engine::PlayerPrefs::SetInt("Rate2Time", GetParam());
                  engine::PlayerPrefs::SetInt("MinMoneyValue", GetParam());
                  ASSERT_TRUE(engine::PlayerPrefs::Save());
                  engine::PlayerPrefs::Reload();
                  game::RegisterLevelScenePrefabs();
                  game::BuildLevelScene(s);
              },
              1280, 720, 5) {
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [](engine::Scene& s) { game::BuildLevelScene(s); });
    }
    game::MainCameraScript* Controller() {
        engine::GameObject* cam = app.scene().Find("Main Camera");
        return cam ? cam->GetComponent<game::MainCameraScript>() : nullptr;
    }

    level_testing::LevelStatics statics;
    testing_support::TestApp app;
};

TEST_P(ExtremeValues, PlayPauseRestartAndQuitWithoutOverflow) {
    const GameMoney stored = Extreme(GetParam());
    EXPECT_EQ(GameMoney::GetInstance().countSpeedUp, stored.countSpeedUp) << "loaded as stored";
    app.Seconds(3);
    app.backend->SendApp({engine::AppEvent::Type::Pause});
    app.Frames(2);
    app.backend->SendApp({engine::AppEvent::Type::Resume});
    app.Frames(2);
    game::MainCameraScript* c = Controller();
    ASSERT_NE(c, nullptr);
    c->ToSettings();
    c->ButtonResume();
    GameMoney& g = GameMoney::GetInstance();
    g.IncrementMoney(GetParam() < 0 ? -5 : 5);
    g.IncrementYear();
    g.IncrementCount();
    g.BonusIncreaseOverYear();
    (void)g.GetMoneyForGoalText();
    (void)g.CheckOverYearNearEnd();
    c->ButtonRestartGameover();
    // One way out per scene: the restart on request comes in the scene the first one loads.
    app.Seconds(1.5);
    c = Controller();
    ASSERT_NE(c, nullptr);
    c->ProcessRestartLevel(false);
    app.Seconds(3);
    app.app->Shutdown();

    GameMoney::Clear();
    const GameMoney& back = GameMoney::GetInstance();
    EXPECT_EQ(back.countSpeedUp, stored.countSpeedUp);
    EXPECT_EQ(back.countAdditionalTrains, stored.countAdditionalTrains);
    EXPECT_EQ(back.timeWhenFirstAd, stored.timeWhenFirstAd);
    EXPECT_EQ(back.count, GetParam() < 0 ? INT32_MIN + 1 : INT32_MAX) << "one delivery more";
    engine::PlayerPrefs::Reload();
    if (GetParam() < 0) {
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2Time"), INT32_MIN);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ExtremeValues, ::testing::Values(INT32_MIN, INT32_MAX),
                         [](const auto& info) { return info.param < 0 ? "Lowest" : "Highest"; });

}  // namespace
