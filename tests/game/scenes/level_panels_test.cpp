// The level scene's panels as the scene builder makes them: every reference the controller needs
// is set, the panels start hidden under a black fader that covers everything, and the controls
// work when pressed through the event system.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game_pause.h"
#include "flow/level_panels.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "platform/localization/localized_text.h"
#include "progress/game_money.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "support/rect_checks.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Rect;
using engine::ui::RectTransform;
using testing_support::Inside;
using testing_support::Overlap;

// Builds the level scene at 1280x720 and taps it through the event system. The scene is built
// inside a callback given to app, which fills the scene member; the tests then read the controller
// and panels out of scene and move time on with app. A test that taps has to call WaitForTheFadeIn
// first, because the fader swallows taps until then.
class LevelPanels : public ::testing::Test {
  protected:
    LevelPanels()
        : app(
              [this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  // The level has to be set before the scene is built. Level 3 is below 5, so the
                  // hangar button is expected hidden.
                  game::GameMoney::GetInstance().level = 3;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720) {
        engine::ui::EventSystem::InstallInputHook();
    }

    game::MainCameraScript& main() { return *scene.controller; }
    // Gives null when nothing lies at the path, so callers can check the result before they use
    // it. The root itself must not be null.
    GameObject* Child(GameObject* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A press and release on the middle of an object, and a few frames for the click to land.
    void Click(GameObject* g) {
        // A failed ASSERT leaves only this helper; the calling test runs on with its next line.
        ASSERT_NE(g, nullptr);
        // The tap goes to a point on the screen, not to the object, so whatever lies on top there
        // receives it. A covered button therefore does not react.
        app.backend->Tap(g->GetComponent<RectTransform>()->worldRect().center());
        app.Frames(4);
    }
    // Past the fade-in from black, which takes taps while it covers the screen.
    void WaitForTheFadeIn() {
        app.Frames(80);
        ASSERT_EQ(scene.fader->alpha(), 0);
    }

    // The order of these members matters: scene has to exist before app, whose callback assigns to
    // it, and app is destroyed before both of the others.
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

TEST_F(LevelPanels, TheControllerGetsEveryPanelPartAndThePanelsStartHidden) {
    game::MainCameraScript& c = main();
    EXPECT_TRUE(c.pausePanel && c.restartLevelPanel && c.nextLevelPanel && c.gameoverPanel);
    EXPECT_TRUE(c.nextLevelText && c.gameoverText && c.textToHangar);
    EXPECT_TRUE(c.AdImage1 && c.AdImage2 && c.TextADAttention && c.textAd1 && c.textAd2);
    EXPECT_TRUE(c.railDestroyer && c.startupComponent && c.screenFader);
    EXPECT_EQ(c.startupComponent.get(), scene.runtime);
    EXPECT_EQ(c.gameoverText->phraseName, "GameOverTime");

    // Each object's own flag is checked, so an advert part must be switched off itself and not
    // merely lie in a hidden panel.
    for (GameObject* g :
         {c.pausePanel.get(), c.restartLevelPanel.get(), c.nextLevelPanel.get(),
          c.gameoverPanel.get(), c.AdImage1.get(), c.AdImage2.get(), c.TextADAttention.get()})
        EXPECT_FALSE(g->activeSelf()) << g->name;
    // Levels 1 to 4 have no way to the hangar yet.
    GameObject* hangar = Child(c.pausePanel.get(), "Box/ButtonToHangar");
    ASSERT_NE(hangar, nullptr);
    EXPECT_FALSE(hangar->activeSelf());
    // The labels are tied to their buttons through the parent, so a reference to a label on
    // another button would fail here.
    EXPECT_EQ(c.textToHangar->gameObject()->transform()->parent(), hangar->transform());
    EXPECT_EQ(c.textAd2->gameObject()->transform()->parent(), hangar->transform());
    EXPECT_EQ(c.textAd1->gameObject()->transform()->parent()->gameObject()->name, "ButtonRestart");

    auto* over = c.gameoverPanel->GetComponent<game::GameOverPanel>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->buttonRestart && over->buttonSeeAds && over->buttonSpendBonus &&
                over->textCountBonus);
    // The pause menu has a ButtonRestart of its own, so the name shows that the panel got the
    // game-over one.
    EXPECT_EQ(over->buttonRestart->gameObject()->name, "ButtonRestartGameover");
    auto* confirm = c.restartLevelPanel->GetComponent<game::RestartLevelConfirmPanel>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->buttonSpendBonus && confirm->textCountBonus);
    EXPECT_NE(Child(c.nextLevelPanel.get(), "Box/ButtonNextLevel"), nullptr);

    auto* pause = scene.mainCamera->GetComponent<game::GamePause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->st.get(), scene.runtime);

    // The fader covers everything, black at first.
    engine::Transform* canvas = scene.canvas->transform();
    // Later children of the canvas lie over earlier ones, so the fader has to stay the last child.
    // A panel added after it would show through the black.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), c.screenFader->transform());
    EXPECT_EQ(c.screenFader->alpha(), 1);
}

// The pause menu's column: the hangar button from level 5 on, hidden before without a gap, and
// the shown buttons inside the box, which stays clear of the screen's edges with the advert note,
// also on the short canvas of 21:9 screens.
TEST(LevelPauseMenu, TheHangarButtonShowsFromLevelFiveAndTheColumnFitsItsBox) {
    struct Case {
        int level, width, height;
    };
    // Levels 3 and 6 lie on either side of the limit at 5. The shapes run from 16:9 (1280x720)
    // over 20:9 (2400x1080) to 21:9 (2520x1080).
    for (const Case k : {Case{3, 1280, 720}, Case{6, 1280, 720}, Case{6, 2400, 1080},
                         Case{6, 2520, 1080}, Case{3, 2520, 1080}}) {
        SCOPED_TRACE(std::to_string(k.level) + " at " + std::to_string(k.width) + "x" +
                     std::to_string(k.height));
        level_testing::LevelStatics statics;
        game::LevelScene scene;
        testing_support::TestApp app(
            [&](engine::Scene& s) {
                game::RegisterLevelScenePrefabs();
                game::GameMoney::GetInstance().level = k.level;
                scene = game::BuildLevelScene(s, {.terrain = false});
            },
            k.width, k.height);
        app.Frames(2);
        // Despite its name this opens the pause menu, not the settings panel.
        scene.controller->ToSettings();
        // The menu gets a frame to lay itself out before its rectangles are read.
        app.Frames(1);
        GameObject* menu = scene.controller->pausePanel.get();
        engine::Transform* box = menu->transform()->Find("Box");
        ASSERT_NE(box, nullptr);
        const Rect b = box->gameObject()->GetComponent<RectTransform>()->worldRect();
        const Rect note = scene.controller->AdImage2->GetComponent<RectTransform>()->worldRect();
        // Canvas units to pixels: the menu's backdrop covers the canvas.
        auto* cover = menu->GetComponent<RectTransform>();
        // World rectangles are in pixels and limits below are in canvas units, so the limits are
        // multiplied by this. If 1080 pixels covered 600 units, the scale would be 1.8 and 64
        // units would be 115.2 pixels.
        const float scale = cover->worldRect().height / cover->rect().height;
        EXPECT_EQ(box->Find("ButtonToHangar")->gameObject()->activeSelf(), k.level >= 5);
        // The box may be 600 units high, with half a unit of slack for rounding.
        EXPECT_LE(b.height, 600.5f * scale);
        EXPECT_LE(b.y + b.height, static_cast<float>(k.height));
        EXPECT_GE(note.y, 0);
        // Y grows upwards, so the top edge of the note has to stay below the bottom edge of the
        // box.
        EXPECT_LT(note.y + note.height, b.y);
        // The walk goes down the column: lastTop is the height that the next button has to stay
        // under, at first the top of the box.
        float lastTop = b.y + b.height;
        for (const char* name :
             {"ButtonResume", "ButtonRestart", "ButtonToHangar", "ButtonSettings", "ButtonExit"}) {
            engine::Transform* t = box->Find(name);
            // A hidden button leaves lastTop alone, so the next one is measured against the last
            // shown button. At level 3 ButtonSettings is compared with ButtonRestart, and a gap
            // left for the hangar button would fail.
            if (!t->gameObject()->activeSelf()) continue;
            const Rect r = t->gameObject()->GetComponent<RectTransform>()->worldRect();
            EXPECT_GE(r.height, 64 * scale) << name;
            // A button may not reach into the one above it, with half a pixel of slack. The space
            // between them must stay under 20 units, or under 120 above ButtonResume, which is
            // measured from the top of the box.
            EXPECT_LE(r.y + r.height, lastTop + 0.5f) << name;
            // No gap where a hidden button was.
            EXPECT_LT(lastTop - (r.y + r.height),
                      (name == std::string("ButtonResume") ? 120 : 20) * scale)
                << name;
            EXPECT_GE(r.y, b.y) << name;
            // The bottom edge of this button becomes the limit for the next one.
            lastTop = r.y;
        }
    }
}

TEST_F(LevelPanels, PauseButtonOpensTheMenuAndItsButtonsWork) {
    WaitForTheFadeIn();
    game::MainCameraScript& c = main();
    Click(scene.pauseButton->gameObject());
    ASSERT_TRUE(c.pausePanel->activeSelf());
    // A time scale of 0 stops the game but not the interface: the clicks below still land while it
    // is paused.
    EXPECT_EQ(engine::Time::timeScale, 0);

    // Restart asks first; "no" goes back to the menu.
    Click(Child(c.pausePanel.get(), "Box/ButtonRestart"));
    ASSERT_TRUE(c.restartLevelPanel->activeSelf());
    Click(Child(c.restartLevelPanel.get(), "Box/ButtonRestartNo"));
    EXPECT_FALSE(c.restartLevelPanel->activeSelf());
    EXPECT_TRUE(c.pausePanel->activeSelf());

    Click(Child(c.pausePanel.get(), "Box/ButtonResume"));
    EXPECT_FALSE(c.pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(LevelPanels, WhileAPanelIsOpenNothingBehindItTakesTaps) {
    WaitForTheFadeIn();
    game::MainCameraScript& c = main();
    const Vector2 pauseButton =
        scene.pauseButton->GetComponent<RectTransform>()->worldRect().center();
    auto* events = engine::ui::EventSystem::current();
    // Shows that the point does hit the pause button while no panel is open. Without this, the
    // checks in the loop could pass for a point that never reached the button.
    EXPECT_EQ(events->RaycastUi(pauseButton), scene.pauseButton->gameObject());
    for (GameObject* panel : {c.pausePanel.get(), c.restartLevelPanel.get(), c.nextLevelPanel.get(),
                              c.gameoverPanel.get()}) {
        panel->SetActive(true);
        app.Frames(1);
        GameObject* hit = events->RaycastUi(pauseButton);
        // Climbs from the object hit to its ancestors until it meets the panel. A hit on the pause
        // button would end at the topmost object instead, and a hit on nothing stays null; both
        // fail the comparison.
        while (hit && hit != panel && hit->transform()->parent())
            hit = hit->transform()->parent()->gameObject();
        EXPECT_EQ(hit, panel) << panel->name;
        // The panel is closed again so that it cannot take the tap meant for the next one.
        panel->SetActive(false);
    }
}

// The game-over panel's two layouts, as GameOverPanel sets them, at 16:9 and at 4:3.
struct GameOverCase {
    const char* name;
    int width, height;
    // Anchored position and size of the restart button, in canvas units.
    Vector2 restartPos, restartSize;
};

class GameOverLayouts : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(GameOverLayouts, ButtonsStayInsideTheBoxAndClearOfTheMessage) {
    const GameOverCase& k = GetParam();
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app(
        [&](engine::Scene& s) {
            game::RegisterLevelScenePrefabs();
            game::GameMoney::GetInstance().level = 3;
            scene = game::BuildLevelScene(s, {.terrain = false});
        },
        k.width, k.height);
    GameObject* panel = scene.controller->gameoverPanel.get();
    auto* over = panel->GetComponent<game::GameOverPanel>();
    // The panel is switched on directly, without a lost game, and the layout is then written into
    // its buttons by hand. These numbers have to follow GameOverPanel when its layouts change.
    panel->SetActive(true);
    // The advert button is shown in every case, so its place is measured beside the plain layout
    // too.
    over->buttonSeeAds->gameObject()->SetActive(true);
    over->buttonRestart->anchoredPosition = k.restartPos;
    over->buttonRestart->sizeDelta = k.restartSize;
    over->buttonSeeAds->anchoredPosition = Vector2(380, 55);
    app.Frames(1);

    const Rect box =
        panel->transform()->Find("Box")->gameObject()->GetComponent<RectTransform>()->worldRect();
    const Rect screen{0, 0, static_cast<float>(k.width), static_cast<float>(k.height)};
    const Rect message = scene.controller->gameoverText->GetComponent<RectTransform>()->worldRect();
    EXPECT_TRUE(Inside(box, screen));
    for (RectTransform* b : {over->buttonRestart.get(), over->buttonSeeAds.get(),
                             over->buttonSpendBonus->GetComponent<RectTransform>()}) {
        EXPECT_TRUE(Inside(b->worldRect(), box)) << b->gameObject()->name;
        EXPECT_FALSE(Overlap(b->worldRect(), message)) << b->gameObject()->name;
    }
}

// The plain layout has a wide restart button at x 0 (403 by 195); the extension layout moves it
// 450 units left and makes it narrower and taller (320 by 297). The names end up in the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, GameOverLayouts,
    ::testing::Values(GameOverCase{"Plain16x9", 1280, 720, {0, 55}, {403, 195}},
                      GameOverCase{"Extension16x9", 1280, 720, {-450, 55}, {320, 297}},
                      GameOverCase{"Extension4x3", 1024, 768, {-450, 55}, {320, 297}},
                      GameOverCase{"Extension19x9", 2340, 1080, {-450, 55}, {320, 297}}),
    [](const ::testing::TestParamInfo<GameOverCase>& i) { return std::string(i.param.name); });

TEST_F(LevelPanels, TheRatePromptComesUpOverTheGameAndLaterClosesIt) {
    WaitForTheFadeIn();
    main().ShowRatePanel();
    app.Frames(2);
    GameObject* prompt = scene.canvas->transform()->Find("PanelRate")->gameObject();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->GetComponent<game::RatePanel>(), nullptr);
    EXPECT_EQ(engine::Time::timeScale, 0);
    // Under the fader still.
    engine::Transform* canvas = scene.canvas->transform();
    // The prompt has to be put in below the fader, not simply appended as the last child.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), scene.fader->transform());

    // The reference turns false once the object is destroyed, so it can be asked after the click,
    // when the plain pointer may no longer be used.
    engine::Ref<GameObject> alive(prompt);
    // Any value other than 1800 will do: it proves that the button wrote the 1800 found
    // afterwards.
    engine::PlayerPrefs::SetInt("Rate2Time", 5);
    Click(Child(prompt, "Box/ButtonRateLater"));
    EXPECT_FALSE(alive);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2Time", 0), 1800);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// 100 s of play, the background, back, 50 s more, quit: the stretch since the return counts.
TEST_F(LevelPanels, QuitStoresTheRateClockCountedFromTheLastReturn) {
    // This counter is static and would carry over from an earlier test.
    game::GamePause::timeForRate = 0;
    auto* pause = scene.mainCamera->GetComponent<game::GamePause>();
    app.Seconds(100);
    // The clock is read rather than taken to be 100, since frames run earlier count too. It is cut
    // to whole seconds.
    const int32_t atBackground = static_cast<int32_t>(engine::Time::time);
    pause->OnApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2Time", 0), 1800 - atBackground);
    // The return starts a new stretch. With the background at 100 and the quit at 150, 1800 - 100
    // = 1700 is stored first and 1700 - 50 = 1650 at the quit. Counting from the start again would
    // give 1700 - 150 = 1550.
    pause->OnApplicationPause(false);
    app.Seconds(50);
    const int32_t atQuit = static_cast<int32_t>(engine::Time::time);
    scene.runtime->OnApplicationQuit();
    // What was left at the background, less the play since the return.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2Time", 0),
              1800 - atBackground - (atQuit - atBackground));
    // If time had stood still, both readings would be equal and the check above would pass without
    // testing the second stretch.
    EXPECT_GT(atQuit - atBackground, 40) << "the game stood still";
}

}  // namespace
