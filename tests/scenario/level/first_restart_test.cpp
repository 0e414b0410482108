// A brand-new player (no progress file yet) opens straight into the first level and restarts it
// from the pause menu: the restart begins with the level's start money, not with nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene_manager.h"
#include "engine/ui/event_system.h"
#include "flow/main_camera_script.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"

namespace {

using game::GameMoney;

class FirstRestart : public ::testing::Test {
  protected:
    FirstRestart() : app([this](engine::Scene& s) { Build(s); }) {
        engine::ui::EventSystem::InstallInputHook();
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) {
                                           ++reloads;
                                           Build(s);
                                       });
    }
    void Build(engine::Scene& s) {
        game::RegisterLevelScenePrefabs();
        scene = game::BuildLevelScene(s, {.terrain = false});
    }

    level_testing::LevelStatics statics;
    game::LevelScene scene;
    int reloads = 0;
    testing_support::TestApp app;
};

TEST_F(FirstRestart, StartsAgainWithTheStartMoney) {
    GameMoney& g = GameMoney::GetInstance();
    ASSERT_EQ(g.level, 1);
    const int32_t startMoney = g.money;
    ASSERT_GT(startMoney, 0);
    app.Seconds(1.5);  // the fade-in
    app.Press("ButtonPause");
    app.Press("ButtonRestart");
    app.Press("ButtonRestartYes");
    app.Seconds(1.5);
    ASSERT_EQ(reloads, 1);
    EXPECT_EQ(g.money, startMoney);
    EXPECT_EQ(g.count_restart_level, 1);
    // The lesson, started again, waits at its first step: nothing is lost meanwhile.
    app.Seconds(12);
    EXPECT_FALSE(scene.controller->gameoverPanel->activeSelf());
    EXPECT_GT(g.money, 0);
}

}  // namespace
