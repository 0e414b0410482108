// The level screen at every shape from 4:3 to 21:9: the field cells that cities and pieces can
// use lie clear of the HUD and the strips, and both strips hold their six buttons whole, each
// big enough for a finger.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/localization/localization.h"
#include "progress/game_goal_view.h"
#include "progress/game_money.h"
#include "progress/ui_size.h"
#include "scenes/level_scene.h"
#include "scenes/level_strips.h"
#include "support/level_fixture.h"
#include "support/rect_checks.h"
#include "track/drag2.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::Rect;
using engine::ui::RectTransform;
using testing_support::Inside;
using testing_support::Overlap;

struct Shape {
    const char* name;
    int width, height;
};

// The playtested shapes, the widest supported one and the tallest shape that still keeps the
// 16:9 camera (just under the 1.889 class boundary).
const Shape kShapes[] = {
    {"Tablet1024x768", 1024, 768},  {"HD1280x720", 1280, 720},     {"FullHD1920x1080", 1920, 1080},
    {"Phone2400x1080", 2400, 1080}, {"Wide2520x1080", 2520, 1080}, {"Edge2038x1080", 2038, 1080},
};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

Rect Of(engine::Component* c) {
    return c->GetComponent<RectTransform>()->worldRect();
}

// The level scene at a screen shape and a size of buttons and text (stored as the player's
// choice before the scene is built).
class LevelScreen {
  public:
    LevelScreen(Shape shape, game::UiSize size)
        : shape(shape),
          app(
              [this, size](engine::Scene& s) {
                  engine::PlayerPrefs::SetInt(game::kUiScaleKey, static_cast<int32_t>(size));
                  game::RegisterLevelScenePrefabs();
                  scene = game::BuildLevelScene(s, {.terrain = false, .runtime = false});
              },
              shape.width, shape.height) {
        app.Frames(2);
    }
    Rect Screen() const {
        return {0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    }
    void ExpectNoFieldCellUnderTheHudNorOffTheScreen();
    void ExpectSixWholeButtonsOnEachStrip();

    Shape shape;
    level_testing::LevelStatics statics;
    game::LevelScene scene;
    testing_support::TestApp app;
};

class LevelLayout : public ::testing::TestWithParam<Shape>, public LevelScreen {
  protected:
    LevelLayout() : LevelScreen(GetParam(), game::UiSize::Normal) {}
};

// Every grid point where a piece or a city's output piece can end (columns 1 to 12, rows 1 to
// 7), with the half cell around it, as the level camera shows it.
TEST_P(LevelLayout, NoFieldCellLiesUnderTheHudOrAStripNorOffTheScreen) {
    ExpectNoFieldCellUnderTheHudNorOffTheScreen();
}

// Both strips' six buttons, the left one filled the way the bonus, repair and removal buttons
// will fill it.
TEST_P(LevelLayout, BothStripsHoldSixWholeButtonsOfAtLeast64Units) {
    ExpectSixWholeButtonsOnEachStrip();
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelLayout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             return std::string(i.param.name);
                         });

// The small and large sizes of buttons and text keep the same rules at every shape (the level
// caps the size where the strips would reach over the field).
class LevelLayoutUiSize : public ::testing::TestWithParam<std::tuple<Shape, game::UiSize>>,
                          public LevelScreen {
  protected:
    LevelLayoutUiSize() : LevelScreen(std::get<0>(GetParam()), std::get<1>(GetParam())) {}
};

TEST_P(LevelLayoutUiSize, TheFieldAndTheStripsKeepTheirRules) {
    ExpectNoFieldCellUnderTheHudNorOffTheScreen();
    ExpectSixWholeButtonsOnEachStrip();
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelLayoutUiSize,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::Values(game::UiSize::Small,
                                                              game::UiSize::Large)),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, game::UiSize>>& i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) == game::UiSize::Small ? "Small"
                                                                                 : "Large");
                         });

void LevelScreen::ExpectNoFieldCellUnderTheHudNorOffTheScreen() {
    for (const char* language : {"English", "Russian"}) {
        game::Localization::GetInstance().SetLanguage(language);
        // The endless level's goal, whose text is among the longest and gets the long box.
        game::GameMoney& g = game::GameMoney::GetInstance();
        g.level = 31;
        g.SetGoal(-1, -1, 2020, 0, 2025);
        scene.goal->UpdateGoalText();
        app.Frames(1);
        const std::vector<std::pair<const char*, Rect>> hud = {
            {"goal box", scene.goal->parent->worldRect()},
            {"left strip", Of(scene.panelLeft)},
            {"right strip", Of(scene.panelRight)},
        };
        constexpr float kHalf = 14.14f / 2;
        for (int cx = 1; cx <= 12; ++cx) {
            for (int cz = 1; cz <= 7; ++cz) {
                const float x = game::Drag2::GetXFromCeilNum(cx);
                const float z = game::Drag2::GetZFromCeilNum(cz);
                Rect r;
                bool first = true;
                for (float dx : {-kHalf, kHalf}) {
                    for (float dz : {-kHalf, kHalf}) {
                        const Vector3 p =
                            scene.camera->WorldToScreenPoint(Vector3(x + dx, 0, z + dz));
                        if (first) r = {p.x, p.y, 0, 0};
                        const float x0 = std::min(r.xMin(), p.x), y0 = std::min(r.yMin(), p.y);
                        const float x1 = std::max(r.xMax(), p.x), y1 = std::max(r.yMax(), p.y);
                        r = {x0, y0, x1 - x0, y1 - y0};
                        first = false;
                    }
                }
                const std::string cell = std::string(language) + " cell (" + std::to_string(cx) +
                                         ", " + std::to_string(cz) + ") at " + Describe(r);
                EXPECT_TRUE(Inside(r, Screen())) << cell;
                for (const auto& [name, box] : hud)
                    EXPECT_FALSE(Overlap(r, box))
                        << cell << " under the " << name << " " << Describe(box);
            }
        }
    }
}

void LevelScreen::ExpectSixWholeButtonsOnEachStrip() {
    using game::LeftStripSlot;
    for (auto [slot, name] : {std::pair{LeftStripSlot::CallTrain, "ButtonCallTrain"},
                              {LeftStripSlot::IncreaseSpeed, "ButtonIncreaseSpeed"},
                              {LeftStripSlot::SpeedUp, "ButtonSpeedUp"},
                              {LeftStripSlot::Repair, "ButtonRepair"},
                              {LeftStripSlot::DestroyRails, "ButtonDestroyRails"}})
        game::AddLeftStripButton(app.scene(), scene, slot, name);
    app.Frames(1);

    const float units = scene.canvas->scaleFactor();
    struct StripCase {
        const char* name;
        RectTransform* strip;
        std::vector<Rect> buttons;
    };
    std::vector<StripCase> strips = {{"left", scene.panelLeft, {}},
                                     {"right", scene.panelRight, {}}};
    for (engine::ui::Button* b : app.scene().FindObjectsOfType<engine::ui::Button>()) {
        engine::Transform* parent = b->transform()->parent();
        for (StripCase& k : strips)
            if (parent == k.strip->transform()) k.buttons.push_back(Of(b));
    }

    for (const StripCase& k : strips) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(k.buttons.size(), 6u);
        const Rect strip = k.strip->worldRect();
        const Rect counters = k.strip->transform()
                                  ->GetChild(0)
                                  ->gameObject()
                                  ->GetComponent<RectTransform>()
                                  ->worldRect();
        for (size_t i = 0; i < k.buttons.size(); ++i) {
            const Rect& r = k.buttons[i];
            EXPECT_TRUE(Inside(r, Screen())) << i << " " << Describe(r);
            EXPECT_TRUE(Inside(r, strip)) << i << " " << Describe(r);
            EXPECT_GE(r.width / units, 64) << i;
            EXPECT_GE(r.height / units, 64) << i;
            EXPECT_FALSE(Overlap(r, counters)) << i;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(r, k.buttons[j])) << i << " and " << j;
        }
    }
}

}  // namespace
