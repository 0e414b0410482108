// The settings screen in the level scene as the player reaches it: from the pause menu, over it
// and under the fader, closed by Escape before the menu; its switches show the stored sound
// state; choosing Russian turns every text on screen Russian at once, and the choice outlives
// the application.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "flow/main_camera_script.h"
#include "platform/localization/localization.h"
#include "progress/game_money.h"
#include "progress/sound_manager.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::ui::Text;
using game::Localization;

// The level scene in English (whatever the machine's locale), with the given preferences.
class SettingsScreen : public ::testing::Test {
  protected:
    // The preferences are stored inside the callback, before the scene is built, so that the scene
    // starts from them. A derived fixture passes its own, and plain tests get none beyond the
    // language.
    explicit SettingsScreen(std::map<std::string, int> prefs = {})
        : app(
              [this, prefs](engine::Scene& s) {
                  for (const auto& [key, value] : prefs)
                      PlayerPrefs::SetInt(key, value);
                  PlayerPrefs::SetString("Language", "English");
                  // Drops the current instance, so that the next GetInstance takes up the language
                  // just stored.
                  Localization::Clear();
                  game::RegisterLevelScenePrefabs();
                  game::GameMoney::GetInstance().level = 3;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              1280, 720) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(80);  // past the fade-in from black, which takes taps
    }

    GameObject* Find(const char* path) {
        engine::Transform* t = scene.canvas->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    void Click(const char* path) {
        GameObject* g = Find(path);
        ASSERT_NE(g, nullptr) << path;
        app.backend->Tap(g->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        app.Frames(4);
    }
    // Takes the player's way through the pause menu, so that menu must be closed and the fader
    // gone when this is called. Afterwards both panels are open and the game is paused.
    void OpenSettings() {
        Click("PanelInterfaceLeft/ButtonPause");
        Click("PanelPause/Box/ButtonSettings");
    }
    void Escape() {
        app.backend->Key(engine::KeyCode::Escape);
        app.Frames(2);
    }
    // The name is a path below the settings box: "Languages/ToggleRussian" finds
    // "PanelSettings/Box/Languages/ToggleRussian". It must exist, as the result is used unchecked.
    engine::ui::Toggle* Switch(const char* name) {
        return Find((std::string("PanelSettings/Box/") + name).c_str())
            ->GetComponent<engine::ui::Toggle>();
    }
    // Reads the string held by the text component, so it also works for texts covered by another
    // panel. The path must lead to an object with a Text.
    std::string TextOf(const char* path) { return Find(path)->GetComponent<Text>()->text(); }
    game::MainCameraScript& main() { return *scene.controller; }

    // As the callback assigns to scene, scene has to be declared before app.
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

TEST_F(SettingsScreen, OpensOverThePauseMenuUnderTheFaderAndEscapeClosesItFirst) {
    GameObject* panel = Find("PanelSettings");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(main().settingsPanel.get(), panel);
    EXPECT_FALSE(panel->activeSelf());
    const auto& layers = scene.canvas->transform()->children();
    EXPECT_EQ(layers.back()->gameObject()->name, "FaderPanel");
    // A higher sibling index lies further up, so the settings cover the pause menu they are opened
    // from.
    EXPECT_GT(panel->transform()->GetSiblingIndex(),
              main().pausePanel->transform()->GetSiblingIndex());

    OpenSettings();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(main().pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0);

    // One key press closes one layer: the first leaves the menu open and the game paused, and only
    // the second lets time run again.
    Escape();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(main().pausePanel->activeSelf());
    Escape();
    EXPECT_FALSE(main().pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);

    // The close button does what Escape does.
    OpenSettings();
    Click("PanelSettings/Box/ButtonCloseSettings");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(main().pausePanel->activeSelf());
}

TEST_F(SettingsScreen, TheSwitchesTurnMusicAndEffectsOffAndOn) {
    engine::AudioSource* music = scene.sound->audSourceMusic.get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    OpenSettings();
    // The switches work the other way round from what their names suggest: on means silenced. The
    // music is playing here and its switch is off.
    EXPECT_FALSE(Switch("ToggleMusic")->isOn());
    EXPECT_FALSE(Switch("ToggleSound")->isOn());

    Click("PanelSettings/Box/ToggleMusic");
    Click("PanelSettings/Box/ToggleSound");
    EXPECT_TRUE(Switch("ToggleMusic")->isOn());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(game::SoundManager::s_bSound);
    // Reads the preferences afresh, so the values below are the stored ones. The default of -1
    // tells a missing key from a stored 0.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);

    // The same tap in the other direction has to start the music again on the same source, not
    // only set the flag.
    Click("PanelSettings/Box/ToggleMusic");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(game::SoundManager::s_bMusic);
}

class SettingsWithMusicOff : public SettingsScreen {
  protected:
    // 0 is what the music switch stores when it silences the music, so this starts the level as if
    // the player had done that earlier.
    SettingsWithMusicOff() : SettingsScreen({{"Music", 0}}) {}
};

TEST_F(SettingsWithMusicOff, TheLevelStartsSilentAndTheSwitchShowsIt) {
    EXPECT_FALSE(scene.sound->audSourceMusic->isPlaying());
    EXPECT_EQ(scene.sound->iPrevClip, 0);  // no track was ever drawn
    OpenSettings();
    EXPECT_TRUE(Switch("ToggleMusic")->isOn());
    EXPECT_FALSE(Switch("ToggleSound")->isOn());
    // Opening the panel sets the switch to the stored state; that must not count as a tap and
    // start the music.
    EXPECT_FALSE(scene.sound->audSourceMusic->isPlaying());
}

TEST_F(SettingsScreen, RussianTurnsEveryTextOnScreenRussianAtOnceAndIsRemembered) {
    OpenSettings();
    EXPECT_TRUE(Switch("Languages/ToggleEnglish")->isOn());
    EXPECT_FALSE(Switch("Languages/ToggleRussian")->isOn());
    // The English text is checked first, so the Russian one below is known to come from the
    // switch. The 3 is the level set by the fixture.
    EXPECT_EQ(TextOf("PanelInterfaceLeft/CountersLeft/TextLevel"), "Level 3");

    Click("PanelSettings/Box/Languages/ToggleRussian");
    EXPECT_EQ(Localization::GetInstance().GetLanguage(), "Russian");
    EXPECT_TRUE(Switch("Languages/ToggleRussian")->isOn());
    EXPECT_FALSE(Switch("Languages/ToggleEnglish")->isOn());
    // With the game paused, nothing waits for a refresh.
    EXPECT_EQ(TextOf("PanelInterfaceLeft/CountersLeft/TextLevel"), "Уровень 3");
    // A search from position 0 backwards can match only at the very start, so a result of 0 means
    // the text begins with this word. What follows it is left open.
    EXPECT_EQ(TextOf("PanelInterfaceLeft/CountersLeft/TextYear").rfind("Год ", 0), 0u);
    EXPECT_EQ(TextOf("GoalBox/TextGoal").rfind("Цель: ", 0), 0u) << TextOf("GoalBox/TextGoal");
    // The pause menu lies under the settings at this moment, and its texts have to change as well.
    EXPECT_EQ(TextOf("PanelPause/Box/TextTitle"), "Пауза");
    EXPECT_EQ(TextOf("PanelPause/Box/ButtonResume/Text"), "Продолжить");
    EXPECT_EQ(TextOf("PanelPause/Box/ButtonSettings/Text"), "Настройки");
    EXPECT_EQ(TextOf("PanelSettings/Box/TextTitle"), "Настройки");
    EXPECT_EQ(TextOf("PanelSettings/Box/ButtonCloseSettings/Text"), "Назад");

    // And back: the group keeps exactly one language set.
    Click("PanelSettings/Box/Languages/ToggleEnglish");
    EXPECT_EQ(Localization::GetInstance().GetLanguage(), "English");
    EXPECT_EQ(TextOf("PanelPause/Box/TextTitle"), "Pause");
    // A tap on the language already set must not switch it off, or the group would be left with
    // none.
    Click("PanelSettings/Box/Languages/ToggleEnglish");
    EXPECT_TRUE(Switch("Languages/ToggleEnglish")->isOn());
    EXPECT_EQ(Localization::GetInstance().GetLanguage(), "English");

    // A fresh start of the application finds the language chosen last.
    Click("PanelSettings/Box/Languages/ToggleRussian");
    // Stands in for a restart: the instance is dropped and the preferences are read again, so
    // Russian can only come from what was stored.
    Localization::Clear();
    PlayerPrefs::Reload();
    EXPECT_EQ(Localization::GetInstance().GetLanguage(), "Russian");
    // Puts English back, so that the Russian choice is not left behind.
    Localization::GetInstance().SetLanguage("English");
}

}  // namespace

// The box is taller than the canvas of 21:9 screens: there it shrinks to stay on screen, and its
// buttons still take taps where they are drawn; on 16:9 it keeps its size.
TEST(SettingsScreenFit, TheBoxStaysOnScreenAtEveryShapeAndItsBackButtonWorks) {
    struct Case {
        int width, height;
        bool shrinks;
    };
    // 16:9 has room for the full box; 20:9 and 21:9 do not.
    for (const Case k : {Case{1280, 720, false}, Case{2400, 1080, true}, Case{2520, 1080, true}}) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        level_testing::LevelStatics statics;
        game::LevelScene scene;
        testing_support::TestApp app(
            [&](engine::Scene& s) {
                game::RegisterLevelScenePrefabs();
                game::GameMoney::GetInstance().level = 6;
                scene = game::BuildLevelScene(s, {.terrain = false});
            },
            k.width, k.height);
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(80);
        // Opens the pause menu, which has to be there underneath when the settings close at the
        // end. The settings panel is then switched on directly.
        scene.controller->ToSettings();
        GameObject* settings = scene.controller->settingsPanel.get();
        settings->SetActive(true);
        app.Frames(1);
        auto* cover = settings->GetComponent<engine::ui::RectTransform>();
        // Pixels per canvas unit, taken from the panel's backdrop, to compare the box in pixels
        // with its full height of 700 units.
        const float scale = cover->worldRect().height / cover->rect().height;
        const engine::ui::Rect box = settings->transform()
                                         ->Find("Box")
                                         ->gameObject()
                                         ->GetComponent<engine::ui::RectTransform>()
                                         ->worldRect();
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.height, static_cast<float>(k.height));
        // The full height is 700 units. The wide shapes must come out below it, while 16:9 must
        // match it to half a pixel, so shrinking where it is not needed fails too.
        if (k.shrinks)
            EXPECT_LT(box.height, 700 * scale);
        else
            EXPECT_NEAR(box.height, 700 * scale, 0.5f);
        engine::Transform* back = settings->transform()->Find("Box/ButtonCloseSettings");
        ASSERT_NE(back, nullptr);
        const engine::ui::Rect b =
            back->gameObject()->GetComponent<engine::ui::RectTransform>()->worldRect();
        EXPECT_GE(b.y, box.y);
        // The tap goes where the button is drawn after shrinking. If hit testing used the unshrunk
        // box, the panel could stay open.
        app.backend->Tap(b.center());
        app.Frames(4);
        EXPECT_FALSE(settings->activeSelf());
        EXPECT_TRUE(scene.controller->pausePanel->activeSelf());
    }
}
