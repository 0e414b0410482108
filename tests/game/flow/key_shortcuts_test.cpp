// Keys that stand for buttons in the level: Space pauses and resumes, the number keys press the
// left strip's slots (and the repair row's cities while it is open), Return the main button of
// the panel in front, each exactly as a tap on its button, and only while that button is shown,
// responds and is not covered.

#include "flow/key_shortcuts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "flow/main_camera_script.h"
#include "flow/screen_fader.h"
#include "hangar/book_manager.h"
#include "hangar/quest_manager.h"
#include "level/repair_asker.h"
#include "platform/localization/localization.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "scenes/level_strips.h"
#include "scenes/quest_scene.h"
#include "support/hangar_fixture.h"
#include "support/level_fixture.h"
#include "support/scripted_adverts.h"
#include "track/button_script.h"
#include "track/rail_destroyer.h"

namespace {

using engine::KeyCode;
using engine::Time;
using game::LeftStripSlot;

class LevelKeys {
  public:
    LevelKeys()
        : app(
              [this](engine::Scene& s) {
                  engine::PlayerPrefs::SetString("Language", "English");
                  game::Localization::Clear();
                  game::RegisterLevelScenePrefabs();
                  game::GameMoney& g = game::GameMoney::GetInstance();
                  g.level = 3;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(80);  // past the fade-in from black, which takes taps
        // Bonuses in stock, so that their buttons respond.
        game::GameMoney& g = game::GameMoney::GetInstance();
        g.secondsIncreasedSpeed = 60;
        g.countSpeedUp = 3;
        main().SetTextIncreaseSpeed();
        main().SetTextSpeedUp();
    }
    void Key(KeyCode k) {
        app.backend->Key(k);
        app.Frames(3);
    }
    engine::ui::Button* Slot(LeftStripSlot s) {
        return scene.leftStripButtons[static_cast<size_t>(s)];
    }
    game::MainCameraScript& main() { return *scene.controller; }
    engine::GameObject* Panel(const char* name) {
        engine::Transform* t = scene.canvas->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }

    level_testing::LevelStatics statics;
    testing_support::ScriptedAdverts adverts;
    game::LevelScene scene;
    testing_support::TestApp app;
};

KeyCode Digit(int n) {
    return static_cast<KeyCode>('0' + n);
}

// What the screen shows, in a line: which panels are open and what the game is doing.
std::string State(LevelKeys& k) {
    auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); };
    std::string s;
    if (shown(k.main().pausePanel)) s += "pause ";
    if (shown(k.main().settingsPanel)) s += "settings ";
    if (k.scene.repairAsker->BackgroundPanel->activeSelf()) s += "repair-row ";
    if (k.scene.destroyer->bDestroyerOn) s += "removal ";
    if (k.main().bSpeedUpState) s += "speed-up ";
    if (shown(k.main().restartLevelPanel)) s += "restart? ";
    if (shown(k.main().nextLevelPanel)) s += "won ";
    if (shown(k.main().gameoverPanel)) s += "lost ";
    if (shown(k.main().panelSkipTavroAd)) s += "skipped ";
    if (engine::GameObject* rate = k.app.scene().Find("Canvas/PanelRate");
        rate && rate->activeSelf())
        s += "rate ";
    if (k.scene.fader->enabled() && k.scene.fader->iCurDirection > 0) s += "leaving ";
    s += "x" + std::to_string(static_cast<int>(Time::timeScale));
    return s;
}

// The buttons that a key tapped, by name, as their onClick heard it.
std::string KeyTaps(LevelKeys& k, KeyCode key) {
    auto taps = std::make_shared<std::string>();
    for (auto* b : k.scene.canvas->gameObject()->GetComponentsInChildren<engine::ui::Button>(true))
        b->onClick.AddListener(
            [taps, name = b->gameObject()->name] { *taps += (taps->empty() ? "" : " ") + name; });
    k.Key(key);
    return *taps;
}

// A table of what is on screen x key -> the buttons the key tapped (as their onClick heard it)
// and what the screen shows then. Return presses the main button of the panel in front, and
// nothing behind it.
TEST(KeyShortcuts, EachKeyActsAsATapOnItsButtonOnlyWhenAFingerCouldTapIt) {
    struct Case {
        const char* name;
        std::function<void(LevelKeys&)> before;
        KeyCode key;
        const char* tapped;    // the buttons the key tapped
        const char* expected;  // State after the key
    };
    auto open = [](const char* path) {
        return [path](LevelKeys& k) {
            k.Panel(path)->SetActive(true);
            k.app.Frames(1);
        };
    };
    auto pause = [](LevelKeys& k) { k.main().ToSettings(); };
    auto settings = [](LevelKeys& k) {
        k.main().ToSettings();
        k.main().settingsPanel->SetActive(true);
    };
    auto won = [](LevelKeys& k) { k.main().ToNextLevel(true); };
    auto lost = [](LevelKeys& k) { k.main().ToGameOver("GameOverMoney", false); };
    // A speed-up advert closed early, with another one ready after it or not.
    auto skipped = [](bool another) {
        return [another](LevelKeys& k) {
            k.adverts.a->ready = true;
            k.adverts.a->readyAfterShow = another;
            k.adverts.a->results = {game::AdResult::Skipped, game::AdResult::Finished};
            k.main().PeriodicCheckAdvertisingAvailable();
            k.main().PeriodicCheckAdvertisingAvailable();
            game::GameMoney::GetInstance().countSpeedUp = 0;
            k.main().SetTextSpeedUp();
            k.app.Press("ButtonSpeedUp");
        };
    };
    constexpr KeyCode kReturn = KeyCode::Return;
    const Case cases[] = {
        {"Space pauses", {}, KeyCode::Space, "ButtonPause", "pause x0"},
        {"Space resumes", pause, KeyCode::Space, "ButtonResume", "x1"},
        {"Space under the settings screen", settings, KeyCode::Space, "", "pause settings x0"},
        {"1: the pause button", {}, Digit(1), "ButtonPause", "pause x0"},
        {"3: double speed", {}, Digit(3), "ButtonIncreaseSpeed", "x2"},
        {"3 with the pause menu over the strip", pause, Digit(3), "", "pause x0"},
        {"3 on a button that does not respond",
         [](LevelKeys& k) { k.Slot(LeftStripSlot::IncreaseSpeed)->interactable = false; }, Digit(3),
         "", "x1"},
        {"3 on a hidden button",
         [](LevelKeys& k) { k.Slot(LeftStripSlot::IncreaseSpeed)->gameObject()->SetActive(false); },
         Digit(3), "", "x1"},
        {"3 under the tutorial", open("TutorialPanel"), Digit(3), "", "x1"},
        {"Space under the tutorial", open("TutorialPanel"), KeyCode::Space, "", "x1"},
        {"3 under the level-complete panel", open("PanelNextLevel"), Digit(3), "", "won x1"},
        {"4: the speed-up mode", {}, Digit(4), "ButtonSpeedUp", "speed-up x1"},
        {"5: the repair row", {}, Digit(5), "ButtonRepair", "repair-row x1"},
        {"6: the removal tool",
         [](LevelKeys& k) { k.Slot(LeftStripSlot::DestroyRails)->gameObject()->SetActive(true); },
         Digit(6), "ButtonDestroyRails", "removal x1"},
        {"7: nothing bound", {}, Digit(7), "", "x1"},
        {"a letter: nothing bound", {}, KeyCode::A, "", "x1"},

        {"Return in play, no panel", {}, kReturn, "", "x1"},
        {"Return on the pause menu: resume", pause, kReturn, "ButtonResume", "x1"},
        {"Return on the settings over the pause menu: only they close", settings, kReturn,
         "ButtonCloseSettings", "pause x0"},
        {"Return on the restart confirmation: yes",
         [](LevelKeys& k) {
             k.main().ToSettings();
             k.app.Press("ButtonRestart");
         },
         kReturn, "ButtonRestartYes", "pause leaving x0"},
        {"Return on the level-complete panel: next level", won, kReturn, "ButtonNextLevel",
         "won leaving x0"},
        {"Return on the level-complete panel, already left: nothing more",
         [](LevelKeys& k) {
             k.main().ToNextLevel(true);
             k.app.Press("ButtonNextLevel");
         },
         kReturn, "", "won leaving x0"},
        {"Return on the game-over panel: restart", lost, kReturn, "ButtonRestartGameover",
         "lost leaving x0"},
        {"Return on the advert-skipped panel, another ready: watch again", skipped(true), kReturn,
         "ButtonWatchAgain", "x1"},
        {"Return on the advert-skipped panel, none ready: give up", skipped(false), kReturn,
         "ButtonSkipCancel", "x1"},
        {"Return on the rate prompt: rate now", [](LevelKeys& k) { k.main().ShowRatePanel(); },
         kReturn, "ButtonRateNow", "x1"},
        {"Return on the rate prompt over the level-complete panel: the prompt's, then on",
         [](LevelKeys& k) {
             k.main().ToNextLevel(true);
             k.main().ShowRatePanel();
         },
         kReturn, "ButtonRateNow", "won leaving x0"},
        {"Return on the pause menu while the screen fades to the hangar: covered",
         [](LevelKeys& k) {
             k.main().ToSettings();
             k.main().ToAngar();
             k.app.Frames(10);
         },
         kReturn, "", "pause leaving x0"},
        {"Return on the pause menu under the tutorial: no key at all",
         [](LevelKeys& k) {
             k.main().ToSettings();
             k.Panel("TutorialPanel")->SetActive(true);
         },
         kReturn, "", "pause x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelKeys k;
        if (c.before) c.before(k);
        k.app.Frames(1);
        const std::string before = State(k);
        EXPECT_EQ(KeyTaps(k, c.key), c.tapped) << "before: " << before;
        EXPECT_EQ(State(k), c.expected) << "before: " << before;
    }
}

// With the repair row open over the strip, a number key picks that colour's city, as a tap on
// its button does; a city the level does not have is not shown, and its key does nothing.
TEST(KeyShortcuts, NumberKeysPickTheRepairRowsCitiesWhileItIsOpen) {
    LevelKeys k;
    k.Key(Digit(5));
    ASSERT_TRUE(k.scene.repairAsker->BackgroundPanel->activeSelf());
    int shown = 0, hidden = 0;
    for (int c = 1; c <= 6; ++c) {
        auto* b = k.scene.repairCityButtons[static_cast<size_t>(c - 1)];
        (b->gameObject()->activeInHierarchy() ? shown : hidden) = c;
    }
    ASSERT_NE(shown, 0);
    ASSERT_NE(hidden, 0);
    // A hidden city's key: the row stays open, nothing called.
    k.Key(Digit(hidden));
    EXPECT_TRUE(k.scene.repairAsker->BackgroundPanel->activeSelf());
    // A city of the level: the same as tapping it, which closes the row.
    int calls = 0;
    k.scene.repairCityButtons[static_cast<size_t>(shown - 1)]
        ->GetComponent<engine::ui::Button>()
        ->onClick.AddListener([&calls] { ++calls; });
    k.Key(Digit(shown));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(k.scene.repairAsker->BackgroundPanel->activeSelf());
}

// Keys and taps together: a key while the finger holds a rail button is still the key's, and
// the finger's drag goes on.
TEST(KeyShortcuts, AKeyDuringATouchLeavesTheTouchAlone) {
    LevelKeys k;
    const engine::Vector2 at =
        k.scene.railButtons[0]->GetComponent<engine::ui::RectTransform>()->worldRect().center();
    k.app.backend->TouchDown(1, at);
    k.app.Frames(2);
    k.Key(KeyCode::Space);
    EXPECT_TRUE(k.main().pausePanel->activeSelf());
    ASSERT_EQ(engine::Input::touchCount(), 1);
    k.app.backend->TouchUp(1, at);
    k.app.Frames(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// The hangar's Space: the same pause button and resume button, and nothing while the medal book
// covers them.
TEST(KeyShortcuts, SpacePausesAndResumesTheHangar) {
    hangar_testing::HangarStatics statics;
    testing_support::TestApp app({}, 1280, 720);
    engine::ui::EventSystem::InstallInputHook();
    game::RegisterQuestScenePrefabs();
    game::QuestScene hangar;
    engine::SceneManager::Register(game::QuestManager::kHangarScene,
                                   [&](engine::Scene& s) { hangar = game::BuildQuestScene(s); });
    game::GameMoney::GetInstance().level = 8;
    game::QuestManager::s_bStartScreeenShown = true;
    engine::SceneManager::LoadScene(game::QuestManager::kHangarScene);
    app.Frames(80);
    auto space = [&] {
        app.backend->Key(KeyCode::Space);
        app.Frames(3);
    };
    space();
    EXPECT_TRUE(hangar.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    space();
    EXPECT_FALSE(hangar.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    hangar.book->ShowBook();
    app.Frames(2);
    space();
    EXPECT_FALSE(hangar.pausePanel->activeSelf());
}

}  // namespace
