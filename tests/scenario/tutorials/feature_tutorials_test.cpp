// The three feature tutorials on the real level scene, through real taps: the speed-up tutorial
// on level 3, the removal tutorial on level 4, the express tutorial when the first express
// leaves; each shown once (its preference survives a restart of the application), presses
// outside the hole that a step asks for change nothing, two never open together, and one left
// during its delay comes again on a later level.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/backend.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "flow/button_bonus.h"
#include "flow/main_camera_script.h"
#include "level/startup.h"
#include "levels/level_begin_dialog.h"
#include "platform/localization/localization.h"
#include "progress/game_money.h"
#include "progress/localized_text_quarnel.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "track/drag2.h"
#include "track/i_additional_check_rails_build_level.h"
#include "track/i_additional_check_rails_build_terrain.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_destroyer.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "tutorials/feature_tutorial.h"
#include "tutorials/tutorial_multicolor_express.h"
#include "tutorials/tutorial_overlay.h"
#include "tutorials/tutorial_rail_destroyer.h"
#include "tutorials/tutorial_speed_up.h"

namespace {

using engine::PlayerPrefs;
using engine::Vector2;
using game::ColorOfTrain;
using game::FeatureTutorial;
using game::GameMoney;
using game::TutorialMulticolorExpress;
using game::TutorialRailDestroyer;
using game::TutorialSpeedUp;

// Plays the three tutorials from start to end on the real level scene, with taps sent through the
// backend as a player's would be. A fixture builds the scene, and its helpers read the open
// tutorial's phrase and holes, tap in or beside a hole and wait for a tutorial to open. Each suite
// first chooses the level and whether the speed-up tutorial counts as seen, because the scene is
// built in the fixture's constructor and reads both. The keys here are the preferences that mark a
// tutorial as shown; they are cleared only for the first build of a test, so reloads and restarts
// see what the tutorials stored.
const char* const kPrefs[] = {"TutorialSpeedUp", "TutorialRailDestroyer",
                              "TutorialMulticolorExpress"};

// Common ground for the suites below. Static values set by a suite steer the first build, and the
// members app depends on are declared before it, since building the scene already uses them.
class FeatureTutorials : public ::testing::Test {
  protected:
    FeatureTutorials() : app([this](engine::Scene& s) { Build(s); }, 1280, 720, 5) {
        engine::ui::EventSystem::InstallInputHook();
        game::Localization::GetInstance().SetLanguage("English");
        // A restart loads the level scene by its name, so that name has to lead to the same
        // builder as the first start.
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) { Build(s); });
    }
    // Level and preferences are taken when the scene is built (the level start reads them).
    static inline int32_t level = 3;
    // Stores the speed-up preference at the first build, which keeps that tutorial out of the
    // suites about the other two.
    static inline bool speedUpSeen = false;

    void Build(engine::Scene& s) {
        game::RegisterLevelScenePrefabs();
        // Only the first build of a test starts from a clean player. If later builds cleared the
        // preferences too, no test could show that a tutorial stays away after a reload.
        if (builds++ == 0) {
            for (const char* key : kPrefs)
                PlayerPrefs::DeleteKey(key);
            if (speedUpSeen) PlayerPrefs::SetInt("TutorialSpeedUp", 1);
            GameMoney::GetInstance().level = level;
            GameMoney::GetInstance().money = 500;
        }
        // Built without terrain, so no terrain decides where pieces may go and a test can install
        // a verdict of its own.
        scene = game::BuildLevelScene(s, {.terrain = false, .runtime = true});
    }

    engine::GameObject* Host() { return scene.runtime->gameObject(); }
    template <class T>
    T* Tutorial() {
        // Gives the tutorial while it is waiting or open, and null once it is over, even if the
        // component has not left the object yet. Tests that need the component itself gone ask the
        // host directly.
        T* t = Host()->GetComponent<T>();
        return t && t->IsPending() ? t : nullptr;
    }
    game::TutorialOverlay* Overlay() {
        FeatureTutorial* t = FeatureTutorial::Current();
        return t ? t->overlay.get() : nullptr;
    }
    std::vector<Vector2> Holes() {
        // Empty both when no tutorial is open and when the open step has no hole; callers that
        // need to tell them apart look at Current or PanelShown.
        game::TutorialOverlay* o = Overlay();
        return o ? o->HoleCentres() : std::vector<Vector2>{};
    }
    // In screen pixels, and only valid while a tutorial is open, since it reads the overlay
    // directly.
    float Radius() { return static_cast<float>(Overlay()->diameter / 2); }
    // Returns the key of the phrase and not its translated text, so the tests can tell the steps
    // apart by the number at its end.
    std::string Phrase() {
        return scene.controller->tutorialPanel->transform()
            ->Find("PanelTutorialDialog/TextTutorial")
            ->gameObject()
            ->GetComponent<game::LocalizedTextQuarnel>()
            ->phraseName;
    }
    bool PanelShown() { return scene.controller->tutorialPanel->activeSelf(); }
    void Tap(Vector2 p) {
        app.backend->Tap(p);
        app.Frames(3);
    }
    // A press well away from every hole.
    void TapOutside() {
        // Tries three places on one line and takes the first that is more than a full hole
        // diameter from every hole. With a diameter of 128, a hole at (700, 400) rules out x =
        // 640, 60 away, and the press goes to 1100.
        for (float x : {640.0f, 1100.0f, 300.0f}) {
            bool clear = true;
            for (Vector2 h : Holes())
                clear = clear && std::hypot(h.x - x, h.y - 400) > 2 * Radius();
            if (clear) return Tap(Vector2(x, 400));
        }
        FAIL() << "no place away from the holes";
    }
    void TapHole(size_t i = 0) {
        std::vector<Vector2> h = Holes();
        // Names the current phrase on failure, which tells at which step the expected hole was
        // absent.
        ASSERT_LT(i, h.size()) << Phrase();
        Tap(h[i]);
    }
    static Vector2 CentreOf(engine::GameObject* ui) {
        return ui->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    }
    // Drops the depth and keeps the pixel position, so that world objects can be compared with the
    // holes.
    static Vector2 ScreenOf(const engine::Vector3& w) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(w);
        return Vector2(p.x, p.y);
    }
    bool NearAHole(Vector2 p) {
        for (Vector2 h : Holes())
            if (std::hypot(h.x - p.x, h.y - p.y) <= Radius()) return true;
        return false;
    }
    // Level intros open first; their lines are tapped through.
    void CloseLevelDialog() {
        ASSERT_TRUE(app.RunUntil([] { return game::LevelBeginDialog::Owner() != nullptr; }, 5));
        // One tap per line, with frames between for the next line to come up. The limit of 8 stops
        // a dialog that will not close from hanging the test.
        for (int i = 0; i < 8 && game::LevelBeginDialog::Owner(); ++i) {
            Tap(Vector2(900, 600));
            app.Frames(70);
        }
        ASSERT_EQ(game::LevelBeginDialog::Owner(), nullptr);
    }
    // Waits for any of the tutorials, not a certain one, so tests with several due must check
    // which it was.
    bool UntilOpen(double seconds) {
        return app.RunUntil([] { return FeatureTutorial::Current() != nullptr; }, seconds,
                            [this] { return State(); });
    }
    // Describes a wait that ran out: the trains and where they are, the time scale, the tutorials
    // still waiting and whether a level dialog stands in the way.
    std::string State() {
        std::ostringstream o;
        o << "trains " << game::ListOfTrains::GetInstance()->listOfTrains.size() << ", scale "
          << engine::Time::timeScale;
        for (auto& t : game::ListOfTrains::GetInstance()->listOfTrains)
            if (t)
                o << " (" << t->transform()->position().x << ", " << t->transform()->position().z
                  << ")";
        o << "; waiting:" << (Tutorial<TutorialSpeedUp>() ? " speed-up" : "")
          << (Tutorial<TutorialRailDestroyer>() ? " removal" : "")
          << (Tutorial<TutorialMulticolorExpress>() ? " express" : "")
          << (game::LevelBeginDialog::Owner() ? "; a level dialog is open" : "");
        return o.str();
    }
    // A new process on the same data folder: only the files are left.
    void RestartApplication() {
        // The test stays in one process, so the statics a real restart would lose are reset by
        // hand, and the input hook and the scene builder are registered again. The build count is
        // kept on purpose: the next build then leaves the stored preferences alone.
        app.app->Shutdown();
        app.Relaunch(6);
        level_testing::LevelStatics::Reset();
        engine::ui::EventSystem::InstallInputHook();
        engine::SceneManager::Register(game::MainCameraScript::kLevelScene,
                                       [this](engine::Scene& s) { Build(s); });
        // Build sets the level only the first time, and the reset has just cleared it, so it is
        // set here before the scene loads.
        GameMoney::GetInstance().level = level;
        engine::SceneManager::LoadScene(game::MainCameraScript::kLevelScene);
        app.Frames(2);
    }
    // An express leaves the first city that is free, slowly enough to stay on the field a while
    // (at full speed it may be back in its city within the tutorial's delay).
    game::LocomotiveScript* SendExpress() {
        size_t before = game::ListOfTrains::GetInstance()->listOfTrains.size();
        EXPECT_TRUE(app.RunUntil(
            [&] {
                // Tries each city colour in turn on every frame until one accepts the train, as a
                // busy city refuses it.
                for (int c = 1; c <= 6; ++c)
                    if (scene.runtime->AppendTrain(static_cast<ColorOfTrain>(c),
                                                   ColorOfTrain::multicolor, 1, 0))
                        return true;
                return false;
            },
            30));
        auto& trains = game::ListOfTrains::GetInstance()->listOfTrains;
        // A new train goes to the end of the list. Without this test a failed start would hand
        // back some older train.
        if (trains.size() <= before) return nullptr;
        game::LocomotiveScript* express = trains.back().get();
        // Both speeds are set: with the current one alone, the train could speed up again to its
        // old maximum.
        express->fMaxSpeed = express->fCurSpeed = 0.5f;
        return express;
    }
    // The pause menu's restart, without its fade.
    void ReloadLevel() {
        // The reload does not happen inside the call, so the helper waits for the build counter to
        // rise. Checks made sooner would look at the old scene.
        const int before = builds;
        scene.controller->ProcessRestartLevel(true);
        ASSERT_TRUE(app.RunUntil([&] { return builds > before; }, 1));
        app.Frames(2);
    }

    // Counts scene builds across reloads and restarts. Build uses it to know the first one and
    // ReloadLevel to see that a new one has happened.
    int builds = 0;
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

// ---- speed-up ----

class SpeedUpTutorial : public FeatureTutorials {
  protected:
    // Runs before the first fixture of the suite is constructed, the last moment at which these
    // values can still shape the first scene.
    static void SetUpTestSuite() {
        level = 3;
        speedUpSeen = false;
    }
};

TEST_F(SpeedUpTutorial, WaitsForATrainThenWalksThroughTheButtonAndTheSigns) {
    GameMoney& gm = GameMoney::GetInstance();
    ASSERT_NE(Tutorial<TutorialSpeedUp>(), nullptr);
    EXPECT_EQ(Tutorial<TutorialRailDestroyer>(), nullptr) << "the removal tutorial needs level 4";
    // The six are given at the level's start, before anything opens; opening then takes one, which
    // leaves the 5 checked below.
    EXPECT_EQ(gm.countSpeedUp, 6) << "a player without speed-ups gets six";
    EXPECT_FALSE(scene.controller->btnSpeedUp->gameObject()->activeSelf());

    // A long wait, because the tutorial needs a train on the field as well as its five seconds.
    ASSERT_TRUE(UntilOpen(90));
    EXPECT_GE(engine::Time::time, 5);
    EXPECT_TRUE(Tutorial<TutorialSpeedUp>()->CanRunTutorial());
    // Written when the tutorial opens, not when it ends, so one broken off in the middle still
    // counts as shown.
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialSpeedUp"), 1);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_EQ(gm.countSpeedUp, 5) << "the tutorial uses one";
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.0");
    engine::GameObject* button = scene.controller->btnSpeedUp->gameObject();
    EXPECT_TRUE(button->activeSelf());
    ASSERT_EQ(Holes().size(), 1u);
    EXPECT_TRUE(NearAHole(CentreOf(button)));

    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.0");
    EXPECT_FALSE(scene.controller->bSpeedUpState);

    TapHole();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.1");
    ASSERT_TRUE(scene.controller->bSpeedUpState) << "the mode goes on, never a refill advert";
    size_t signs = 0;
    for (engine::GameObject* g :
         scene.controller->scene()->FindGameObjectsWithTag("BonusSpeedUp")) {
        const float z = g->transform()->position().z;
        // Signs beyond the near and far edges of the field get no hole, so they must not be
        // counted. One at z = 120, for instance, is passed over.
        if (z < 1.9f || z > 98) continue;
        ++signs;
        auto* c = g->GetComponent<engine::SphereCollider>();
        // Under the overlay the signs and the traffic lights must not react, or a press meant for
        // the tutorial would also act on the game.
        EXPECT_FALSE(c->enabled()) << "a sign under the overlay takes no tap";
        EXPECT_TRUE(NearAHole(ScreenOf(g->transform()->TransformPoint(c->center))));
    }
    EXPECT_GE(signs, 1u);
    EXPECT_EQ(Holes().size(), signs);
    for (engine::GameObject* g : scene.controller->scene()->FindGameObjectsWithTag("Svetofor"))
        for (engine::Collider* c : g->GetComponents<engine::Collider>())
            EXPECT_FALSE(c->enabled());

    // This step asks for no particular hole, so a press anywhere moves on. The holes over the
    // signs stay and one more joins them.
    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.2");
    EXPECT_EQ(Holes().size(), signs + 1);
    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.3");
    ASSERT_EQ(Holes().size(), 1u);
    EXPECT_TRUE(NearAHole(CentreOf(button)));

    // The last step does ask for its hole: a press elsewhere must leave both the panel and the
    // speed-up mode as they are.
    TapOutside();
    EXPECT_TRUE(PanelShown()) << "only the button's hole ends it";
    EXPECT_TRUE(scene.controller->bSpeedUpState);
    TapHole();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(FeatureTutorial::Current(), nullptr);
    EXPECT_FALSE(scene.controller->bSpeedUpState);
    EXPECT_TRUE(scene.controller->scene()->FindGameObjectsWithTag("BonusSpeedUp").empty());
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(gm.countSpeedUp, 5);
    // The finished components leave the object a little after the panel closes, so the frames come
    // before the check that they are gone.
    app.Frames(2);
    EXPECT_EQ(Host()->GetComponent<TutorialSpeedUp>(), nullptr);
    EXPECT_EQ(Host()->GetComponent<game::TutorialOverlay>(), nullptr);

    // Never again: neither on a new start of the level nor after a restart of the application.
    ReloadLevel();
    EXPECT_EQ(Tutorial<TutorialSpeedUp>(), nullptr);
    RestartApplication();
    EXPECT_EQ(Tutorial<TutorialSpeedUp>(), nullptr);
    EXPECT_TRUE(scene.controller->btnSpeedUp->gameObject()->activeSelf());
}

TEST_F(SpeedUpTutorial, ALastSpeedUpIsToppedUpSoThatTheModeGoesOn) {
    // One left: the tutorial's own use would leave none for the mode.
    for (int have : {1, 2}) {
        // The first pass marks the tutorial as shown, so the mark has to go or the second pass
        // would wait for nothing.
        PlayerPrefs::DeleteKey("TutorialSpeedUp");
        GameMoney::GetInstance().countSpeedUp = have;
        ReloadLevel();
        // One is raised to six, which leaves 5 after the tutorial's own use. Two stays two and
        // leaves 1, still enough to switch the mode on without the advert panel.
        EXPECT_EQ(GameMoney::GetInstance().countSpeedUp, have == 1 ? 6 : 2) << have;
        ASSERT_TRUE(UntilOpen(90));
        TapHole();
        EXPECT_TRUE(scene.controller->bSpeedUpState) << have;
        EXPECT_FALSE(scene.controller->panelSkipTavroAd->activeSelf());
        EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.1");
    }
}

TEST_F(SpeedUpTutorial, LeftDuringItsDelayItComesAgainButNotOnceOpened) {
    // Shorter than the five-second delay, so the reload catches the tutorial while it waits and
    // nothing has been stored.
    app.Seconds(2);
    ASSERT_NE(Tutorial<TutorialSpeedUp>(), nullptr);
    ReloadLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialSpeedUp"), 0);
    ASSERT_NE(Tutorial<TutorialSpeedUp>(), nullptr) << "interrupted before its first step";
    ASSERT_TRUE(UntilOpen(90));
    // Left while open (the pause menu's restart reloads the scene): shown, so never again.
    ReloadLevel();
    EXPECT_EQ(Tutorial<TutorialSpeedUp>(), nullptr);
    EXPECT_EQ(FeatureTutorial::Current(), nullptr);
}

TEST_F(SpeedUpTutorial, AWindowResizedDuringAStepKeepsTheHoleAndTheFingerOnTheButton) {
    ASSERT_TRUE(UntilOpen(90));
    engine::GameObject* button = scene.controller->btnSpeedUp->gameObject();
    // One window wider and one narrower in shape than the first. The hole diameter follows the
    // width in whole pixels, 240 for 2400 and 102 for 1024, and the hole has to move with the
    // button.
    for (auto [w, h] : {std::pair{2400, 1080}, std::pair{1024, 768}}) {
        app.backend->SendApp({engine::AppEvent::Type::Resize, w, h});
        app.Frames(3);
        ASSERT_EQ(Overlay()->diameter, w / 10);
        ASSERT_EQ(Holes().size(), 1u);
        EXPECT_TRUE(NearAHole(CentreOf(button))) << w << "x" << h;
        game::FingerTutorial* finger = Tutorial<TutorialSpeedUp>()->fingerImage2.get();
        EXPECT_TRUE(finger->IsRunning());
        // Its blink starts again at the hole: shown from 0.3 s of real time.
        app.Frames(30);
        ASSERT_TRUE(finger->gameObject()->activeSelf());
        EXPECT_TRUE(NearAHole(finger->ScreenPoint())) << "the finger follows its hole";
    }
    // Pressed after the last resize, so the hole must work at its new place and not only be drawn
    // there.
    TapHole();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.1");
}

// ---- removal ----

// The placement verdict for every place, as a level's terrain would give it (and a level that
// allows bridges).
struct FixedVerdict : engine::Component,
                      game::IAdditionalCheckRailsBuildTerrain,
                      game::IAdditionalCheckRailsBuildLevel {
    // Returned for every place. Tests change it after adding the component and before the tutorial
    // places its piece.
    game::ListOfRails::TypeOfRails verdict = game::ListOfRails::TypeOfRails::rail;
    game::ListOfRails::TypeOfRails CanRailBuild(int32_t, int32_t, int32_t, bool) override {
        return verdict;
    }
    bool CanRailBuild(int32_t, int32_t, int32_t, bool, game::ListOfRails::TypeOfRails) override {
        return true;
    }
    bool TreeNeedReplace(int32_t, int32_t) override { return false; }
};

class RemovalTutorial : public FeatureTutorials {
  protected:
    // Level 4 is where the removal tutorial is due. The speed-up one would be due there too, so it
    // is marked as seen.
    static void SetUpTestSuite() {
        level = 4;
        speedUpSeen = true;
    }
    game::RailDestroyer* Destroyer() { return scene.destroyer; }
    engine::GameObject* Button() { return scene.destroyRailsButton->gameObject(); }
    // The curve the tutorial lays for the player, found by its place. Null means that it was not
    // laid or is already removed.
    game::Rail* Piece() { return game::ListOfRails::GetInstance()->GetRail(2, 5, 225, true); }
    // Takes the tutorial from the level's start to the moment the tool is switched on. What comes
    // next depends on whether a piece could be laid, so that is left to each test.
    void Open() {
        EXPECT_FALSE(Button()->activeSelf()) << "the tool appears with its tutorial";
        CloseLevelDialog();
        ASSERT_TRUE(UntilOpen(10));
        // The game clock shows 5 although closing the dialog took many frames, so time spent in
        // the dialog does not count towards the delay.
        EXPECT_NEAR(engine::Time::time, 5, 0.1) << "5 s of play after the start";
        EXPECT_EQ(Phrase(), "Tutorial.TutorialRailDestroyer.0");
        EXPECT_TRUE(Button()->activeSelf());
        // The tool is blocked while the tutorial leads, and the button works only through the
        // hole.
        EXPECT_TRUE(Destroyer()->bBlock);
        EXPECT_EQ(PlayerPrefs::GetInt("TutorialRailDestroyer"), 1);
        TapOutside();
        EXPECT_EQ(Phrase(), "Tutorial.TutorialRailDestroyer.1");
        ASSERT_EQ(Holes().size(), 1u);
        EXPECT_TRUE(NearAHole(CentreOf(Button())));
        TapOutside();
        EXPECT_FALSE(Destroyer()->bDestroyerOn) << "a press beside the hole does nothing";
        TapHole();
        EXPECT_TRUE(Destroyer()->bDestroyerOn);
    }
    void SetVerdict(game::ListOfRails::TypeOfRails v) {
        // One component fills both slots. A bridge verdict from the terrain is not enough for a
        // bridge, as the level has to allow it too.
        auto* f = Host()->AddComponent<FixedVerdict>();
        f->verdict = v;
        game::ListOfRails::GetInstance()->additionalCheckRailsBuild = f;
        game::ListOfRails::GetInstance()->additionalCheckRailsBuildLevel = f;
    }
    // The last step, the same with and without a piece. It must switch the tool off, lift the
    // block and let time run again, or the player would be left with a frozen level.
    void SwitchOff() {
        EXPECT_EQ(Phrase(), "Tutorial.TutorialRailDestroyer.4");
        ASSERT_EQ(Holes().size(), 1u);
        EXPECT_TRUE(NearAHole(CentreOf(Button())));
        TapOutside();
        EXPECT_TRUE(PanelShown());
        TapHole();
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(Destroyer()->bDestroyerOn);
        EXPECT_FALSE(Destroyer()->bBlock);
        EXPECT_EQ(engine::Time::timeScale, 1);
    }
};

TEST_F(RemovalTutorial, PlacesItsPieceAndTakesThePlayerThroughRemovingIt) {
    ASSERT_EQ(Piece(), nullptr);
    Open();
    // A reference that notices when the piece is destroyed. It also serves below to check that the
    // tool has selected this very piece.
    engine::Ref<game::Rail> piece = Piece();
    ASSERT_TRUE(piece) << "placed by the tutorial";
    EXPECT_EQ(piece->railType, 1);
    EXPECT_EQ(Phrase(), "Tutorial.TutorialRailDestroyer.2");
    ASSERT_EQ(Holes().size(), 1u);
    // Either place is right for the hole. A 225 curve bulges towards +x, its middle about 1.41 *
    // 14.14 = 20 units from its cell point, so a spot 18 units along x lies close to the rails.
    EXPECT_TRUE(NearAHole(ScreenOf(piece->transform()->position())) ||
                NearAHole(ScreenOf(engine::Vector3(game::Drag2::GetXFromCeilNum(2) + 18, 1,
                                                   game::Drag2::GetZFromCeilNum(5)))));
    TapOutside();
    EXPECT_FALSE(Destroyer()->selectedRail);
    TapHole();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialRailDestroyer.3");
    // Tapping the hole reaches the piece beneath it, so the selection comes from the real tool and
    // not from the tutorial.
    EXPECT_EQ(Destroyer()->selectedRail.get(), piece.get());
    engine::Transform* ok = Destroyer()->transform()->Find("DialogDestroy/OK");
    ASSERT_TRUE(ok->gameObject()->activeInHierarchy());
    EXPECT_TRUE(NearAHole(ScreenOf(ok->position())));
    // The piece has to survive a press beside the OK, since removal cannot be taken back within
    // the tutorial.
    TapOutside();
    EXPECT_NE(Piece(), nullptr);
    TapHole();
    EXPECT_EQ(Piece(), nullptr) << "removed by the OK";
    SwitchOff();
    app.Frames(2);
    // Shown once: the next level start of level 4 keeps the tool as it is.
    ReloadLevel();
    EXPECT_EQ(Tutorial<TutorialRailDestroyer>(), nullptr);
    EXPECT_TRUE(Button()->activeSelf());
}

TEST_F(RemovalTutorial, WithNoPiecePossibleItGoesStraightToSwitchingOff) {
    // Set before Open, because the piece is laid when the tool is switched on. With each place
    // refused, the phrases jump from 1 to 4.
    SetVerdict(game::ListOfRails::TypeOfRails::disabled);
    Open();
    EXPECT_EQ(Piece(), nullptr);
    EXPECT_FALSE(Destroyer()->selectedRail);
    SwitchOff();
}

TEST_F(RemovalTutorial, OverWaterItsPieceIsABridge) {
    SetVerdict(game::ListOfRails::TypeOfRails::bridge);
    Open();
    ASSERT_NE(Piece(), nullptr);
    EXPECT_EQ(Piece()->railType, 2) << "a bridge";
}

// ---- multicolour express ----

// On level 3, whose fixed track has a junction at Yellow.
class ExpressTutorial : public FeatureTutorials {
  protected:
    // Marking the speed-up tutorial as seen leaves the express tutorial as the only one that can
    // open here, so each wait for an open tutorial means this one.
    static void SetUpTestSuite() {
        level = 3;
        speedUpSeen = true;
    }
    void ExpectNoOverlap() {
        const std::vector<Vector2> h = Holes();
        // Treats holes as squares: two are apart if their centres differ by a full diameter on at
        // least one axis. With 128, holes at (200, 300) and (330, 310) pass because x differs by
        // 130, though y differs by only 10.
        const float d = static_cast<float>(Overlay()->diameter);
        for (size_t i = 0; i < h.size(); ++i)
            for (size_t j = i + 1; j < h.size(); ++j)
                EXPECT_TRUE(std::abs(h[i].x - h[j].x) >= d || std::abs(h[i].y - h[j].y) >= d)
                    << Phrase() << ": holes " << i << " and " << j;
    }
};

TEST_F(ExpressTutorial, OpensFourSecondsAfterTheFirstExpressAndShowsWhatMattersToIt) {
    ASSERT_TRUE(TutorialMulticolorExpress::NeedToShow());
    // The player throws Yellow's junction towards the curve: that arrow shows, its partner not.
    game::ListOfRails* reg = game::ListOfRails::GetInstance();
    // The fixed track may not be there on the first frame, and the tap needs the switch on this
    // piece.
    ASSERT_TRUE(app.RunUntil([&] { return reg->GetRail(8, 3, 315, false) != nullptr; }, 1));
    Tap(ScreenOf(reg->GetRail(8, 3, 315, false)->transform()->Find("loftEnd")->position()));
    ASSERT_TRUE(reg->GetRail(8, 1, 135, true)->rendererEndSwitch->enabled());
    engine::Ref<game::LocomotiveScript> express = SendExpress();
    ASSERT_TRUE(express);
    const double sent = engine::Time::time;
    ASSERT_NE(Tutorial<TutorialMulticolorExpress>(), nullptr);
    EXPECT_FALSE(TutorialMulticolorExpress::NeedToShow()) << "one is on its way";
    // A second express during the delay must not add a second tutorial, or the player would be
    // shown the same steps twice.
    SendExpress();
    EXPECT_EQ(Host()->GetComponents<TutorialMulticolorExpress>().size(), 1u);

    ASSERT_TRUE(UntilOpen(6));
    EXPECT_NEAR(engine::Time::time - sent, 4, 0.05);
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialMulticolorExpress"), 1);
    EXPECT_EQ(Phrase(), "Tutorial.TutorialMulticolorExpress.0");
    ASSERT_EQ(Holes().size(), 1u);
    // The game stands still while the tutorial is open, so the express stays under its hole.
    EXPECT_TRUE(NearAHole(ScreenOf(express->transform()->position())));

    engine::Scene& s = *scene.controller->scene();
    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialMulticolorExpress.1");
    ExpectNoOverlap();
    // Checked from hole to light only. Lights too close together cannot each have a hole without
    // overlapping, so a light without one is allowed.
    for (Vector2 h : Holes()) {
        bool onLight = false;
        for (engine::GameObject* g : s.FindGameObjectsWithTag("Svetofor")) {
            const Vector2 at = ScreenOf(g->transform()->Find("traffLite")->position());
            onLight = onLight || std::hypot(at.x - h.x, at.y - h.y) <= Radius();
        }
        EXPECT_TRUE(onLight);
    }

    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialMulticolorExpress.2");
    ExpectNoOverlap();
    size_t thrown = 0;
    for (engine::GameObject* g : s.FindGameObjectsWithTag("Switch")) {
        auto* r = g->GetComponent<engine::MeshRenderer>();
        auto* c = g->GetComponent<engine::SphereCollider>();
        const Vector2 at = ScreenOf(g->transform()->TransformPoint(c->center));
        // An enabled renderer marks the arrow that is showing. The hidden partner of a switch is
        // left out of the count.
        if (r->enabled()) {
            ++thrown;
            EXPECT_TRUE(NearAHole(at)) << "a thrown switch";
        }
    }
    EXPECT_GE(thrown, 1u);
    EXPECT_GE(Holes().size(), 1u);
    // Neighbouring arrows may share a hole, so there can be fewer holes than arrows but not more.
    EXPECT_LE(Holes().size(), thrown);
    // Every hole sits on a thrown arrow.
    for (Vector2 h : Holes()) {
        bool onThrown = false;
        for (engine::GameObject* g : s.FindGameObjectsWithTag("Switch")) {
            auto* c = g->GetComponent<engine::SphereCollider>();
            const Vector2 at = ScreenOf(g->transform()->TransformPoint(c->center));
            onThrown = onThrown || (g->GetComponent<engine::MeshRenderer>()->enabled() &&
                                    std::hypot(at.x - h.x, at.y - h.y) <= Radius());
        }
        EXPECT_TRUE(onThrown);
    }

    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialMulticolorExpress.3");
    ExpectNoOverlap();
    const std::vector<engine::GameObject*> houses = s.FindGameObjectsWithTag("StationBuild");
    ASSERT_EQ(houses.size(), 2u) << "Red's and Yellow's";
    for (engine::GameObject* g : houses)
        EXPECT_TRUE(NearAHole(ScreenOf(g->transform()->position())));
    TapOutside();
    EXPECT_EQ(Phrase(), "Tutorial.TutorialMulticolorExpress.4");
    EXPECT_TRUE(Holes().empty());
    TapOutside();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(engine::Time::timeScale, 1);
    app.Frames(2);

    // The next express goes without it, also after a restart of the application.
    RestartApplication();
    // The restart brought a fresh scene, so only the stored preference can keep the tutorial away
    // from this express.
    ASSERT_TRUE(SendExpress());
    EXPECT_EQ(Tutorial<TutorialMulticolorExpress>(), nullptr);
}

TEST_F(ExpressTutorial, AnExpressGoneBeforeOrDuringItIsNeverUsed) {
    // Gone during the delay: the tutorial leaves unseen and waits for the next express.
    SendExpress()->DestroyAllTrain();
    // One second more than the four-second delay, so the tutorial has had its chance to open and
    // has given up.
    app.Seconds(5);
    EXPECT_EQ(FeatureTutorial::Current(), nullptr);
    EXPECT_EQ(Tutorial<TutorialMulticolorExpress>(), nullptr);
    // Nothing was shown, so nothing is stored and the next express may start the tutorial again.
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialMulticolorExpress"), 0);
    EXPECT_TRUE(TutorialMulticolorExpress::NeedToShow());

    // Gone while it is open: the next press ends it.
    engine::Ref<game::LocomotiveScript> express = SendExpress();
    ASSERT_TRUE(UntilOpen(6));
    TapOutside();
    // Destroyed between two steps while the tutorial still refers to it. The next press must close
    // the panel and restart time instead of showing a step about a missing train.
    express->DestroyAllTrain();
    app.Frames(2);
    TapOutside();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialMulticolorExpress"), 1);
}

// ---- together ----

class TutorialsTogether : public FeatureTutorials {
  protected:
    // Leaves the speed-up tutorial unseen on level 4, so that two tutorials are already waiting at
    // the start.
    static void SetUpTestSuite() {
        level = 4;
        speedUpSeen = false;
    }
};

TEST_F(TutorialsTogether, NeverOpenTwoAtOnceAndEachOpensOnce) {
    // Level 4 afresh: the speed-up tutorial and the removal tutorial are both due, and an express
    // comes while the first is open.
    ASSERT_NE(Tutorial<TutorialSpeedUp>(), nullptr);
    ASSERT_NE(Tutorial<TutorialRailDestroyer>(), nullptr);
    CloseLevelDialog();
    ASSERT_TRUE(UntilOpen(90));
    // The other checks depend on this order: the speed-up tutorial holds the screen while the
    // removal and express ones wait behind it.
    ASSERT_EQ(FeatureTutorial::Current(), Tutorial<TutorialSpeedUp>());
    ASSERT_TRUE(SendExpress());
    ASSERT_NE(Tutorial<TutorialMulticolorExpress>(), nullptr);
    // The speed-up tutorial stays open past the others' delays; only its own presses move it.
    app.Seconds(25);
    EXPECT_EQ(FeatureTutorial::Current(), Tutorial<TutorialSpeedUp>());
    EXPECT_EQ(Phrase(), "Tutorial.TutorialSpeedUp.0");

    std::vector<std::string> opened;
    FeatureTutorial* last = nullptr;
    // Plays every tutorial through as it comes: holes where there are holes.
    for (int presses = 0; presses < 40; ++presses) {
        if (!app.RunUntil([] { return FeatureTutorial::Current() != nullptr; }, 30)) break;
        FeatureTutorial* now = FeatureTutorial::Current();
        // Noted once per tutorial, when the open one changes. Cutting at the last dot turns
        // "Tutorial.TutorialSpeedUp.0" into "Tutorial.TutorialSpeedUp", so the step number does
        // not matter.
        if (now != last) opened.push_back(Phrase().substr(0, Phrase().rfind('.')));
        last = now;
        if (Holes().empty())
            TapOutside();
        else
            TapHole();
        if (opened.size() == 3 && !FeatureTutorial::Current()) break;
    }
    // Compares the order as well as the names: the express tutorial comes before the removal one,
    // although the removal one was waiting first.
    EXPECT_EQ(opened, (std::vector<std::string>{"Tutorial.TutorialSpeedUp",
                                                "Tutorial.TutorialMulticolorExpress",
                                                "Tutorial.TutorialRailDestroyer"}));
    for (const char* key : kPrefs)
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
    // Longer than any of the delays, so a tutorial that wanted to come a second time would have
    // opened by now.
    app.Seconds(30);
    EXPECT_EQ(FeatureTutorial::Current(), nullptr) << "each one once";
}

}  // namespace
