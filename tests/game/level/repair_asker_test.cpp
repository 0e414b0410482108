// The repair panel in the real level scene (level 3: Red and Yellow at the start): its layout for
// the cities there are at each opening, the slide on real time, the busy cover through real
// taps, and what a call does.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "level/list_of_cities.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;
using game::ColorOfTrain;
using game::ListOfCities;
using game::RepairAsker;

class RepairPanel : public ::testing::Test {
  protected:
    RepairPanel()
        : app(
              [this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  game::GameMoney::GetInstance().level = 3;
                  game::GameMoney::GetInstance().money = 100;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720, 3) {
        engine::ui::EventSystem::InstallInputHook();
        scene.runtime->bNeedAppendTrainWhenEmptyField = false;
        app.Frames(80);  // past the fade-in, which takes taps while it covers the screen
    }

    RepairAsker& asker() { return *scene.repairAsker; }
    RectTransform& panel() { return *asker().PanelRepair; }
    GameObject* CityButton(int c) {
        return scene.repairCityButtons[static_cast<size_t>(c - 1)]->gameObject();
    }
    bool Open() { return asker().BackgroundPanel->activeSelf(); }
    void Click(GameObject* g) {
        ASSERT_TRUE(g && g->activeInHierarchy());
        app.backend->Tap(g->GetComponent<RectTransform>()->worldRect().center());
        app.Frames(3);
    }
    static bool Busy(ColorOfTrain c) { return ListOfCities::GetInstance()->CityIsBisy(c); }
    static int Trains() {
        int n = 0;
        for (const auto& t : game::ListOfTrains::GetInstance()->listOfTrains)
            if (t) ++n;
        return n;
    }
    static int RepairTrains() {
        int n = 0;
        for (const auto& t : game::ListOfTrains::GetInstance()->listOfTrains)
            if (t && t->m_curColor == ColorOfTrain::repair) ++n;
        return n;
    }

    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

TEST_F(RepairPanel, TheRowIsLaidOutForTheCitiesThereAreAtEachOpening) {
    asker().bWithAnim = false;
    struct Case {
        int cities;
        float width;
    };
    for (const Case& k : {Case{1, 140}, Case{3, 400}, Case{6, 790}}) {
        ListOfCities::Clear();
        level_testing::AddCities(*scene.runtime, k.cities);
        ASSERT_EQ(ListOfCities::maxExistingCity, k.cities);
        asker().ShowRepairPanel();
        EXPECT_TRUE(Open());
        EXPECT_EQ(panel().sizeDelta, Vector2(k.width, 160)) << k.cities;
        EXPECT_EQ(panel().anchoredPosition, Vector2(0));
        for (int c = 1; c <= 6; ++c) {
            GameObject* b = CityButton(c);
            ASSERT_EQ(b->activeSelf(), c <= k.cities) << k.cities << " cities, button " << c;
            if (c <= k.cities) {
                EXPECT_EQ(b->GetComponent<RectTransform>()->anchoredPosition,
                          Vector2(130.0f * static_cast<float>(c), -135));
            }
        }
        asker().HideRepairPanel();
        EXPECT_FALSE(Open());
    }
    // Every shown button lies inside the panel, 10 units in from its right edge.
    const engine::ui::Rect p = panel().worldRect();
    const engine::ui::Rect last = CityButton(6)->GetComponent<RectTransform>()->worldRect();
    const float scale = p.width / 790;
    EXPECT_NEAR(p.xMax() - last.xMax(), 10 * scale, 0.5f);
    EXPECT_GT(last.yMin(), p.yMin());
    EXPECT_LT(last.yMax(), p.yMax());
}

TEST_F(RepairPanel, ACityFoundedDuringTheLevelAppearsAtTheNextOpening) {
    Click(scene.repairButton->gameObject());
    ASSERT_TRUE(Open());
    EXPECT_EQ(panel().sizeDelta.x, 270);
    EXPECT_FALSE(CityButton(3)->activeSelf());
    // A tap on the backdrop closes the panel without a call.
    app.backend->Tap(Vector2(640, 650));
    app.Frames(3);
    EXPECT_FALSE(Open());
    EXPECT_EQ(RepairTrains(), 0);

    scene.runtime->AppendNewCity(false, false, 45, 6, 1);  // Green, as the level founds it
    ASSERT_EQ(ListOfCities::maxExistingCity, 3);
    Click(scene.repairButton->gameObject());
    EXPECT_EQ(panel().sizeDelta.x, 400);
    EXPECT_TRUE(CityButton(3)->activeSelf());
    EXPECT_EQ(CityButton(3)->GetComponent<RectTransform>()->anchoredPosition, Vector2(390, -135));
    // A tap on the panel between the buttons keeps it open.
    const engine::ui::Rect p = panel().worldRect();
    app.backend->Tap(Vector2(p.xMin() + 4, p.yMin() + 6));
    app.Frames(3);
    EXPECT_TRUE(Open());
}

TEST_F(RepairPanel, ThePanelSlidesInOnRealTimeWithOneKeptTween) {
    engine::Time::timeScale = 0;  // the game is frozen; the slide still runs
    Click(scene.repairButton->gameObject());
    ASSERT_TRUE(Open());
    const engine::Tween slide = asker().anim_show;
    ASSERT_TRUE(slide.IsActive());
    EXPECT_LT(panel().anchoredPosition.x, -100);
    app.Frames(12);  // 0.2 s
    const float midway = panel().anchoredPosition.x;
    EXPECT_GT(midway, -280);
    EXPECT_LT(midway, 40);
    app.Frames(24);  // past 0.5 s
    EXPECT_FLOAT_EQ(panel().anchoredPosition.x, 0);
    EXPECT_TRUE(asker().anim_show.IsActive());  // kept for the next opening

    asker().HideRepairPanel();
    scene.runtime->AppendNewCity(false, false, 45, 6, 1);
    asker().ShowRepairPanel();
    EXPECT_TRUE(asker().anim_show == slide);
    EXPECT_FLOAT_EQ(panel().anchoredPosition.x, -400);
    app.Frames(36);
    EXPECT_FLOAT_EQ(panel().anchoredPosition.x, 0);

    asker().HideRepairPanel();
    asker().bWithAnim = false;
    asker().ShowRepairPanel();
    EXPECT_EQ(panel().anchoredPosition, Vector2(0));
    engine::Time::timeScale = 1;
}

TEST_F(RepairPanel, ABusyCitysButtonIsCoveredUntilItsTrainHasLeft) {
    Click(scene.repairButton->gameObject());
    ASSERT_TRUE(Open());
    // Red's first train comes 4 s into the level and stands on the city's pieces for a while.
    ASSERT_TRUE(app.RunUntil([] { return Busy(ColorOfTrain::Red); }, 8));
    app.Frames(1);
    auto* red = scene.repairCityButtons[0];
    EXPECT_TRUE(red->PanelBisy->activeSelf());
    EXPECT_FALSE(red->btn->raycastTarget);
    EXPECT_FALSE(scene.repairCityButtons[1]->PanelBisy->activeSelf());

    // A tap on the covered button calls nothing, and the row stays for another choice.
    const int trains = Trains();
    const int money = game::GameMoney::GetInstance().money;
    Click(red->gameObject());
    EXPECT_EQ(Trains(), trains);
    EXPECT_TRUE(Open());
    // Nor does a call that slips through.
    asker().CallRepair(1);
    EXPECT_EQ(Trains(), trains);
    EXPECT_TRUE(Open());
    EXPECT_EQ(game::GameMoney::GetInstance().money, money);

    ASSERT_TRUE(app.RunUntil([] { return !Busy(ColorOfTrain::Red); }, 20));
    app.Frames(1);
    EXPECT_FALSE(red->PanelBisy->activeSelf());
    EXPECT_TRUE(red->btn->raycastTarget);
    Click(red->gameObject());
    EXPECT_EQ(RepairTrains(), 1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Busy(ColorOfTrain::Red));
}

TEST_F(RepairPanel, ThePanelLiesUnderThePauseMenuAndTheFaderStaysLast) {
    engine::Transform* canvas = scene.canvas->transform();
    const int repair = asker().BackgroundPanel->transform()->GetSiblingIndex();
    EXPECT_LT(repair, scene.controller->pausePanel->transform()->GetSiblingIndex());
    EXPECT_LT(repair, scene.controller->gameoverPanel->transform()->GetSiblingIndex());
    EXPECT_GT(repair, scene.panelLeft->transform()->GetSiblingIndex());
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1)->gameObject()->name, "FaderPanel");
    EXPECT_EQ(asker().BackgroundPanel->name, "PanelRepair");
    EXPECT_EQ(asker().BackgroundPanel->transform()->parent(), canvas);
    EXPECT_NE(canvas->Find("PanelRepair/Mask/RepairPanelWithCities/Button6/PanelBisy"), nullptr);

    // Escape closes the open panel first; the next press opens the pause menu.
    Click(scene.repairButton->gameObject());
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    EXPECT_TRUE(scene.controller->pausePanel->activeSelf());
}

}  // namespace
