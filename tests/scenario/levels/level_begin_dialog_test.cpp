// The level dialogs on the real level scene, with real taps and keys: level 4's intro (the game
// stops at its first line, one line per tap, the character and the dimming glide in and out on
// real time, the speed of that moment given back), a dialog without lines, a city announcement,
// the opening delay on game time, two dialogs due together, and the pause menu over a dialog.

#include "levels/level_begin_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "levels/level_dialog_request.h"
#include "platform/localization/localization.h"
#include "prefabs/person_dialog_prefab.h"
#include "progress/game_money.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"

namespace {

using engine::Vector2;
using game::LevelBeginDialog;
using game::LevelDialogRequest;
using game::Localization;

class DialogScene : public ::testing::Test {
  protected:
    explicit DialogScene(int32_t level)
        : app(
              [level, this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  game::GameMoney::GetInstance().level = level;
                  game::GameMoney::GetInstance().money = 100;
                  scene = game::BuildLevelScene(s, {.terrain = false, .runtime = true});
              },
              1280, 720, 3) {
        engine::ui::EventSystem::InstallInputHook();
        Localization::GetInstance().SetLanguage("English");
        panel = app.scene().Find("Canvas")->transform()->Find("TutorialPanel")->gameObject();
        host = app.scene().Find("GameController");
    }

    engine::Transform* Box() { return panel->transform()->Find("PanelTutorialDialog"); }
    engine::ui::Text* Text() {
        return Box()->Find("TextTutorial")->gameObject()->GetComponent<engine::ui::Text>();
    }
    std::string Phrase() {
        return Box()
            ->Find("TextTutorial")
            ->gameObject()
            ->GetComponent<game::LocalizedTextQuarnel>()
            ->phraseName;
    }
    float DimAlpha() { return panel->GetComponent<engine::ui::RawImage>()->color.a; }
    // The character pictures on the panel.
    std::vector<engine::ui::RectTransform*> People() {
        std::vector<engine::ui::RectTransform*> out;
        for (engine::Transform* c : panel->transform()->children())
            if (c->gameObject()->name.starts_with("PersonDialog"))
                out.push_back(c->gameObject()->GetComponent<engine::ui::RectTransform>());
        return out;
    }
    // Dialogs on the level script's object (where the scripts open them).
    size_t Dialogs() { return host->GetComponents<LevelBeginDialog>().size(); }
    // A press on the dimmed screen, away from the box, as the player's finger makes it.
    void TapPanel() {
        app.backend->Tap(Vector2(900, 600));
        app.Frames(3);
    }
    void PressButton(const char* name) {
        engine::GameObject* b = app.scene().Find(name);
        ASSERT_NE(b, nullptr) << name;
        app.backend->Tap(b->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        app.Frames(3);
    }
    // Game seconds, whatever the time scale says.
    void RunGame(double seconds) {
        const double end = engine::Time::time + seconds;
        ASSERT_TRUE(app.RunUntil([&] { return engine::Time::time >= end; }, seconds + 1));
    }
    // Real seconds at 60 frames a second.
    void RunReal(double seconds) { app.Frames(static_cast<int>(seconds * 60) + 1); }
    void UntilOpen() {
        ASSERT_TRUE(app.RunUntil([&] { return panel->activeSelf(); }, 5));
    }
    void Request(const LevelDialogRequest& r) { game::LevelDialogs::Request(host, r); }

    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
    engine::GameObject* panel = nullptr;
    engine::GameObject* host = nullptr;
};

class Level4Intro : public DialogScene {
  protected:
    Level4Intro() : DialogScene(4) {}
};
class DialogsOnLevel3 : public DialogScene {
  protected:
    DialogsOnLevel3() : DialogScene(3) {}
};

TEST_F(Level4Intro, StopsTheGameAtItsFirstLineAndStepsALinePerTap) {
    RunGame(1.4);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);
    ASSERT_EQ(People().size(), 1u) << "the character waits off the screen";
    EXPECT_FLOAT_EQ(People()[0]->anchoredPosition.x, game::kPersonOffScreenX);
    UntilOpen();
    EXPECT_NEAR(engine::Time::time, 1.5, 0.05);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(Phrase(), "Level4.begin.0");
    EXPECT_EQ(Text()->text().find("{"), std::string::npos) << "the goal figures are filled in";
    EXPECT_NE(Text()->text().find("uncle"), std::string::npos) << Text()->text();
    EXPECT_EQ(People()[0]->gameObject()->GetComponent<engine::ui::Image>()->sprite->w, 320);

    // The slide and the dimming run on real time while the game stands still.
    RunReal(1.1);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_FLOAT_EQ(People()[0]->anchoredPosition.x, game::kPersonSpeakingX);
    EXPECT_FLOAT_EQ(DimAlpha(), LevelBeginDialog::kDimAlpha);

    int lines = 1;
    while (Localization::GetInstance().Has("Level4.begin." + std::to_string(lines))) {
        TapPanel();
        EXPECT_EQ(Phrase(), "Level4.begin." + std::to_string(lines));
        EXPECT_EQ(engine::Time::timeScale, 0);
        ++lines;
    }
    EXPECT_GE(lines, 2);
    // The first missing line closes it: the box goes, the character and the dimming go out.
    TapPanel();
    EXPECT_FALSE(Box()->gameObject()->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0) << "frozen until the fade ends";
    RunReal(1.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);
    const engine::Color c = panel->GetComponent<engine::ui::RawImage>()->color;
    EXPECT_EQ(c, engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(People().empty());
    EXPECT_EQ(Dialogs(), 0u);
    // Taps on the field are the field's again.
    TapPanel();
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(Level4Intro, ClosingGivesBackTheSpeedOfThatMoment) {
    UntilOpen();
    // Double speed was switched on behind the dialog.
    scene.controller->currentTimeScale = 2;
    for (int i = 0; i < 8 && LevelBeginDialog::Owner(); ++i)
        TapPanel();
    RunReal(1.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 2);
}

TEST_F(Level4Intro, WaitsOnGameTimeBehindThePauseMenu) {
    RunGame(1);
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    ASSERT_TRUE(scene.controller->pausePanel->activeSelf());
    RunReal(3);
    EXPECT_FALSE(panel->activeSelf()) << "due 0.5 s of game time after the pause";
    PressButton("ButtonResume");
    EXPECT_EQ(engine::Time::timeScale, 1);
    RunGame(0.4);
    EXPECT_FALSE(panel->activeSelf());
    UntilOpen();
    EXPECT_EQ(Phrase(), "Level4.begin.0");
}

TEST_F(Level4Intro, EscapeOpensThePauseMenuOverItAndResumeKeepsTheGameFrozen) {
    UntilOpen();
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    ASSERT_TRUE(scene.controller->pausePanel->activeSelf());
    EXPECT_EQ(Phrase(), "Level4.begin.0") << "the tap went to the menu, not the dialog";
    PressButton("ButtonResume");
    EXPECT_FALSE(scene.controller->pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0) << "the dialog still holds the game";
    TapPanel();
    EXPECT_EQ(Phrase(), "Level4.begin.1");

    // Escape while it fades out: the game stays stopped under the menu, and Resume restarts it.
    for (int i = 0; i < 8 && Box()->gameObject()->activeSelf(); ++i)
        TapPanel();
    ASSERT_TRUE(panel->activeSelf());
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    RunReal(1.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0);
    PressButton("ButtonResume");
    EXPECT_EQ(engine::Time::timeScale, 1);
}

TEST_F(DialogsOnLevel3, ADialogWithoutAFirstLineStillPausesAndTheNextTapCloses) {
    Request({1.5f, "Henry", 99, "nothing", 0, 0});
    UntilOpen();
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(Phrase(), "Level99.nothing.0");
    EXPECT_EQ(Text()->text(), "") << "an empty line, not an older one nor the phrase's name";
    TapPanel();
    EXPECT_FALSE(Box()->gameObject()->activeSelf());
    RunReal(1.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(Dialogs(), 0u);
}

TEST_F(DialogsOnLevel3, ACityIsAnnouncedInExactlyTwoLines) {
    Request({1.5f, "Father", 0, "", 3, 5});
    UntilOpen();
    EXPECT_EQ(Phrase(), "NewCity.3");
    EXPECT_EQ(Text()->text(), Localization::GetInstance().Get("NewCity.3"));
    TapPanel();
    EXPECT_EQ(Phrase(), "NewCityPos.5");
    EXPECT_EQ(Text()->text(), Localization::GetInstance().Get("NewCityPos.5"));
    TapPanel();
    EXPECT_FALSE(Box()->gameObject()->activeSelf()) << "the third tap closes it";
    RunReal(1.1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DialogsOnLevel3, TwoDialogsDueTogetherSpeakOneAfterTheOther) {
    // Level 25's two rules acting in one call, and a city founded at the same moment.
    Request({1.5f, "Father", 25, "1", 0, 0});
    Request({1.5f, "Father", 25, "2", 0, 0});
    Request({1.5f, "Rosa", 0, "", 4, 2});
    const std::vector<std::string> expected = {"Level25.1", "Level25.2", "NewCity"};
    for (const std::string& first : expected) {
        UntilOpen();
        RunReal(1.1);
        EXPECT_EQ(DimAlpha(), LevelBeginDialog::kDimAlpha) << first;
        EXPECT_TRUE(Phrase().starts_with(first)) << Phrase();
        int onScreen = 0;
        for (engine::ui::RectTransform* p : People())
            onScreen += p->anchoredPosition.x < game::kPersonOffScreenX ? 1 : 0;
        EXPECT_EQ(onScreen, 1) << first << ": one character speaks";
        for (int i = 0; i < 8 && Box()->gameObject()->activeSelf(); ++i)
            TapPanel();
        RunReal(1.1);
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(People().empty()) << "no picture is left on the panel";
    EXPECT_EQ(Dialogs(), 0u);
    EXPECT_EQ(engine::Time::timeScale, 1);
}

}  // namespace
