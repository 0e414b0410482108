#pragma once
// The level scene's modal panels, built under "Canvas" and wired into the scene's
// MainCameraScript:
//   "PanelInterfaceLeft/ButtonPause"  opens the pause menu (ToSettings);
//   "PanelPause"         the pause menu: "ButtonResume", "ButtonRestart" (opens the restart
//                        confirmation), "ButtonToHangar" (hidden until the hangar scene exists),
//                        "ButtonExit", and the advert marks and note shown when an advert is ready;
//   "PanelRestartLevel"  "Restart the level?": "ButtonRestartYes", "ButtonRestartNo" and the
//                        stored-extension button (RestartLevelConfirmPanel);
//   "PanelNextLevel"     the level-complete message and "ButtonNextLevel";
//   "PanelGameOver"      the game-over message, "ButtonRestartGameover", the +7-years advert
//                        offer and the stored-extension button (GameOverPanel);
//   "FaderPanel"         the full-screen fader, the last child of "Canvas" so that it covers
//                        everything; it starts black.
// Every panel starts hidden. Each panel's root is a full-screen dimming layer that takes every tap
// (nothing behind a panel can be pressed), with a centred cream box on it. Sizes are reference
// units of the 1280 x 720 canvas; every box fits 720 units of height, so it also fits the taller
// canvas of 4:3 screens and the half-and-half match of very wide ones.
//
// The panel parts below are shared with the rate prompt's template (prefabs/rate_panel_prefab.h).

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/math/math.h"

namespace engine {
struct Sprite;
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

struct LevelScene;

// Builds the panels, the pause button and the fader, and sets the controller's panel fields,
// railDestroyer and startupComponent (when the scene has them); adds GamePause to "Main Camera".
// Call it last in the scene builder, so that the fader stays the canvas's last child.
void BuildLevelPanels(engine::Scene& s, LevelScene& out);

namespace panel_kit {

inline constexpr engine::Color kPaper = engine::Color::Hex(0xFFF8E6);
inline constexpr engine::Color kInk = engine::Color::Hex(0x3A2A1A);
inline constexpr engine::Color kPrimary = engine::Color::Hex(0x1B9E77);
inline constexpr engine::Color kSecondary = engine::Color::Hex(0xE9DAB8);
inline constexpr engine::Color kAdvert = engine::Color::Hex(0xF28C28);
inline constexpr engine::Color kDim = engine::Color(0.05f, 0.06f, 0.09f, 0.6f);

enum class ButtonStyle { Primary, Secondary };

// Pictures made in code once and shared (white, to be tinted, except the star): a rounded
// rectangle for nine-slicing (radius 16 units), the same with a darker lower lip for buttons, a
// disc, a play triangle pointing right, and a gold five-pointed star with a darker rim.
std::shared_ptr<engine::Sprite> RoundedSprite();
std::shared_ptr<engine::Sprite> ButtonSprite();
std::shared_ptr<engine::Sprite> DiscSprite();
std::shared_ptr<engine::Sprite> PlaySprite();
std::shared_ptr<engine::Sprite> StarSprite();

// A panel's root: a full-screen dimming layer under parent that takes every tap.
engine::ui::Image* Backdrop(engine::Scene& s, std::string name, engine::Transform* parent);
// A cream box with a soft shadow, centred in parent; its contents go under the returned rectangle
// (its children "Shadow" and "Paper" come first).
engine::ui::RectTransform* Box(engine::Scene& s, engine::Transform* parent, engine::Vector2 size);
// A text showing a phrase in the current language (LocalizedText), centred in its rectangle and
// wrapped; anchored at the top centre of parent, `top` units below its top edge.
engine::ui::Text* PhraseText(engine::Scene& s, std::string name, engine::Transform* parent,
                             const std::string& phrase, engine::Vector2 size, float top,
                             int fontSize, bool bold = false);
// A rounded button whose label "Text" (filling it) shows a phrase; primary buttons are green
// with white bold labels, secondary ones sand with dark labels.
engine::ui::Button* PhraseButton(engine::Scene& s, std::string name, engine::Transform* parent,
                                 const std::string& phrase, engine::Vector2 size,
                                 ButtonStyle style);
// An orange advert mark (a play triangle on a disc) of that diameter, taking no taps.
engine::ui::Image* AdvertMark(engine::Scene& s, std::string name, engine::Transform* parent,
                              float size);
// Places rt at a point of its parent (anchors and pivot both at `at`).
void Anchor(engine::ui::RectTransform* rt, engine::Vector2 at, engine::Vector2 pos,
            engine::Vector2 size);

}  // namespace panel_kit

}  // namespace game
