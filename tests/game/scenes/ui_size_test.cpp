// The size of buttons and text: the stored choice, the settings screen's three switches that
// apply it at once, and both scenes' buttons staying whole on screen at the small and the large
// size.

#include "progress/ui_size.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "flow/main_camera_script.h"
#include "hangar/pause_manager.h"
#include "hangar/quest_manager.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "scenes/quest_scene.h"
#include "support/hangar_fixture.h"
#include "support/level_fixture.h"

namespace {

using engine::PlayerPrefs;
using engine::ui::CanvasScaler;
using engine::ui::Rect;
using game::UiSize;

// Each row damages or sets the stored value its own way, then checks two things: which size is
// read back, and which factor reaches the canvas scaler.
TEST(UiSize, TheStoredChoiceIsReadBackAndDamagedValuesReadAsNormal) {
    testing_support::TestApp app;
    struct Case {
        const char* name;
        std::function<void()> store;
        UiSize expected;
    };
    // The stored number is the enum's own value, so 0 reads as Small and 2 as Large. 3 and -1 lie
    // just outside that range on either side, and the last row puts a string under the key where a
    // number belongs.
    const Case cases[] = {
        {"nothing stored", [] {}, UiSize::Normal},
        {"small", [] { PlayerPrefs::SetInt(game::kUiScaleKey, 0); }, UiSize::Small},
        {"large", [] { PlayerPrefs::SetInt(game::kUiScaleKey, 2); }, UiSize::Large},
        {"out of range", [] { PlayerPrefs::SetInt(game::kUiScaleKey, 3); }, UiSize::Normal},
        {"negative", [] { PlayerPrefs::SetInt(game::kUiScaleKey, -1); }, UiSize::Normal},
        {"text", [] { PlayerPrefs::SetString(game::kUiScaleKey, "large"); }, UiSize::Normal},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The stored values outlast a row, so each one starts from an empty store; otherwise
        // "nothing stored" could read what came before it.
        PlayerPrefs::DeleteAll();
        k.store();
        EXPECT_EQ(game::StoredUiSize(), k.expected);
        // Applying writes the static userScale that canvas scalers share. Both sides of the check
        // come from the same factor function, so exact equality holds without a tolerance.
        game::ApplyStoredUiSize();
        EXPECT_EQ(CanvasScaler::userScale, game::UiSizeFactor(k.expected));
    }
    EXPECT_LT(game::UiSizeFactor(UiSize::Small), 1);
    EXPECT_EQ(game::UiSizeFactor(UiSize::Normal), 1);
    EXPECT_GT(game::UiSizeFactor(UiSize::Large), 1);
}

// A level scene at a screen size, past its fade-in, with the event system hooked in.
struct Level {
    // The size and language are stored before BuildLevelScene runs, so the scene is built with the
    // choice already in place. The input hook goes in before the frames run, ready for the first
    // Tap.
    Level(int w, int h, UiSize size = UiSize::Normal)
        : app(
              [this, size](engine::Scene& s) {
                  PlayerPrefs::SetInt(game::kUiScaleKey, static_cast<int32_t>(size));
                  PlayerPrefs::SetString("Language", "English");
                  game::RegisterLevelScenePrefabs();
                  game::GameMoney::GetInstance().level = 6;
                  scene = game::BuildLevelScene(s, {.terrain = false});
              },
              w, h) {
        engine::ui::EventSystem::InstallInputHook();
        app.Frames(80);
    }
    // The path is relative to the canvas; a path that leads nowhere gives null.
    engine::GameObject* Find(const std::string& path) {
        engine::Transform* t = scene.canvas->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Aims at the middle of the object's current rectangle, so it still hits after a size change
    // has moved or resized the target. A failed assertion leaves only this helper, and the calling
    // test goes on. The frames afterwards let the input take effect.
    void Tap(const std::string& path) {
        engine::GameObject* g = Find(path);
        ASSERT_NE(g, nullptr) << path;
        app.backend->Tap(g->GetComponent<engine::ui::RectTransform>()->worldRect().center());
        app.Frames(4);
    }
    // The name must be one of the toggles under UiSizes.
    bool Chosen(const char* name) {
        return Find(std::string("PanelSettings/Box/UiSizes/") + name)
            ->GetComponent<engine::ui::Toggle>()
            ->isOn();
    }

    // Order matters: members are built top to bottom and destroyed bottom to top. The scene
    // therefore exists before the app's callback assigns it, and the app goes before the statics.
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

TEST(UiSize, TheSettingsSwitchesApplyTheSizeAtOnceAndKeepIt) {
    Level level(1280, 720);
    // Taken before any switch is touched; both later sizes are measured against it.
    const float normal = level.scene.canvas->scaleFactor();
    level.Tap("PanelInterfaceLeft/ButtonPause");
    level.Tap("PanelPause/Box/ButtonSettings");
    EXPECT_TRUE(level.Chosen("ToggleUiNormal"));
    EXPECT_FALSE(level.Chosen("ToggleUiLarge"));

    level.Tap("PanelSettings/Box/UiSizes/ToggleUiLarge");
    // The fallback -1 is no valid choice, so a missing key cannot pass for a stored one.
    EXPECT_EQ(PlayerPrefs::GetInt(game::kUiScaleKey, -1), 2);
    // The open screen refits its box to the larger size at once.
    const Rect box =
        level.Find("PanelSettings/Box")->GetComponent<engine::ui::RectTransform>()->worldRect();
    EXPECT_GE(box.xMin(), 0);
    EXPECT_LE(box.xMax(), 1280);
    EXPECT_GE(box.yMin(), 0);
    EXPECT_LE(box.yMax(), 720);
    EXPECT_TRUE(level.Chosen("ToggleUiLarge"));
    EXPECT_FALSE(level.Chosen("ToggleUiNormal"));
    // Larger on this screen, within what the level's strips leave of the field.
    const float large = level.scene.canvas->scaleFactor();
    // Large only has to beat normal by 2 percent, since the fit may hold it below its full factor:
    // with a normal scale of 1, anything above 1.02 and up to the factor passes.
    EXPECT_GT(large, normal * 1.02f);
    EXPECT_LE(large, normal * game::UiSizeFactor(UiSize::Large) + 1e-4f);

    level.Tap("PanelSettings/Box/UiSizes/ToggleUiSmall");
    EXPECT_EQ(PlayerPrefs::GetInt(game::kUiScaleKey, -1), 0);
    // Small is expected at its full factor, with a tolerance only for float rounding.
    EXPECT_NEAR(level.scene.canvas->scaleFactor(), normal * game::UiSizeFactor(UiSize::Small),
                1e-4f);
    // Closed and opened again, the screen shows the stored size.
    level.Tap("PanelSettings/Box/ButtonCloseSettings");
    level.Tap("PanelPause/Box/ButtonSettings");
    EXPECT_TRUE(level.Chosen("ToggleUiSmall"));
    EXPECT_TRUE(PlayerPrefs::Save());
}

// Every button shown, with each panel of the scene open in turn, lies whole on the screen.
void ExpectButtonsOnScreen(engine::Scene& scene, int w, int h, const std::string& what) {
    // Hidden buttons are skipped, so a panel has to be active when this runs. Half a pixel of
    // overhang is allowed: on a 1280 wide screen a right edge at 1280.5 passes and one at 1281
    // fails.
    for (engine::ui::Button* b : scene.FindObjectsOfType<engine::ui::Button>()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        const Rect r = b->GetComponent<engine::ui::RectTransform>()->worldRect();
        EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
                    r.yMax() <= h + 0.5f)
            << what << ": " << b->gameObject()->name << " at (" << r.x << ", " << r.y << ", "
            << r.width << " x " << r.height << ")";
    }
}

class UiSizeScreens : public ::testing::TestWithParam<std::tuple<int, int, UiSize>> {};

TEST_P(UiSizeScreens, EveryShownButtonOfTheLevelAndTheHangarStaysOnScreen) {
    const auto [w, h, size] = GetParam();
    {
        // The enclosing block ends the level's app and statics before the hangar's own are created
        // below.
        Level level(w, h, size);
        ExpectButtonsOnScreen(level.app.scene(), w, h, "level");
        for (const char* panel : {"PanelPause", "PanelSettings", "PanelNextLevel", "PanelGameOver",
                                  "PanelRestartLevel"}) {
            engine::GameObject* g = level.Find(panel);
            ASSERT_NE(g, nullptr) << panel;
            // Panels are opened one at a time and closed again, so a failure names the panel it
            // belongs to; the two frames let the layout settle before measuring.
            g->SetActive(true);
            level.app.Frames(2);
            ExpectButtonsOnScreen(level.app.scene(), w, h, panel);
            g->SetActive(false);
        }
    }
    hangar_testing::HangarStatics statics;
    testing_support::TestApp app({}, w, h);
    PlayerPrefs::SetInt(game::kUiScaleKey, static_cast<int32_t>(size));
    game::RegisterQuestScenePrefabs();
    game::QuestScene hangar;
    // Each load runs this again and overwrites hangar, so its pointers belong to the scene loaded
    // last.
    engine::SceneManager::Register(game::QuestManager::kHangarScene,
                                   [&](engine::Scene& s) { hangar = game::BuildQuestScene(s); });
    game::GameMoney::GetInstance().level = 8;
    engine::SceneManager::LoadScene(game::QuestManager::kHangarScene);
    app.Frames(80);
    ExpectButtonsOnScreen(app.scene(), w, h, "hangar title");
    // The flag is static and survives the load, so the second load comes up past the title screen
    // and shows the hangar's own buttons.
    game::QuestManager::s_bStartScreeenShown = true;
    engine::SceneManager::LoadScene(game::QuestManager::kHangarScene);
    app.Frames(80);
    ExpectButtonsOnScreen(app.scene(), w, h, "hangar");
    // Called directly instead of by tapping, pause first and then settings, the same order a
    // player goes through.
    hangar.pause->ButtonPause();
    app.Frames(2);
    ExpectButtonsOnScreen(app.scene(), w, h, "hangar pause");
    hangar.pause->ButtonSettings();
    app.Frames(2);
    ExpectButtonsOnScreen(app.scene(), w, h, "hangar settings");
}

// Combine pairs every width with every height. One value of each per suite gives just two cases,
// Small and Large, at 1280 x 720.
INSTANTIATE_TEST_SUITE_P(Sizes, UiSizeScreens,
                         ::testing::Combine(::testing::Values(1280), ::testing::Values(720),
                                            ::testing::Values(UiSize::Small, UiSize::Large)));
// A suite of its own, because merging the lists would also produce 1280 x 1080 and 2400 x 720.
// This screen is 20:9, against 16:9 above.
INSTANTIATE_TEST_SUITE_P(Wide, UiSizeScreens,
                         ::testing::Combine(::testing::Values(2400), ::testing::Values(1080),
                                            ::testing::Values(UiSize::Small, UiSize::Large)));

}  // namespace
