// The level scene controller on a small scene of its own: the camera, "Light", a canvas with
// the fader and plain panels. The panels' look is the scene builder's; here only what the
// controller decides is checked: placement, winning, losing, restarting, the back key, fades
// on real time, the rate prompt's clock and saving on the way to the background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game_pause.h"
#include "flow/level_panels.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "platform/adverts/ad_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_text.h"
#include "progress/game_money.h"
#include "progress/localized_text_quarnel.h"
#include "support/scripted_adverts.h"
#include "support/test_app.h"

namespace {

using engine::GameObject;
using engine::Time;
using engine::Vector2;
using game::GameMoney;
using game::MainCameraScript;

// Pointers into the scene that Build made last. A scene load runs Build again on the same struct,
// so after a load these point at the new scene's objects and a pointer copied out earlier belongs
// to the old one.
struct Panels {
    MainCameraScript* main = nullptr;
    engine::ui::CanvasScaler* scaler = nullptr;
    GameObject* light = nullptr;
    game::ScreenFader* fader = nullptr;
    game::GameOverPanel* gameover = nullptr;
    game::RatePanel* rate = nullptr;
};

// Shared state starts clean and the scene loads counted: the level scene's name leads back to
// this same small scene.
struct Statics {
    // A fixture declares this before its TestApp, because the app runs its first frame while it is
    // being constructed, and the texts and the analytics sink must be installed by then. Members
    // are destroyed in reverse order, so the app also goes first at the end.
    Statics() {
        GameMoney::Clear();
        // A static that would otherwise carry one test's play time into the next test's rate
        // clock.
        game::GamePause::timeForRate = 0;
        game::Analytics::Install(analytics);
        // Small tables in place of the game's texts. Level 5 alone has a finish text of its own,
        // so a win on another level shows the default or the last-level text. The placeholders {}
        // and {oy} let a test see which number was filled in.
        game::Localization::GetInstance().SetTables(
            {{"English",
              {{"Level5.finish", "Five done."},
               {"LevelDefault.finish", "Level {} is done; {} of many."},
               {"LevelMaxLevel.finish", "The whole line is built."},
               {"GameOverTime", "Too late: {oy} came."},
               {"GameOverMoney", "Out of money."}}},
             {"Russian", {}}});
        game::Localization::GetInstance().SetLanguage("English");
    }
    ~Statics() {
        GameMoney::Clear();
        game::Analytics::Install(nullptr);
        game::Localization::Clear();
    }
    // Kept here as well as installed, so that tests can read the recorded events back.
    std::shared_ptr<game::RecordingAnalyticsSink> analytics =
        std::make_shared<game::RecordingAnalyticsSink>();
    testing_support::ScriptedAdverts adverts;
};

// Panels start inactive, so one that a test finds active was opened by the controller or by the
// test itself.
GameObject* Hidden(engine::Scene& s, const char* name, engine::Transform* parent) {
    GameObject* g = engine::ui::CreateRect(s, name, parent, Vector2(100))->gameObject();
    g->SetActive(false);
    return g;
}

// Builds the scene and refills `out`. It serves both the first scene and the level scene loaded
// after a fade, so it must set the pointers anew and keep no state between calls. Buttons that the
// tests look up with Find depend on the names given here.
void Build(engine::Scene& s, Panels& out) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    out.main = cam->AddComponent<MainCameraScript>();
    cam->AddComponent<game::GamePause>();
    out.light = s.CreateObject("Light");
    // The reference direction: the placement test measures the light's tilt as the angle away from
    // exactly this rotation, so the two must change together.
    out.light->transform()->SetRotation(engine::Euler(52, 128, 0));

    engine::ui::Canvas* canvas = engine::ui::CreateCanvas(s, "Canvas");
    out.scaler = canvas->gameObject()->GetComponent<engine::ui::CanvasScaler>();
    engine::Transform* c = canvas->transform();
    MainCameraScript& m = *out.main;
    m.pausePanel = Hidden(s, "PanelPause", c);
    m.restartLevelPanel = Hidden(s, "PanelRestartLevel", c);
    m.restartLevelPanel->AddComponent<game::RestartLevelConfirmPanel>();
    m.nextLevelPanel = Hidden(s, "PanelNextLevel", c);
    m.nextLevelText =
        engine::ui::CreateText(s, "Message", m.nextLevelPanel->transform(), Vector2(600, 200), "");
    engine::ui::CreateButton(s, "ButtonNextLevel", m.nextLevelPanel->transform(), Vector2(200),
                             "Next");

    GameObject* over = Hidden(s, "PanelGameOver", c);
    m.gameoverPanel = over;
    out.gameover = over->AddComponent<game::GameOverPanel>();
    engine::ui::Text* overText =
        engine::ui::CreateText(s, "Message", over->transform(), Vector2(600, 200), "");
    // Sits on the same object as the Text, which is how the game-over test gets from this
    // component to the words on screen.
    m.gameoverText = overText->gameObject()->AddComponent<game::LocalizedTextQuarnel>();
    out.gameover->buttonRestart =
        engine::ui::CreateButton(s, "ButtonRestartGameover", over->transform(), Vector2(403, 195),
                                 "Restart")
            ->GetComponent<engine::ui::RectTransform>();
    out.gameover->buttonSeeAds =
        engine::ui::CreateButton(s, "ButtonSeeAds", over->transform(), Vector2(200), "Ad")
            ->GetComponent<engine::ui::RectTransform>();
    engine::ui::Button* spend =
        engine::ui::CreateButton(s, "ButtonSpend", over->transform(), Vector2(200), "Spend");
    out.gameover->buttonSpendBonus = spend->gameObject();
    out.gameover->textCountBonus =
        engine::ui::CreateText(s, "Count", spend->transform(), Vector2(80, 40), "");

    // Added to the canvas after the panels, and stretched to its parent because it is created with
    // no size.
    engine::ui::Image* fader = engine::ui::CreateImage(s, "FaderPanel", c, Vector2(0));
    fader->rectTransform()->Stretch();
    out.fader = fader->gameObject()->AddComponent<game::ScreenFader>();
}

// Runs the small scene in a TestApp and counts loads of the level scene. `statics`, `parts` and
// `levelLoads` are declared before `app` because the app's constructor already calls Build, which
// writes to `parts`; moving `app` up would have it write to members not yet initialised.
class Controller : public ::testing::Test {
  protected:
    explicit Controller(int width = 1280, int height = 720)
        : app([this](engine::Scene& s) { Build(s, parts); }, width, height) {
        // The first scene is built by the function given to the app, not by this one, so
        // levelLoads is still 0 when a test begins and counts the reloads that the controller asks
        // for.
        engine::SceneManager::Register(MainCameraScript::kLevelScene, [this](engine::Scene& s) {
            ++levelLoads;
            Build(s, parts);
        });
        app.Frames(2);
    }
    static GameMoney& money() { return GameMoney::GetInstance(); }
    // Looks the controller up at each call, so after a reload it gives the new scene's one. Don't
    // hold the reference across a load.
    MainCameraScript& main() { return *parts.main; }
    void Escape() {
        app.backend->Key(engine::KeyCode::Escape);
        app.Frames(2);
    }
    // Adds one for each event whose name matches exactly; the comparison counts as 0 or 1.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : statics.analytics->events)
            n += e.name == event;
        return n;
    }

    Statics statics;
    Panels parts;
    int levelLoads = 0;
    testing_support::TestApp app;
};

// ---- placement ----

struct PlacementCase {
    int width, height;
    float x, pitch, size;
    bool lightTilted;
    float match;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CameraLightAndCanvasFollowTheAspectRatio) {
    const PlacementCase& k = GetParam();
    Statics statics;
    Panels parts;
    testing_support::TestApp app([&](engine::Scene& s) { Build(s, parts); }, k.width, k.height);
    app.Frames(1);
    engine::Transform* cam = parts.main->transform();
    EXPECT_NEAR(cam->position().x, k.x, 1e-4);
    EXPECT_NEAR(cam->position().y, 50, 1e-4);
    EXPECT_NEAR(cam->position().z, 50, 1e-4);
    const engine::Vector3 e = engine::EulerAngles(cam->rotation());
    EXPECT_NEAR(e.x, k.pitch, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(parts.main->GetComponent<engine::Camera>()->orthographicSize, k.size, 1e-4);
    // Undoing the starting rotation leaves just the turn that the controller added, whichever axis
    // it used.
    const engine::Quaternion d =
        glm::inverse(engine::Euler(52, 128, 0)) * parts.light->transform()->rotation();
    // The angle of a rotation is twice the arc cosine of w. The absolute value is taken because q
    // and -q are the same rotation, and the cap at 1 because a w rounded just above it would give
    // NaN. Near zero the formula magnifies rounding: a float w one step below 1 already reads as
    // about 0.04 degrees, hence the tolerance of 0.05.
    const float tilt = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(d.w))));
    EXPECT_NEAR(tilt, k.lightTilted ? 2.0f : 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(parts.scaler->matchWidthOrHeight, k.match);
}

// The size is a width divided by the aspect ratio, so a wider screen gets a smaller one: 62.2 /
// (4/3) is 46.65, 62.2 / (16/9) is about 34.99, and 61.25 / (1950/900) is about 28.27. The light
// turns on the 4:3 screen alone, and the match value leaves 0 on the widest.
INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(PlacementCase{1024, 768, 3.8f, 25, 62.2f / (4.0f / 3), true, 0},
                      PlacementCase{1280, 720, -38, 20.5f, 62.2f / (16.0f / 9), false, 0},
                      PlacementCase{1950, 900, -72, 16.5f, 61.25f / (1950.0f / 900), false, 0.5f}));

// ---- winning ----

TEST_F(Controller, ReachingTheGoalTwiceAdvancesTheLevelOnce) {
    // The goal can be reported as reached more than once. If the second call counted, the level
    // would be 7 and there would be two events. The text belongs to the level just finished, 5,
    // although the number has already moved on to 6.
    money().level = 5;
    money().SetGoal(100, -1, -1, -1, 2020);
    main().ToNextLevel(true);
    main().ToNextLevel(true);
    EXPECT_EQ(money().level, 6);
    EXPECT_FALSE(money().hasGoal());
    EXPECT_EQ(Count("level_complete"), 1);
    EXPECT_TRUE(main().nextLevelPanel->activeSelf());
    EXPECT_EQ(main().nextLevelText->text(), "Five done.");
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(main().toQuestScene);
    // The money now is what the next level starts with, and it is on disk.
    EXPECT_EQ(money().money_in_beg_level, money().money);
    EXPECT_TRUE(std::filesystem::exists(GameMoney::destination()));
}

TEST_F(Controller, ALevelWithoutItsOwnTextUsesTheDefaultWithItsNumber) {
    // The table has no finish text for level 7, so the default is used, and both of its {} take 7,
    // the level just won, not the 8 stored afterwards. Winning also clears the repeat count of 2.
    money().level = 7;
    money().levelRepeatStatus = 2;
    main().ToNextLevel(false);
    EXPECT_EQ(main().nextLevelText->text(), "Level 7 is done; 7 of many.");
    EXPECT_EQ(money().level, 8);
    EXPECT_EQ(money().levelRepeatStatus, 0);
}

TEST_F(Controller, WinningTheLastLevelKeepsItsNumber) {
    // Asked of the game rather than written as a number, so the test still means the last level
    // when levels are added.
    const int32_t last = GameMoney::GetMaxLevelKnown(GameMoney::level_known_static);
    money().level = last;
    main().ToNextLevel(true);
    EXPECT_EQ(main().nextLevelText->text(), "The whole line is built.");
    EXPECT_EQ(money().level, last);
}

TEST_F(Controller, NextLevelFadesOnceAndLoadsTheLevelSceneWithEmptyRegistries) {
    money().level = 3;
    main().ToNextLevel(true);
    // The press switches the button off at once, so that a second tap during the fade cannot start
    // another way out.
    main().ButtonNextLevel(false);
    auto* button = main().nextLevelPanel->transform()->Find("ButtonNextLevel");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->gameObject()->GetComponent<engine::ui::Button>()->interactable);
    // The fade runs on real time although the game is paused.
    EXPECT_EQ(Time::timeScale, 0);
    // The two waits bracket the end of the one-second fade: no load after 0.9 s, one load after
    // 1.2 s. The time scale is back at 1 after the load, and the level number has survived it.
    app.Seconds(0.9);
    EXPECT_EQ(levelLoads, 0);
    app.Seconds(0.3);
    EXPECT_EQ(levelLoads, 1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(money().level, 4);
}

// ---- losing and restarting ----

struct GameOverCase {
    const char* name;
    bool byTime, advert;
    int32_t levelRepeatStatus, countRestart, stock;
    bool extension, seeAds, spend;
};

// Controller is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GameOverLayout : public Controller, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverLayout, RestartButtonAndOffersFollowTheCause) {
    const GameOverCase& k = GetParam();
    // Everything the layout depends on is set before ToGameOver. The checks follow without running
    // a frame, so the panel and its text must be complete when the call returns.
    statics.adverts.a->ready = k.advert;
    money().levelRepeatStatus = k.levelRepeatStatus;
    money().count_restart_level = k.countRestart;
    money().bonusAdditionalTime = k.stock;
    main().ToGameOver(k.byTime ? "GameOverTime" : "GameOverMoney", k.byTime);

    const game::GameOverPanel& p = *parts.gameover;
    EXPECT_TRUE(main().gameoverPanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    const Vector2 pos = p.buttonRestart->anchoredPosition, size = p.buttonRestart->sizeDelta;
    EXPECT_EQ(pos, k.extension ? Vector2(-450, 55) : Vector2(0, 55));
    EXPECT_EQ(size, k.extension ? Vector2(320, 297) : Vector2(403, 195));
    EXPECT_EQ(p.buttonSeeAds->gameObject()->activeSelf(), k.seeAds);
    // The advert button's position matters just when it is shown, so a hidden one may be anywhere.
    if (k.seeAds) {
        EXPECT_EQ(p.buttonSeeAds->anchoredPosition, Vector2(380, 55));
    }
    EXPECT_EQ(p.buttonSpendBonus->activeSelf(), k.spend);
    if (k.spend) {
        EXPECT_EQ(p.textCountBonus->text(), "x" + std::to_string(k.stock));
    }
    // The test sets no goal, so the 2020 that replaces {oy} has to come from the starting state of
    // the money.
    const std::string text = main().gameoverText->GetComponent<engine::ui::Text>()->text();
    EXPECT_EQ(text, k.byTime ? "Too late: 2020 came." : "Out of money.");
}

// An offer needs a time-out after an earlier restart, and something to offer. The first time-out
// gets none although an advert is ready. With 2 extensions in stock the spend button takes the
// advert's place. Running out of money gets no offer, even with both an advert and a stock.
INSTANTIATE_TEST_SUITE_P(
    Causes, GameOverLayout,
    ::testing::Values(GameOverCase{"FirstTimeOut", true, true, 0, 0, 0, false, false, false},
                      GameOverCase{"TimeOutAfterRestart", true, true, 1, 1, 0, true, true, false},
                      GameOverCase{"TimeOutWithStoredExtension", true, true, 1, 1, 2, true, false,
                                   true},
                      GameOverCase{"TimeOutNoAdvert", true, false, 1, 1, 0, false, false, false},
                      GameOverCase{"Money", false, true, 3, 3, 2, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controller, AGameOverRestartStartsWithAtLeast150) {
    money().level = 4;
    money().money = 20;
    // A restart goes back to the money the level began with, here 40, but after a game over that
    // is raised to 150, and the raised sum becomes the level's new starting money too.
    money().money_in_beg_level = 40;
    money().SetGoal(1000, -1, -1, 0, 2020);
    main().ToGameOver("GameOverMoney", false);
    main().ButtonRestartGameover();
    EXPECT_EQ(money().levelRepeatStatus, 1);
    EXPECT_EQ(money().money, 150);
    EXPECT_EQ(money().money_in_beg_level, 150);
    EXPECT_FALSE(money().hasGoal());
    EXPECT_FALSE(main().toQuestScene);
    // Checked before the fade ends, since the load replaces this panel and its button.
    auto* button = main().gameoverPanel->transform()->Find("ButtonRestartGameover");
    EXPECT_FALSE(button->gameObject()->GetComponent<engine::ui::Button>()->interactable);
    app.Seconds(1.2);
    EXPECT_EQ(levelLoads, 1);
    // What the file says is what the next scene starts with.
    GameMoney::Clear();
    EXPECT_EQ(money().money, 150);
    EXPECT_EQ(money().level, 4);
}

TEST_F(Controller, RestartingOnRequestReportsTheSkipAndCountsALateRestart) {
    money().level = 6;
    money().money = 900;
    // The 900 earned so far is dropped for the starting 500, which is already above 150. There was
    // no game over here, yet the restart still counts as a repeat, because most of the level's
    // time has passed.
    money().money_in_beg_level = 500;
    money().SetGoal(2000, -1, -1, -1, 1900);
    money().year = 1884;  // 84 of the 100 years gone
    main().ButtonRestartLevel();
    EXPECT_EQ(Count("level_skip"), 1);
    EXPECT_EQ(money().levelRepeatStatus, 1);
    EXPECT_EQ(money().money, 500);
    EXPECT_EQ(money().count_restart_level, 1);
    app.Seconds(1.2);
    EXPECT_EQ(levelLoads, 1);
}

// ---- the back key ----

TEST_F(Controller, BackKeyClosesTheTopmostPanelFirst) {
    // Three layers are opened: game over, the pause menu over it, and the restart confirmation on
    // top. Each press may remove one layer; if a press fell through to the one below, the level
    // would restart while a menu was still open.
    main().ToGameOver("GameOverTime", true);
    main().ToSettings();
    main().restartLevelPanel->SetActive(true);

    Escape();
    EXPECT_FALSE(main().restartLevelPanel->activeSelf());
    EXPECT_TRUE(main().pausePanel->activeSelf());
    Escape();
    EXPECT_FALSE(main().pausePanel->activeSelf());
    EXPECT_TRUE(main().gameoverPanel->activeSelf());
    EXPECT_EQ(money().levelRepeatStatus, 0);
    Escape();
    EXPECT_EQ(money().levelRepeatStatus, 1);  // restarted after the game over
}

// Once a way out of the level is under way, the back key is ignored: a second restart during
// the game-over fade would count a second failure.
TEST_F(Controller, BackKeyIsIgnoredWhileTheSceneIsBeingLeft) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // The two ways to leave from the game-over panel. The second starts with the very key that
    // must then be ignored.
    const Case cases[] = {
        {"button then key", [this] { main().ButtonRestartGameover(); }},
        {"key then key", [this] { Escape(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both cases share one app, so the counts are reset and the goal is set again, as a
        // game-over restart clears it. levelLoads keeps growing and is compared with its value
        // before the case.
        money().level = 4;
        money().levelRepeatStatus = 0;
        money().count_restart_level = 0;
        money().SetGoal(-1, 5, -1, 0, 2020);
        main().ToGameOver("GameOverTime", true);
        const int loads = levelLoads;
        k.leave();
        ASSERT_EQ(money().levelRepeatStatus, 1);
        Escape();
        Escape();
        EXPECT_EQ(money().levelRepeatStatus, 1);
        EXPECT_EQ(money().count_restart_level, 1);
        EXPECT_FALSE(main().pausePanel->activeSelf());
        // Lets the fade finish, so the next case starts in a newly built scene where no exit is
        // under way.
        app.Seconds(1.2);
        EXPECT_EQ(levelLoads, loads + 1);
    }

    // A restart on request and a won level: the key opens no pause menu on the way out.
    main().ButtonRestartLevel();
    Escape();
    EXPECT_FALSE(main().pausePanel->activeSelf());
    app.Seconds(1.2);
    money().SetGoal(-1, 5, -1, 0, 2020);
    main().ToNextLevel(false);
    main().ButtonNextLevel(false);
    // Read after the win has already advanced it, so the check below is that the key changes
    // nothing further.
    const int32_t level = money().level;
    Escape();
    EXPECT_FALSE(main().pausePanel->activeSelf());
    EXPECT_EQ(money().level, level);
}

TEST_F(Controller, BackKeyActsOncePerPressAndOpensThePauseMenuWhilePlaying) {
    // Queues one half of a key press, so that the key can stay held over several frames, which
    // Escape() is not used for here.
    auto key = [](engine::InputEvent::Type t) {
        engine::InputEvent e;
        e.type = t;
        e.code = static_cast<int32_t>(engine::KeyCode::Escape);
        engine::Input::Queue(e);
    };
    key(engine::InputEvent::Type::KeyDown);
    app.Frames(1);
    EXPECT_TRUE(main().pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    // Still held: resuming by the button is not undone by the same press.
    main().ButtonResume();
    // The key is still down in these five frames. A controller that acted on the held state
    // instead of the press would open the menu again.
    app.Frames(5);
    EXPECT_FALSE(main().pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    key(engine::InputEvent::Type::KeyUp);
    app.Frames(1);
    Escape();
    EXPECT_TRUE(main().pausePanel->activeSelf());
}

TEST_F(Controller, ResumingKeepsTheDoubleSpeedAndTheTutorialsFreeze) {
    // Resuming goes back to the speed in use before the pause, 2, not to a plain 1. With a
    // tutorial object showing, the same call leaves the game at 0.
    main().currentTimeScale = 2;
    main().ToSettings();
    EXPECT_EQ(Time::timeScale, 0);
    main().ButtonResume();
    EXPECT_EQ(Time::timeScale, 2);
    GameObject* tutorial = app.scene().CreateObject("Tutorial");
    main().tutorialPanel = tutorial;
    main().ToSettings();
    main().ButtonResume();
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(Controller, TheHangarLabelNamesAnAffordableDetailFromLevel7) {
    struct Case {
        int32_t level, money, cheapest;
        const char* phrase;
    };
    // Being able to pay is not enough, some money must be left over: with 1000, a detail for 800
    // is named but one for 890 is not. The last case has a very cheap detail, so the level alone
    // rules it out.
    for (const Case& k : {Case{7, 1000, 800, "ToHangarWithDetail"}, Case{7, 1000, 890, "ToHangar"},
                          Case{6, 1000, 100, "ToHangar"}}) {
        // A fresh label for each case, so a phrase left by the case before cannot pass for this
        // one's.
        GameObject* label = app.scene().CreateObject("Label");
        label->AddComponent<engine::ui::Text>();
        main().textToHangar = label->AddComponent<game::LocalizedText>();
        money().level = k.level;
        money().money = k.money;
        engine::PlayerPrefs::SetInt("MinMoneyValue", k.cheapest);
        main().ToSettings();
        EXPECT_EQ(main().textToHangar->phraseName, k.phrase) << k.level << " " << k.cheapest;
    }
}

// ---- the fader ----

TEST_F(Controller, FadesRunOnRealTimeWhileTheGameIsPaused) {
    // The scene opened black and cleared within its first second.
    EXPECT_LT(parts.fader->alpha(), 1.0f);
    // Exactly 0 is expected, not nearly 0: the fade must end on its limit and then switch the
    // fader off.
    app.Seconds(1.1);
    EXPECT_EQ(parts.fader->alpha(), 0.0f);
    EXPECT_FALSE(parts.fader->enabled());

    // With the game clock stopped, half a second still brings half the darkness, and the level
    // scene loads once the second is over.
    Time::timeScale = 0;
    parts.fader->ToDark();
    app.Seconds(0.5);
    EXPECT_NEAR(parts.fader->alpha(), 0.5f, 0.05f);
    EXPECT_EQ(levelLoads, 0);
    app.Seconds(0.6);
    EXPECT_EQ(levelLoads, 1);
}

// Uses no Controller, whose constructor runs two more frames and would hide the moment the fade
// starts.
TEST(ScreenFader, ASceneFadesInDuringTheSecondAfterItsSecondFrame) {
    Statics statics;
    Panels parts;
    testing_support::TestApp app([&](engine::Scene& s) { Build(s, parts); });
    // TestApp ran the first frame: the fader waits one more, then takes its start time.
    EXPECT_EQ(parts.fader->alpha(), 1.0f);
    app.Frames(1);
    EXPECT_EQ(parts.fader->alpha(), 1.0f);
    app.Seconds(0.5);
    EXPECT_NEAR(parts.fader->alpha(), 0.5f, 0.05f);
    const auto* image = parts.fader->GetComponent<engine::ui::Image>();
    EXPECT_NEAR(image->color.a, parts.fader->alpha(), 1e-6);
    // Fading in, taps already reach the game; fading out, they do not.
    EXPECT_FALSE(image->raycastTarget);
    // Two frames are enough to see taps blocked, and they stop far short of the end of the fade,
    // for which this test registers no scene.
    parts.fader->ToDark();
    app.Frames(2);
    EXPECT_TRUE(image->raycastTarget);
}

// ---- the rate prompt ----

// A prompt template that only counts itself; the real one is the scene's.
int g_ratePanelsShown = 0;
// The counter is global and set back here, so each test starts from 0 and the template needs no
// pointer to a fixture. It counts prompts created, including ones closed since. The panel carries
// the game's own RatePanel, so its buttons' methods can be called for real.
void RegisterCountingRatePanel() {
    g_ratePanelsShown = 0;
    engine::Resources::RegisterPrefab("PanelRate", [](engine::Scene& s) {
        ++g_ratePanelsShown;
        GameObject* g = engine::ui::CreateRect(s, "PanelRate", nullptr, Vector2(400))->gameObject();
        g->AddComponent<game::RatePanel>();
        return g;
    });
}

// Runs the half-hour rate clock. The app is made in Start() rather than in the constructor, after
// the counting prompt is registered; a test must call Start() before using `app` or `parts`.
class RatePrompt : public ::testing::Test {
  protected:
    RatePrompt() { RegisterCountingRatePanel(); }
    void Start() {
        app = std::make_unique<testing_support::TestApp>(
            [this](engine::Scene& s) { Build(s, parts); });
        // A coarse step keeps the long runs short: 1800 seconds take about 18,000 frames. It also
        // limits precision, so times are checked to within 0.2 s, two steps.
        app->backend->SetStep(0.1f);
        engine::SceneManager::Register(MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) { Build(s, parts); });
    }
    // The next level scene, as a fade to black ends.
    void NextScene() {
        // Calls what the end of a fade calls, without waiting for one; the frame after it lets the
        // new scene start. `parts` then refers to that scene.
        parts.main->OnStopFaderDark();
        app->Frames(1);
    }
    int shown() const { return g_ratePanelsShown; }
    // Tests check the count first, since before a prompt has been shown there is none to find.
    game::RatePanel* Prompt() { return app->scene().FindObjectOfType<game::RatePanel>(); }

    Statics statics;
    Panels parts;
    std::unique_ptr<testing_support::TestApp> app;
};

TEST_F(RatePrompt, IsDueAfter1800SecondsOfPlayNotCountingPauses) {
    Start();
    // Play adds up to 1000 + 790 = 1790 seconds, just short of 1800, and the last 20 cross it. Had
    // the 600 paused seconds counted, the prompt would have come during the 790.
    app->Seconds(1000);
    parts.main->ToSettings();
    app->Seconds(600);  // paused
    parts.main->ButtonResume();
    app->Seconds(790);
    EXPECT_EQ(shown(), 0);
    app->Seconds(20);
    ASSERT_EQ(shown(), 1);
    EXPECT_EQ(Time::timeScale, 0);
    // The clock stands near 1800 and not 1810, because the prompt stops the game as it appears and
    // the rest of the 20 seconds pass without counting.
    EXPECT_NEAR(Time::time, 1800, 0.2);

    // Later: the game goes on and the next stretch is 1800 again.
    Prompt()->OnResume();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2Time", 0), 1800);
}

TEST_F(RatePrompt, ClosingItOverThePauseMenuKeepsTheGameStopped) {
    Start();
    app->Seconds(1810);
    ASSERT_EQ(shown(), 1);
    // The back key has no step for the prompt, so it opens the pause menu under it.
    app->backend->Key(engine::KeyCode::Escape);
    app->Frames(2);
    ASSERT_TRUE(parts.main->pausePanel->activeSelf());
    // Closing the prompt must look at what else is open: the pause menu still holds the game at 0,
    // and its own resume button is what restarts time.
    Prompt()->OnResume();
    app->Frames(1);
    EXPECT_EQ(Time::timeScale, 0);
    parts.main->ButtonResume();
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(RatePrompt, ADuePromptShowsTenSecondsIntoTheNextLevel) {
    Start();
    engine::PlayerPrefs::SetInt("Rate2Time", 5000);  // read as 1000
    // The clock passes the due time elsewhere (the hangar counts too).
    parts.main->CancelInvoke("ShowRatePanel");
    app->Seconds(1200);
    NextScene();
    app->Seconds(9.5);
    EXPECT_EQ(shown(), 0);
    app->Seconds(1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(RatePrompt, RatingNowIsNeverAskedAgainAndOpensTheStorePage) {
    Start();
    engine::PlayerPrefs::SetInt("Rate2Time", 10);
    NextScene();
    parts.main->ToNextLevel(true);  // the prompt may come over the level-complete panel
    // Winning stopped the game, and the prompt's delay counts game time, so time is set running by
    // hand to reach the ten seconds.
    Time::timeScale = 1;
    app->Seconds(11);
    ASSERT_EQ(shown(), 1);
    Prompt()->OnRate();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2", 0), 1);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    // A result of 0 from rfind with start 0 means that the text begins with this prefix; the rest
    // of the address is left open.
    EXPECT_EQ(engine::Application::openedUrls().back().rfind("https://", 0), 0u);
    // Over the level-complete panel, closing the prompt goes on to the next level.
    EXPECT_TRUE(parts.fader->enabled());
    EXPECT_EQ(parts.fader->iCurDirection, 1);

    // Longer than a full stretch of 1800, and long enough for the fade to end and the next level
    // to load, so the new scene must respect the stored answer too.
    app->Seconds(2000);
    EXPECT_EQ(shown(), 1);
}

// ---- going to the background ----

TEST_F(Controller, GoingToTheBackgroundWritesProgressAndTheRateClock) {
    namespace fs = std::filesystem;
    // Makes sure that the file found later was written by the pause event and not left from
    // before.
    ASSERT_FALSE(fs::exists(GameMoney::destination()));
    money().money = 777;
    app.Seconds(100);
    app.backend->SendApp({engine::AppEvent::Type::Pause});
    app.Frames(1);
    ASSERT_TRUE(fs::exists(GameMoney::destination()));
    // Forgets the state in memory, so the 777 read next has to come from the file.
    GameMoney::Clear();
    EXPECT_EQ(money().money, 777);
    // What is stored is the time still to go, 1700, in whole seconds, which is why it may be off
    // by 1.
    const int32_t left = engine::PlayerPrefs::GetInt("Rate2Time", 0);
    EXPECT_NEAR(left, 1800 - 100, 1);
    // Back again: the stretch starts now.
    app.backend->SendApp({engine::AppEvent::Type::Resume});
    app.Frames(1);
    // The 100 seconds played are already taken off the stored remainder. If the stretch did not
    // start again from now, they would be taken off twice.
    EXPECT_EQ(game::GamePause::timeForRate, static_cast<int32_t>(Time::time));
}

}  // namespace
