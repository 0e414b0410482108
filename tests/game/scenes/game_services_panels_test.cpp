// The sign-in panel of the level's settings screen and the desktop service's screens, over the
// pause menu (time scale 0), pressed through the event system as a player would.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "platform/localization/localized_text.h"
#include "prefabs/game_services_prefabs.h"
#include "progress/game_services_screen.h"
#include "progress/google_play_panel.h"
#include "scenes/level_scene.h"
#include "support/game_services_fixture.h"
#include "support/level_fixture.h"

namespace {

using engine::GameObject;
using game::GameServicesScreen;
using game::GooglePlayPanel;
using Status = game::GooglePlayManager::StatusOfAuthentification;
using State = game::LocalGameServices::AchievementState;

// Builds level 3 without terrain, opens the pause menu and then, by a tap, the settings screen.
// Each test so begins signed out, with the panel shown and polling and the game clock stopped.
// Objects are looked up by path, which ties the tests to the object names in the prefabs.
class GameServicesPanels : public ::testing::Test {
  protected:
    GameServicesPanels()
        : app(
              [this](engine::Scene& s) {
                  game::RegisterLevelScenePrefabs();
                  game::RegisterGameServicesPrefabs();
                  game::GameMoney::GetInstance().level = 3;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720) {
        engine::ui::EventSystem::InstallInputHook();
        run.Restart();
        app.Frames(80);  // past the fade-in
        // ToSettings opens the pause menu. The settings screen opens from the button tapped next,
        // which Click requires to be active.
        main().ToSettings();
        Click(Find("PanelPause/Box/ButtonSettings"));
        panel = Find("PanelSettings/Box/GameServicesSlot/GooglePlayPrefab")
                    ->GetComponent<GooglePlayPanel>();
    }
    game::MainCameraScript& main() { return *scene.controller; }
    GameObject* Find(const char* path) {
        engine::Transform* t = scene.canvas->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Gives null when the path leads nowhere. Inactive objects are found as well: expectView reads
    // activeSelf from whichever half of the panel is hidden at the moment.
    GameObject* Child(GameObject* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Taps the middle of the object's rectangle on the screen instead of calling its handler, so
    // anything lying over the button would take the tap. The four frames let the tap be handled. A
    // failed ASSERT returns from this helper alone, and the calling test goes on.
    void Click(GameObject* g) {
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->activeInHierarchy()) << g->name;
        app.backend->Tap(g->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        app.Frames(4);
    }
    GameObject* Panel(const char* path) { return Child(panel->gameObject(), path); }
    GameObject* SignButton() { return Panel("PanelUnSigned/ButtonSignIn"); }
    engine::ui::Text* SignLabel() {
        return Child(SignButton(), "Text")->GetComponent<engine::ui::Text>();
    }
    void SignIn() {
        Click(SignButton());
        // The answer takes 1 s and the poll may need up to another second to see it, so 2.1 s
        // covers both.
        app.Seconds(2.1);
        ASSERT_EQ(panel->curStatus, Status::Authentificated);
    }

    level_testing::LevelStatics statics;
    // Must stay declared before app: the build function runs inside app's constructor and assigns
    // scene, which has to be constructed by then.
    game::LevelScene scene;
    testing_support::TestApp app;
    testing_support::GameServicesRun run;
    GooglePlayPanel* panel = nullptr;
};

TEST_F(GameServicesPanels, ThePanelShowsEachSignInStateOnRealTimeWhileTheGameIsPaused) {
    struct View {
        bool signedShown;
        bool interactable;
        const char* phrase;
        engine::Color colour;
    };
    const View notSigned{false, true, "GooglePlaySign", GooglePlayPanel::kSignColor};
    const View signingIn{false, false, "GooglePlayLoading", GooglePlayPanel::kLoadingColor};
    // Checks the two halves of the panel, of which exactly one is active. In the signed view the
    // sign-in button is hidden, so its state, phrase and colour are not compared and a View for
    // that state may leave them blank.
    auto expectView = [&](const View& v) {
        EXPECT_EQ(Panel("PanelSigned")->activeSelf(), v.signedShown);
        EXPECT_EQ(Panel("PanelUnSigned")->activeSelf(), !v.signedShown);
        if (v.signedShown) return;
        EXPECT_EQ(SignButton()->GetComponent<engine::ui::Button>()->interactable, v.interactable);
        EXPECT_EQ(Child(SignButton(), "Text")->GetComponent<game::LocalizedText>()->phraseName,
                  v.phrase);
        EXPECT_EQ(SignLabel()->color, v.colour);
    };
    ASSERT_EQ(engine::Time::timeScale, 0);
    expectView(notSigned);

    // The failing round goes first because it ends where it began, signed out with the button
    // usable. The working round can then tap the same button, and it leaves the panel signed in
    // for the sign-out below.
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failing" : "working");
        run.service->signInFails = fails;
        Click(SignButton());
        // Click has run only four frames, far less than the 1 s the answer takes, so the panel
        // must still be loading here.
        expectView(signingIn);
        // The answer comes after 1 s and the poll sees it within the next second, all while the
        // game clock stands.
        app.Seconds(2.05);
        EXPECT_EQ(panel->curStatus, fails ? Status::notAuthentificated : Status::Authentificated);
        expectView(fails ? notSigned : View{true, true, "", {}});
        // The default of -1 tells a key that was never written from a stored 0, so a failed
        // sign-in has to write its 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("AuthG", -1), fails ? 0 : 1);
    }
    EXPECT_EQ(engine::Time::timeScale, 0);

    Click(Panel("PanelSigned/ButtonSignOut"));
    // Signing out shows within the click's own four frames, with no wait for an answer as in
    // signing in.
    expectView(notSigned);
    EXPECT_EQ(game::GooglePlayManager::GetStatus(), Status::notAuthentificated);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AuthG", -1), 0);
}

TEST_F(GameServicesPanels, ShowingThePanelAgainKeepsOnePollAndHidingItStopsThePoll) {
    // The constructor has already shown the panel, so this count includes its running poll. A
    // second poll started by Show would raise it, and hiding the panel must lower it by exactly
    // one.
    const size_t before = app.scene().scheduler().routineCount();
    panel->Show();
    panel->Show();
    EXPECT_EQ(app.scene().scheduler().routineCount(), before);
    Click(Find("PanelSettings/Box/ButtonCloseSettings"));
    EXPECT_EQ(app.scene().scheduler().routineCount(), before - 1);
    // Shown again, it polls again: a sign-in made meanwhile shows within a second.
    game::GooglePlayManager::Auth();
    // Long enough for the 1 s answer while the panel is hidden and nothing polls for it.
    app.Seconds(1.1);
    Click(Find("PanelPause/Box/ButtonSettings"));
    EXPECT_EQ(app.scene().scheduler().routineCount(), before);
    // Only the click's four frames have passed, so the panel takes up the status on being shown
    // and not a whole poll interval later.
    EXPECT_EQ(panel->curStatus, Status::Authentificated);
}

TEST_F(GameServicesPanels, TheScreensOpenFromThePanelAndCloseByTheirButtonOrEscapeAlone) {
    SignIn();
    const auto& ids = testing_support::GameServicesRun::Ids();
    run.service->ReportScore(3, ids.leaderboard_level_rating, {});
    run.service->ReportScore(37, ids.leaderboard_trains_rating, {});
    // The lower score comes after the 3 on the same leaderboard. The row must still read 3, so the
    // best score is kept and not the latest.
    run.service->ReportScore(2, ids.leaderboard_level_rating, {});
    // Progress of 100 unlocks an achievement, while the 0 reported next only reveals one that
    // stays locked. The two achievements not reported at all remain hidden.
    run.service->ReportProgress(ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf, 100,
                                {});
    run.service->ReportProgress(
        ids.achievement_the_narrow_gauge_dieselhydraulic_locomotive_l45h_by_faur, 0, {});

    Click(Panel("PanelSigned/ButtonLeaderboards"));
    GameServicesScreen* screen = GameServicesScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->screen, GameServicesScreen::Screen::Leaderboards);
    ASSERT_EQ(screen->leaderboards.size(), 2u);
    EXPECT_EQ(screen->leaderboards[0].value->text(), "3");
    EXPECT_EQ(screen->leaderboards[1].value->text(), "37");
    Click(Child(screen->gameObject(), "Box/ButtonClose"));
    EXPECT_EQ(GameServicesScreen::Current(), nullptr);
    EXPECT_TRUE(main().settingsPanel->activeSelf());

    Click(Panel("PanelSigned/ButtonAchievements"));
    screen = GameServicesScreen::Current();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->achievements.size(), 4u);
    // Title and state for each row in order: one unlocked, one revealed but locked, two hidden.
    // Hidden rows share one title, so they do not give away what they stand for.
    const char* expected[][2] = {{"AchievementQuest2", "AchievementUnlocked"},
                                 {"AchievementQuest3", "AchievementLocked"},
                                 {"AchievementHidden", "AchievementLocked"},
                                 {"AchievementHidden", "AchievementLocked"}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& row = screen->achievements[i];
        EXPECT_EQ(row.title->phraseName, expected[i][0]);
        EXPECT_EQ(row.state->phraseName, expected[i][1]);
        EXPECT_EQ(row.lockMark->gameObject()->activeSelf(), i != 0);
        // Only the first two rows, unlocked or revealed, show the medal of their own group. The
        // lock mark above follows a different rule: it is missing from row 0 alone.
        EXPECT_EQ(row.medal->sprite,
                  i < 2 ? game::MedalSprite(row.group) : game::HiddenMedalSprite());
    }

    // Escape closes the screen only: the settings screen and the pause menu stay, the game stays
    // paused.
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(4);
    EXPECT_EQ(GameServicesScreen::Current(), nullptr);
    EXPECT_TRUE(main().settingsPanel->activeSelf());
    EXPECT_TRUE(main().pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0);
    // The next Escape is the scene's again: it closes the settings screen.
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(4);
    EXPECT_FALSE(main().settingsPanel->activeSelf());
    EXPECT_TRUE(main().pausePanel->activeSelf());
}

TEST_F(GameServicesPanels, SignedOutTheScreensDoNotOpen) {
    // Called directly because the buttons for these screens sit in the signed half of the panel,
    // which is hidden while signed out.
    game::GooglePlayManager::ShowAchievements();
    game::GooglePlayManager::ShowLeaderboard();
    app.Frames(2);
    EXPECT_EQ(GameServicesScreen::Current(), nullptr);
}

}  // namespace
