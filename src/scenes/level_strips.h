#pragma once
// The level screen's two side strips: full-height columns at the left ("PanelInterfaceLeft") and
// right ("PanelInterfaceRight") edges, which the level camera leaves over ground that no city or
// piece uses. Each holds a counters block at its top (left: "TextLevel" and "TextYear"; right:
// "TextMoney" and "TextTrains") and under it six square slots, top-down. The right strip's slots
// hold the six rail buttons; the left strip's are named by LeftStripSlot.
//
// Sizes are reference units of the 1280 x 720 canvas, chosen so that a strip fits the shortest
// canvas the level screen meets: 628 units high at 21:9, where the canvas matches width and height
// half and half. Buttons stay kStripButtonSize (at least the 64 units a finger needs) at every
// shape; taller screens leave room under the last slot.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Button;
class CanvasScaler;
class RectTransform;
}  // namespace engine::ui

namespace game {

struct LevelScene;

inline constexpr float kStripWidth = 120;
inline constexpr float kStripButtonSize = 80;
inline constexpr int kStripSlots = 6;

// The left strip's slots, top-down: pause, the three bonuses, repair, the removal tool.
enum class LeftStripSlot { Pause, CallTrain, IncreaseSpeed, SpeedUp, Repair, DestroyRails };

// Builds both strips and their counters into the canvas of out, and sets out's panelLeft,
// panelRight, level, year, money and trains.
void BuildLevelStrips(engine::Scene& s, LevelScene& out);

// Puts rt into slot `slot` (0 = top) of the strip it is a child of, as a square of
// kStripButtonSize.
void PlaceInStripSlot(engine::ui::RectTransform* rt, int slot);

// A square button named `name` in a slot of the left strip, in the strip buttons' look (a paper
// card that tints when pressed) and without a label: the caller adds its picture and binds its
// click. Needs BuildLevelStrips first. The slot's number key taps it (flow/key_shortcuts.h).
engine::ui::Button* AddLeftStripButton(engine::Scene& s, LevelScene& scene, LeftStripSlot slot,
                                       const char* name);

// Caps the player's size of buttons and text on the level's canvas (CanvasScaler::maxUserScale)
// where a larger size would put the strips or the goal box over the field's cells, as the level
// camera shows them on this screen, or make the strip too short for its six slots. Worked out
// again every frame from the camera and the screen's shape; never below normal, so normal and
// small are never touched.
class LevelUiSizeCap : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::ui::CanvasScaler> scaler;
    engine::Ref<engine::ui::RectTransform> goalBox;

    // The largest size the layout of this screen takes (1: only normal and smaller).
    float Cap() const;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
