// Campaign levels in the real level scene: every level from 2 to 30 opens with its own cities
// and a goal text of its own, filled in both languages; and levels left mid-play and resumed
// through the real level save place nothing and ask for no intro again, but remake what the
// save does not keep (level 9's old bridges, locked pieces) and wind a staged clock afresh.

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "flow/main_camera_script.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "levels/level_begin_dialog.h"
#include "levels/level_dialog_request.h"
#include "levels/level_script.h"
#include "platform/localization/localization.h"
#include "prefabs/level_feature_prefabs.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "support/test_app.h"
#include "track/button_script.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "trains/list_of_trains.h"

namespace {

using game::GameMoney;
using game::ListOfCities;
using game::ListOfRails;

class CampaignResume : public ::testing::Test {
  protected:
    CampaignResume()
        : app(
              [this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  GameMoney::GetInstance().level = level;
                  if (builds++ == 0) game::LevelDialogs::ClearLog();
                  scene = game::BuildLevelScene(s);
              },
              1280, 720, 3) {
        app.Frames(2);
    }
    // Saves the level as leaving it does, and opens the level scene again.
    void LeaveAndResume() {
        ASSERT_TRUE(game::LevelSerializer::Serialize(*scene.runtime));
        game::ListOfTrains::Clear();
        ListOfCities::Clear();
        ListOfRails::Clear();
        game::LevelDialogs::ClearLog();
        engine::SceneManager::LoadScene("Test");
        app.Frames(3);
        ASSERT_GE(builds, 2);
    }
    // The open dialog and any waiting behind it, read to the end by presses on the panel.
    void ReadDialogsThrough() {
        ASSERT_TRUE(app.RunUntil([] { return game::LevelBeginDialog::Owner() != nullptr; }, 5));
        auto* panel = scene.controller->tutorialPanel->GetComponent<engine::ui::Button>();
        for (int i = 0; i < 20 && game::LevelBeginDialog::Owner(); ++i) {
            panel->onClick.Invoke();
            app.Frames(70);  // a closing fade takes 1 s of real time
        }
        ASSERT_EQ(game::LevelBeginDialog::Owner(), nullptr);
    }
    int BridgesShown() {
        int n = 0;
        for (engine::MeshRenderer* r : app.scene().FindObjectsOfType<engine::MeshRenderer>())
            n += r->gameObject()->name == game::kBridgeStraightPrefab ? 1 : 0;
        return n;
    }

    static inline int level = 9;
    int builds = 0;
    game::LevelScene scene;
    level_testing::LevelStatics statics;  // registries and counters start empty
    testing_support::TestApp app;
};

TEST_F(CampaignResume, EveryLevelOpensWithItsCitiesAndItsOwnGoalText) {
    game::Localization& loc = game::Localization::GetInstance();
    for (int l = 2; l <= 30; ++l) {
        level = l;
        game::ListOfTrains::Clear();
        ListOfCities::Clear();
        ListOfRails::Clear();
        GameMoney::GetInstance().ResetGoal();
        engine::SceneManager::LoadScene("Test");
        app.Frames(3);
        ASSERT_EQ(GameMoney::GetInstance().level, l);
        EXPECT_NE(dynamic_cast<game::LevelScript*>(scene.runtime->level.get()), nullptr) << l;
        EXPECT_GE(ListOfCities::maxExistingCity, 2) << l;
        EXPECT_TRUE(GameMoney::GetInstance().hasGoal()) << l;
        for (const char* language : {"English", "Russian"}) {
            ASSERT_TRUE(loc.SetLanguage(language));
            EXPECT_TRUE(loc.Has("Goal" + std::to_string(l))) << l << " " << language;
            const std::string text = game::GameGoalView::BuildGoalText(0);
            // Every figure the text asks for is one this level's goal has.
            EXPECT_EQ(text.find('{'), std::string::npos) << l << " " << language << ": " << text;
        }
    }
    loc.SetLanguage("English");
    level = 9;
}

TEST_F(CampaignResume, Level9RemakesItsOldBridgesAndPlacesNothingAgain) {
    ASSERT_EQ(ListOfCities::maxExistingCity, 2);
    EXPECT_EQ(BridgesShown(), 2);
    ASSERT_EQ(game::LevelDialogs::Log().size(), 1u);
    // The intro stops the game until it is read.
    ReadDialogsThrough();
    GameMoney::GetInstance().year = 1815;
    app.Seconds(10.5);  // the third city comes after 1810
    ASSERT_EQ(ListOfCities::maxExistingCity, 3);

    LeaveAndResume();
    EXPECT_TRUE(scene.runtime->bHasSave);
    EXPECT_EQ(ListOfCities::maxExistingCity, 3);
    EXPECT_TRUE(game::LevelDialogs::Log().empty());
    EXPECT_EQ(BridgesShown(), 2);
    for (int x : {2, 9}) {
        game::Rail* r = ListOfRails::GetInstance()->GetRail(x, x == 2 ? 3 : 6, 315, false);
        ASSERT_NE(r, nullptr) << x;
        EXPECT_GE(r->m_iCountBlockedTrains, 1) << x;
        EXPECT_FALSE(r->rndrForSelecting->gameObject()->activeSelf()) << x;
    }
}

class Level21Resume : public CampaignResume {
  protected:
    static void SetUpTestSuite() { level = 21; }
    static void TearDownTestSuite() { level = 9; }
};

TEST_F(Level21Resume, AStageUnderWayWindsTheClockAfresh) {
    ASSERT_EQ(GameMoney::GetInstance().level, 21);
    ASSERT_EQ(ListOfCities::maxExistingCity, 2);
    scene.runtime->stageNextTrain = 2;
    scene.runtime->whenNextTrain = static_cast<float>(engine::Time::time) + 5000;
    LeaveAndResume();
    EXPECT_EQ(scene.runtime->stageNextTrain, 2);
    EXPECT_LE(scene.runtime->whenNextTrain, engine::Time::time + 40.1);
    EXPECT_TRUE(game::LevelDialogs::Log().empty());
    // The buttons show the saved allowances.
    EXPECT_EQ(scene.railButtons[0]->virtualRestrictions, 3);  // quarter 45
}

}  // namespace
