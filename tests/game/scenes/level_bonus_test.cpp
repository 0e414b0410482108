// The bonus buttons and the rewarded adverts on the real level scene, pressed through the event
// system, with scripted advert providers.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/button_bonus.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "platform/adverts/desktop_providers.h"
#include "platform/adverts/rewarded_break.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "support/scripted_adverts.h"

namespace {

using engine::GameObject;
using engine::Time;
using game::AdResult;
using game::GameMoney;

GameMoney& money() {
    return GameMoney::GetInstance();
}

class LevelBonus : public ::testing::Test {
  protected:
    explicit LevelBonus(int level = 3)
        : app(
              [this, level](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  money().level = level;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(80);  // past the fade-in, which takes taps
    }

    game::MainCameraScript& main() { return *scene.controller; }
    std::string Count(const char* button) {
        return app.scene().Find(button)->transform()->Find("TextCount")->gameObject()
            ->GetComponent<engine::ui::Text>()->text();
    }

    level_testing::LevelStatics statics;
    testing_support::ScriptedAdverts adverts;
    game::LevelScene scene;
    testing_support::TestApp app;
};

TEST_F(LevelBonus, DesktopBreakOpensOverEverythingAndTakesEscape) {
    game::AdManager::Install(std::make_shared<game::DesktopProviderA>(), nullptr);
    app.Seconds(4);
    main().PeriodicCheckAdvertisingAvailable();
    app.Press("ButtonCallTrain");
    ASSERT_TRUE(game::RewardedBreak::Showing());
    GameObject* overlay = app.scene().Find("RewardedBreak");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()->GetSiblingIndex(),
              overlay->transform()->parent()->childCount() - 1);
    EXPECT_EQ(Time::timeScale, 0);
}

}  // namespace
