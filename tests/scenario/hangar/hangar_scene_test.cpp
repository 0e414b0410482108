// The hangar scene played headless through real taps and keys: the title screen on the first
// visit of a run, the hangar with its dialog, the ways into a level, the upgrade of older
// progress, Escape and Return, and the daily reminder; and the loop level 3 -> hangar -> level 4.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "hangar/hangar_panels.h"
#include "hangar/quest_level_after.h"
#include "hangar/quest_train_info.h"
#include "platform/localization/localized_text.h"
#include "platform/notifications/notifications.h"
#include "progress/game_services_screen.h"
#include "progress/google_play_panel.h"
#include "scenes/level_scene.h"
#include "scenes/quest_scene.h"
#include "support/game_services_fixture.h"
#include "support/hangar_fixture.h"
#include "support/level_fixture.h"
#include "support/test_app.h"

namespace {

using game::GameMoney;
using game::Localization;
using game::QuestManager;

class HangarScene : public ::testing::Test {
  protected:
    HangarScene() {
        engine::ui::EventSystem::InstallInputHook();
        game::RegisterQuestScenePrefabs();
        engine::SceneManager::Register(QuestManager::kHangarScene, [this](engine::Scene& s) {
            ++hangarLoads;
            hangar = game::BuildQuestScene(s);
        });
        // The level scene is only counted here; the loop test builds the real one.
        engine::SceneManager::Register(QuestManager::kLevelScene,
                                       [this](engine::Scene&) { ++levelLoads; });
    }

    // Opens the hangar at that level; `earlier` when the title was already shown in this run.
    void Open(int32_t level, bool earlier) {
        GameMoney::GetInstance().level = level;
        QuestManager::s_bStartScreeenShown = earlier;
        engine::SceneManager::LoadScene(QuestManager::kHangarScene);
        app.Frames(2);
    }
    void Press(const char* name) { app.Press(name); }
    bool Shown(const char* name) {
        engine::GameObject* g = app.scene().Find(name);
        return g && g->activeInHierarchy();
    }
    std::string Line() {
        engine::GameObject* t = app.scene().Find("Canvas/PanelDialog/DialogBox/TextDialog");
        return t && t->activeInHierarchy() ? t->GetComponent<engine::ui::Text>()->text() : "";
    }
    static std::string Phrase(const std::string& name) {
        return Localization::GetInstance().Get(name);
    }
    // Waits out the fade-in (one second of real time).
    void FadeIn() { app.Seconds(1.3); }
    void Key(engine::KeyCode k) {
        app.backend->Key(k);
        app.Frames(3);
    }
    static void SaveLevel() {
        std::ofstream(engine::Application::DataFile("save_level.dat")) << "level";
    }

    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
    game::QuestScene hangar;
    int hangarLoads = 0, levelLoads = 0;
};

TEST_F(HangarScene, FirstStartShowsTheTitleAtOnceThenTheHangarWithItsStory) {
    Open(1, false);
    EXPECT_TRUE(Shown("StartPanel"));
    // Clear from the first frame, not faded in.
    EXPECT_EQ(hangar.fader->alpha(), 0);
    EXPECT_FALSE(Shown("PanelDialog"));

    Press("ButtonStartGame");
    ASSERT_TRUE(
        app.RunUntil([&] { return Line() == Phrase("Dialog1.0"); }, 5, [&] { return Line(); }));
    EXPECT_FALSE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("StartLevelButton"));
    Press("PanelDialog");
    EXPECT_EQ(Line(), Phrase("Dialog1.1"));
    // The house picture zooms and fades before the story goes on.
    app.Seconds(2.2);
    for (int n = 2; n <= 5; ++n) {
        Press("PanelDialog");
        EXPECT_EQ(Line(), Phrase("Dialog1." + std::to_string(n)));
    }
    Press("PanelDialog");
    // The first line without a text ends the dialog.
    EXPECT_EQ(Line(), "");
    ASSERT_TRUE(Shown("StartLevelButton"));
    Press("StartLevelButton");
    ASSERT_TRUE(app.RunUntil([&] { return levelLoads == 1; }, 3));
}

// Return goes on as a tap on the screen's main button would: the title's start, each line of the
// story (not while the picture fades in, nor while the story waits for its picture), the pause
// menu's resume over the story, the start-level button once the story is told, and the medal
// book's close.
TEST_F(HangarScene, ReturnGoesOnAsATapOnTheMainButtonWould) {
    using engine::KeyCode;
    Open(1, false);
    Key(KeyCode::Return);
    EXPECT_FALSE(hangar.startGameButton->interactable);
    ASSERT_TRUE(app.RunUntil([&] { return Shown("PanelDialog"); }, 3));
    // Fading in: the panel takes no taps yet, so the key does nothing either.
    Key(KeyCode::Return);
    ASSERT_TRUE(
        app.RunUntil([&] { return Line() == Phrase("Dialog1.0"); }, 3, [&] { return Line(); }));
    EXPECT_EQ(hangar.manager->iCurDialog, 0);
    Key(KeyCode::Return);
    EXPECT_EQ(Line(), Phrase("Dialog1.1"));
    // The house picture zooms and fades first.
    Key(KeyCode::Return);
    EXPECT_EQ(Line(), Phrase("Dialog1.1"));
    app.Seconds(2.2);
    Key(KeyCode::Space);
    ASSERT_TRUE(Shown("PanelPause"));
    Key(KeyCode::Return);
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_EQ(Line(), Phrase("Dialog1.1")) << "the key went through the pause menu";
    for (int n = 2; n <= 5; ++n) {
        Key(KeyCode::Return);
        EXPECT_EQ(Line(), Phrase("Dialog1." + std::to_string(n)));
    }
    Key(KeyCode::Return);
    EXPECT_EQ(Line(), "");
    ASSERT_TRUE(Shown("StartLevelButton"));
    EXPECT_EQ(levelLoads, 0);
    Key(KeyCode::Return);
    ASSERT_TRUE(app.RunUntil([&] { return levelLoads == 1; }, 3));

    Open(8, true);
    FadeIn();
    hangar.book->ShowBook();
    Key(KeyCode::Return);
    EXPECT_FALSE(hangar.book->isBookOpen());
}

TEST_F(HangarScene, ALaterVisitSkipsTheTitleAndSetsTheQuestUpAtOnce) {
    Open(2, true);
    EXPECT_FALSE(Shown("StartPanel"));
    // The pause menu makes room above it for the game-services panel.
    ASSERT_TRUE(hangar.manager->panelPause);
    EXPECT_EQ(hangar.manager->panelPause->anchoredPosition.y, 100);
    FadeIn();
    EXPECT_EQ(Line(), Phrase("Dialog2.0"));
}

TEST_F(HangarScene, ALevelSaveLeadsFromTheTitleStraightBackIntoTheLevel) {
    SaveLevel();
    Open(9, false);
    Press("ButtonStartGame");
    ASSERT_TRUE(app.RunUntil([&] { return levelLoads == 1; }, 3));
}

TEST_F(HangarScene, WithoutADialogTheStartLevelButtonIsThereAtOnce) {
    struct Case {
        const char* what;
        int32_t level;
        bool showDialog;
    };
    for (const Case c : {Case{"back through the level's hangar button", 8, false},
                         Case{"a level without dialog lines", 12, true}}) {
        SCOPED_TRACE(c.what);
        QuestManager::s_bShowTextDialog = c.showDialog;
        Open(c.level, true);
        FadeIn();
        EXPECT_TRUE(Shown("StartLevelButton"));
        EXPECT_EQ(Line(), "");
        if (!c.showDialog) {
            EXPECT_EQ(hangar.manager->iCurDialog, QuestManager::kNoDialog);
        }
    }
}

TEST_F(HangarScene, TheBoilerLessonStartsAtItsThirdLineOnceTheBoilerIsFitted) {
    for (bool fitted : {false, true}) {
        SCOPED_TRACE(fitted);
        game::QuestProgress p;
        if (fitted) p.currentProgress["Quest2"].listOfDetail = {"Q2_Boiler"};
        game::QuestTrainInfo::questProgress = p;
        game::QuestTrainInfo::Serialize();
        Open(6, true);
        FadeIn();
        EXPECT_EQ(Line(), Phrase(fitted ? "Dialog6.3" : "Dialog6.0"));
        // The locomotive being restored stands in the hangar, its boiler as fitted.
        engine::Transform* boiler =
            app.scene().Find("Angar")->transform()->Find("Quest2/Q2_Boiler/good");
        ASSERT_NE(boiler, nullptr);
        EXPECT_EQ(boiler->gameObject()->activeSelf(), fitted);
    }
}

// A story script that holds the dialog while its animation runs.
struct WaitingScript : game::QuestStory {
    using QuestStory::QuestStory;
    static inline bool wait = false;
    bool IsNextDialogNeedWait() override { return wait; }
};

TEST_F(HangarScene, TapsDuringABlockingAnimationAreIgnoredAndALanguageChangeRedrawsTheLine) {
    game::RegisterQuestLevel("QuestLevel8",
                             [](QuestManager& m) { return std::make_unique<WaitingScript>(m); });
    Open(7, true);
    FadeIn();
    ASSERT_EQ(Line(), Phrase("Dialog7.0"));
    WaitingScript::wait = true;
    Press("PanelDialog");
    EXPECT_EQ(Line(), Phrase("Dialog7.0"));
    WaitingScript::wait = false;
    Press("PanelDialog");
    EXPECT_EQ(Line(), Phrase("Dialog7.1"));
    const std::string english = Line();
    Localization::GetInstance().SetLanguage("Russian");
    EXPECT_EQ(Line(), Phrase("Dialog7.1"));
    EXPECT_NE(Line(), english);
    game::RegisterQuestLevel("QuestLevel8", nullptr);
}

// A line whose text is "Animation" stands for a picture the story script plays: no text shows,
// and the next tap goes on.
TEST_F(HangarScene, AnAnimationLineShowsNoText) {
    Localization::GetInstance().SetTables(
        {{"English", {{"Dialog12.0", "Animation"}, {"Dialog12.1", "After the picture."}}},
         {"Russian", {{"Dialog12.0", "Animation"}, {"Dialog12.1", "После картинки."}}}});
    // A script of no story of its own, which shows the arrival dialog.
    game::RegisterQuestLevel("QuestLevelAfter",
                             [](QuestManager& m) { return std::make_unique<game::QuestStory>(m); });
    Open(12, true);
    FadeIn();
    EXPECT_EQ(hangar.manager->szCurDialogName, "Dialog12.0");
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(Shown("StartLevelButton"));
    Press("PanelDialog");
    EXPECT_EQ(Line(), "After the picture.");
    game::RegisterQuestLevel("QuestLevelAfter", nullptr);
}

TEST_F(HangarScene, TheFirstVisitUpgradesProgressOfOlderVersions) {
    struct Case {
        int32_t levelKnown, level;
        bool levelSaveKept;
    };
    for (const Case c : {Case{20, 19, false}, Case{33, 19, true}}) {
        SCOPED_TRACE(c.levelKnown);
        GameMoney::GetInstance().level_known = c.levelKnown;
        SaveLevel();
        Open(c.level, false);
        EXPECT_EQ(engine::FileExists(engine::Application::DataFile("save_level.dat")),
                  c.levelSaveKept);
        EXPECT_EQ(GameMoney::GetInstance().level_known, 33);
        EXPECT_EQ(GameMoney::GetInstance().level, 19);
    }
}

TEST_F(HangarScene, EscapeClosesTheBookAndTheSettingsFirstThenPausesAndResumes) {
    Open(8, true);
    FadeIn();
    game::BookManager* book = hangar.book;
    ASSERT_EQ(hangar.pause->bm.get(), book);
    book->ShowBook();
    ASSERT_TRUE(book->isBookOpen());
    auto escape = [&] {
        app.backend->Key(engine::KeyCode::Escape);
        app.Frames(3);
    };
    escape();
    EXPECT_FALSE(book->isBookOpen());
    EXPECT_FALSE(Shown("PanelPause"));
    escape();
    EXPECT_TRUE(Shown("PanelPause"));
    EXPECT_EQ(engine::Time::timeScale, 0);
    // The settings screen over the menu closes first.
    Press("ButtonSettings");
    ASSERT_TRUE(Shown("PanelSettings"));
    escape();
    EXPECT_FALSE(Shown("PanelSettings"));
    EXPECT_TRUE(Shown("PanelPause"));
    escape();
    EXPECT_FALSE(Shown("PanelPause"));
    EXPECT_EQ(engine::Time::timeScale, 1);
}

// The game services from the hangar, with the desktop service on the test's data folder.
class HangarServices : public HangarScene {
  protected:
    std::string Label() {
        engine::GameObject* b = app.scene().Find("GooglePlayButton");
        return b->transform()
            ->Find("Text")
            ->gameObject()
            ->GetComponent<game::LocalizedText>()
            ->phraseName;
    }
    testing_support::GameServicesRun services;
};

TEST_F(HangarServices, TheFirstVisitPastLevel1SignsInAndTheTitleButtonFollowsOnRealTime) {
    using Status = game::GooglePlayManager::StatusOfAuthentification;
    Open(2, false);
    ASSERT_TRUE(Shown("GooglePlayButton"));
    // No "AuthG" yet and past level 1: the first visit signs in by itself.
    EXPECT_TRUE(game::GooglePlayManager::inProgress);
    EXPECT_EQ(hangar.manager->curStatusGooglePlay, Status::inProgressOfSign);
    EXPECT_EQ(Label(), "GooglePlayLoading");
    auto* button = app.scene().Find("GooglePlayButton")->GetComponent<engine::ui::Button>();
    EXPECT_FALSE(button->interactable);
    engine::Time::timeScale = 0;  // the refresh does not need the game clock
    app.Seconds(2.05);
    EXPECT_EQ(hangar.manager->curStatusGooglePlay, Status::Authentificated);
    EXPECT_EQ(Label(), "GooglePlayLeaderboard");
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AuthG", -1), 1);

    // Signed in, the button opens the leaderboards; Escape closes them and nothing else.
    Press("GooglePlayButton");
    ASSERT_NE(game::GameServicesScreen::Current(), nullptr);
    EXPECT_EQ(game::GameServicesScreen::Current()->screen,
              game::GameServicesScreen::Screen::Leaderboards);
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    EXPECT_EQ(game::GameServicesScreen::Current(), nullptr);
    EXPECT_FALSE(Shown("PanelPause"));
    // Return closes them too, through their close button, and not the title's start under them.
    Press("GooglePlayButton");
    ASSERT_NE(game::GameServicesScreen::Current(), nullptr);
    Key(engine::KeyCode::Return);
    EXPECT_EQ(game::GameServicesScreen::Current(), nullptr);
    EXPECT_TRUE(hangar.startGameButton->interactable);
}

TEST_F(HangarServices, SignedOutTheTitleButtonSignsInAndAFailureShowsTheSignInAgain) {
    engine::PlayerPrefs::SetInt("AuthG", 0);  // signed out in an earlier run
    services.service->signInFails = true;
    Open(5, false);
    EXPECT_FALSE(game::GooglePlayManager::inProgress);
    EXPECT_EQ(Label(), "GooglePlaySign");
    Press("GooglePlayButton");
    EXPECT_EQ(Label(), "GooglePlayLoading");
    app.Seconds(2.05);
    EXPECT_EQ(Label(), "GooglePlaySign");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AuthG", -1), 0);
}

TEST_F(HangarServices, ALaterVisitHasTheSignInPanelUnderThePauseMenuAndReSendsTheAchievements) {
    game::GooglePlayManager::Auth();
    testing_support::GameServicesRun::RealSeconds(1);
    // The first locomotive was finished while signed out.
    game::QuestTrainInfo::Deserialize();
    game::QuestTrainInfo::questProgress->currentProgress["Quest2"].isFinished = true;
    game::QuestTrainInfo::Serialize();
    game::QuestTrainInfo::questProgress.reset();
    Open(8, true);
    const auto& ids = testing_support::GameServicesRun::Ids();
    EXPECT_EQ(
        services.service->StateOf(ids.achievement_mountain_locomotive_0640t_stegi_500_steyerdorf),
        game::LocalGameServices::AchievementState::Unlocked);
    EXPECT_TRUE(game::GooglePlayManager::bAchievementSyncronized);

    FadeIn();
    app.backend->Key(engine::KeyCode::Escape);
    app.Frames(3);
    ASSERT_TRUE(Shown("PanelPause"));
    engine::Transform* found = hangar.manager->panelPause->transform()->Find("GooglePlayPrefab");
    ASSERT_NE(found, nullptr);
    engine::GameObject* panel = found->gameObject();
    EXPECT_EQ(panel->GetComponent<game::GooglePlayPanel>()->curStatus,
              game::GooglePlayManager::StatusOfAuthentification::Authentificated);
    EXPECT_TRUE(panel->transform()->Find("PanelSigned")->gameObject()->activeInHierarchy());
}

TEST_F(HangarScene, EveryFirstVisitRecordsOneDailyReminderForTomorrowEvening) {
    Open(1, false);
    Open(1, false);
    auto text = engine::ReadFileText(engine::Application::DataFile(game::kNotificationsFile));
    ASSERT_TRUE(text);
    const nlohmann::json list = nlohmann::json::parse(*text);
    ASSERT_EQ(list.size(), 1u);
    const nlohmann::json& n = list[0];
    EXPECT_EQ(n["id"], 1);
    EXPECT_EQ(n["repeatIntervalMs"], 86'400'000);
    EXPECT_EQ(n["title"], Phrase("TitleNotification"));
    EXPECT_EQ(n["text"], Phrase("TextNotification"));
    EXPECT_EQ(n["color"], nlohmann::json({255, 68, 68, 255}));
    EXPECT_EQ(n["channel"], "default");
    EXPECT_EQ(n["soundName"], "notification");
    EXPECT_EQ(n["fireTime"].get<std::string>(),
              game::LocalTimeText(game::TomorrowAtLocal(std::time(nullptr), 19, 17)));
    EXPECT_TRUE(n["fireTime"].get<std::string>().ends_with("T19:17:00"));
}

// The detail panel as the hangar sees it: it adds a card when asked, if it has one.
struct FakeDetails : game::DetailManager {
    bool hasCard = false;
    int movedToCentre = 0;
    void InitDetails(const game::QuestTrainInfo::Train&, const game::QuestProgress&) override {}
    bool ShowNewDetail(bool) override { return hasCard; }
    void MoveRepairedToCenter() override { ++movedToCentre; }
};

class HangarRepairs : public HangarScene {
  protected:
    // The hangar at level 8 after its dialog, Quest2 complete and Quest3 one detail short, with
    // a stand-in detail panel.
    FakeDetails* Arrive() {
        engine::Resources::RegisterPrefab("Medals/MedalPrefab", [](engine::Scene& s) {
            engine::ui::RectTransform* root =
                engine::ui::CreateRect(s, "MedalPrefab", nullptr, engine::Vector2(200));
            engine::ui::CreateImage(s, "Medal", root->transform(), engine::Vector2(200));
            return root->gameObject();
        });
        game::QuestProgress p;
        p.currentProgress["Quest2"].isFinished = true;
        p.currentProgress["Quest3"].listOfDetail = {
            "Q3_Boiler", "Q3_Wheels", "Q3_Cab", "Q3_Chimney", "Q3_Dome", "Q3_Tender", "Q3_Lamps"};
        game::QuestTrainInfo::questProgress = p;
        game::QuestTrainInfo::Serialize();
        Open(8, true);
        FadeIn();
        Press("PanelDialog");
        Press("PanelDialog");
        EXPECT_TRUE(Shown("StartLevelButton"));
        // The stand-in takes the real shop's place.
        app.scene().Destroy(hangar.shop->gameObject());
        app.Frames(1);
        engine::ui::RectTransform* panel = engine::ui::CreateRect(
            app.scene(), "RepairDetails", app.scene().Find("Canvas")->transform(),
            engine::Vector2(300, 600));
        auto* details = panel->gameObject()->AddComponent<FakeDetails>();
        hangar.manager->detailManager = details;
        return details;
    }
    bool StartLevelInteractable() { return hangar.startLevelButton->interactable; }
};

TEST_F(HangarRepairs, TheLastDetailOfALocomotiveHoldsTheMedalUntilTheNextTap) {
    FakeDetails* details = Arrive();
    game::QuestTrainInfo::AppendDetailAndSerialize("Quest3", "Q3_Whistle");
    hangar.manager->OnDetailRepair("Q3_Whistle");
    app.Frames(2);
    ASSERT_TRUE(hangar.manager->medalAnimation);
    engine::GameObject* medal = hangar.manager->medalAnimation.get();
    EXPECT_EQ(medal->transform()->parent()->gameObject()->name, "MedalPlacement");
    EXPECT_EQ(details->movedToCentre, 1);
    EXPECT_FALSE(StartLevelInteractable());
    app.Seconds(1.5);
    EXPECT_NEAR(medal->transform()->localScale().x, 1, 1e-3);

    Press("PanelDialog");
    EXPECT_FALSE(hangar.manager->medalAnimation);
    EXPECT_TRUE(StartLevelInteractable());
    EXPECT_EQ(medal->transform()->parent()->gameObject()->name, "BookButton");
    app.Seconds(2.2);
    EXPECT_EQ(app.scene().Find("Canvas/BookButton/MedalPrefab"), nullptr);
    EXPECT_EQ(app.scene().Find("Canvas/RepairDetails"), nullptr);
}

// During the medal ceremony the start-level button does not respond: Return, like a tap, sends
// the medal into the book, and only the next one starts the level.
TEST_F(HangarRepairs, ReturnEndsTheMedalCeremonyBeforeItStartsTheLevel) {
    Arrive();
    game::QuestTrainInfo::AppendDetailAndSerialize("Quest3", "Q3_Whistle");
    hangar.manager->OnDetailRepair("Q3_Whistle");
    app.Seconds(1.5);
    ASSERT_TRUE(hangar.manager->medalAnimation);
    Key(engine::KeyCode::Return);
    EXPECT_FALSE(hangar.manager->medalAnimation);
    EXPECT_EQ(levelLoads, 0);
    Key(engine::KeyCode::Return);
    EXPECT_TRUE(app.RunUntil([&] { return levelLoads == 1; }, 3));
}

TEST_F(HangarRepairs, ADetailThatLeavesTheLocomotiveOpenStartsAFollowUpLine) {
    for (bool card : {true, false}) {
        SCOPED_TRACE(card);
        FakeDetails* details = Arrive();
        details->hasCard = card;
        game::QuestTrainInfo::AppendDetailAndSerialize("Quest3", "Q3_Boiler");
        hangar.manager->OnDetailRepair("Q3_Boiler");
        EXPECT_EQ(Line(), Phrase(card ? "DialogAfterNewDetail.0" : "DialogAfterFinish.0"));
        EXPECT_FALSE(Shown("StartLevelButton"));
        EXPECT_FALSE(hangar.manager->medalAnimation);
        // The next tap looks for line 2 of level 8's dialog, which has none: it ends.
        Press("PanelDialog");
        EXPECT_TRUE(Shown("StartLevelButton"));
    }
}

// A run through the real level and hangar scenes, starting in the level scene.
struct RunOfScenes {
    RunOfScenes() {
        engine::ui::EventSystem::InstallInputHook();
        game::RegisterLevelScenePrefabs();
        level_testing::FeatureTutorialsSeen();
        game::RegisterQuestScenePrefabs();
        engine::SceneManager::Register(QuestManager::kLevelScene, [this](engine::Scene& s) {
            level = game::BuildLevelScene(s);
        });
        engine::SceneManager::Register(QuestManager::kHangarScene,
                                       [](engine::Scene& s) { game::BuildQuestScene(s); });
    }
    void OpenLevel() {
        engine::SceneManager::LoadScene(QuestManager::kLevelScene);
        app.Frames(3);
    }
    // Runs until that scene is on (within 3 s).
    bool ReachScene(const char* name) {
        return app.RunUntil(
            [name] { return engine::Scene::Active() && engine::Scene::Active()->name() == name; },
            3);
    }
    std::string LineOnceShown() {
        engine::GameObject* line = nullptr;
        app.RunUntil(
            [&] {
                line = app.scene().Find("Canvas/PanelDialog/DialogBox/TextDialog");
                return line && line->activeInHierarchy();
            },
            3);
        return line ? line->GetComponent<engine::ui::Text>()->text() : "";
    }
    void Win() {
        level.controller->ToNextLevel(true);
        app.Press("ButtonNextLevel");
    }

    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
    game::LevelScene level;
};

// A run: level 3 is won, the level-complete button fades into the hangar, whose start-level
// button (after level 4's story) fades into level 4.
TEST(HangarLoop, AWinInLevelThreeLeadsThroughTheHangarIntoLevelFour) {
    RunOfScenes run;
    // The run began in the hangar.
    QuestManager::s_bStartScreeenShown = true;
    GameMoney::GetInstance().level = 3;
    run.OpenLevel();
    run.Win();
    ASSERT_TRUE(run.ReachScene(QuestManager::kHangarScene));
    EXPECT_EQ(GameMoney::GetInstance().level, 4);
    EXPECT_EQ(run.LineOnceShown(), Localization::GetInstance().Get("Dialog4.0"));
    // Level 4's story has five lines.
    for (int n = 1; n <= 5; ++n)
        run.app.Press("PanelDialog");
    run.app.Press("StartLevelButton");
    ASSERT_TRUE(run.ReachScene(QuestManager::kLevelScene));
    EXPECT_EQ(GameMoney::GetInstance().level, 4);
}

// A run opened straight into level 3 (--level 3) first reaches the hangar with the player well
// into the run: no title screen, whose start button would lead back into a saved level, but the
// run's one-time work (the daily reminder) is still done.
TEST(HangarLoop, ARunOpenedInALevelReachesTheHangarWithoutTheTitle) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "the hangar button");
        RunOfScenes run;
        GameMoney::GetInstance().level = 3;
        run.OpenLevel();
        if (win)
            run.Win();
        else
            run.level.controller->ToAngar();
        ASSERT_TRUE(run.ReachScene(QuestManager::kHangarScene));
        run.app.Frames(2);
        engine::Transform* title = run.app.scene().Find("Canvas")->transform()->Find("StartPanel");
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->gameObject()->activeInHierarchy());
        EXPECT_TRUE(engine::FileExists(engine::Application::DataFile(game::kNotificationsFile)));
        if (win) {
            EXPECT_EQ(run.LineOnceShown(), Localization::GetInstance().Get("Dialog4.0"));
        } else {
            // Back from a saved level: its start-level button is there once the picture is in.
            run.app.Seconds(1.3);
            engine::GameObject* start = run.app.scene().Find("StartLevelButton");
            ASSERT_NE(start, nullptr);
            EXPECT_TRUE(start->activeInHierarchy());
        }
    }
}

// A later visit lifts the pause menu to make room for the game-services panel under it; on a
// 21:9 screen, whose canvas is shorter, the lift shrinks so that the box and the panel stay on
// screen.
TEST(HangarPauseMenu, ALaterVisitKeepsTheLiftedMenuAndTheServicesPanelOnScreen) {
    for (const auto& [w, h] :
         {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        hangar_testing::HangarStatics statics;
        testing_support::TestApp app({}, w, h);
        game::RegisterQuestScenePrefabs();
        game::QuestScene hangar;
        engine::SceneManager::Register(QuestManager::kHangarScene, [&](engine::Scene& s) {
            hangar = game::BuildQuestScene(s);
        });
        GameMoney::GetInstance().level = 8;
        QuestManager::s_bStartScreeenShown = true;
        engine::SceneManager::LoadScene(QuestManager::kHangarScene);
        app.Frames(2);
        hangar.pause->ButtonPause();
        app.Frames(1);
        engine::ui::RectTransform* box = hangar.manager->panelPause.get();
        ASSERT_NE(box, nullptr);
        const engine::ui::Rect b = box->worldRect();
        EXPECT_LE(b.y + b.height, static_cast<float>(h));
        if (w == 1280) {
            EXPECT_EQ(box->anchoredPosition.y, 100);
        }
        ASSERT_GT(box->transform()->childCount(), 0);
        engine::Transform* services =
            box->transform()->GetChild(box->transform()->childCount() - 1);
        const engine::ui::Rect s =
            services->gameObject()->GetComponent<engine::ui::RectTransform>()->worldRect();
        EXPECT_GE(s.y, 0);
        EXPECT_LT(s.y + s.height, b.y);
    }
}

}  // namespace
