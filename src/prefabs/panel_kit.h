#pragma once
// The look shared by the game's modal panels (the level scene's panels, the rate prompt): colours,
// pictures drawn in code, a dimming backdrop, a cream box, phrase texts and buttons. Sizes are
// reference units of the 1280 x 720 canvas.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"

namespace engine {
struct Sprite;
class Transform;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

namespace panel_kit {

inline constexpr engine::Color kPaper = engine::Color::Hex(0xFFF8E6);
inline constexpr engine::Color kInk = engine::Color::Hex(0x3A2A1A);
inline constexpr engine::Color kPrimary = engine::Color::Hex(0x1B9E77);
inline constexpr engine::Color kSecondary = engine::Color::Hex(0xE9DAB8);
inline constexpr engine::Color kAdvert = engine::Color::Hex(0xF28C28);
inline constexpr engine::Color kDim = engine::Color(0.05f, 0.06f, 0.09f, 0.6f);
// The corners of the rounded rectangle below, in reference units.
inline constexpr float kCornerRadius = 16;

enum class ButtonStyle { Primary, Secondary };

// Pictures made in code once and shared (white, to be tinted, except the star): a rounded
// rectangle for nine-slicing (corners of kCornerRadius), the same with a darker lower lip for
// buttons, a disc, a play triangle pointing right, and a gold five-pointed star with a darker rim.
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
// A picture painted in code, smoothed at its edges: shade(x, y) gives the colour at a point
// (pixels, origin at the bottom left; alpha 0 outside the shape).
std::shared_ptr<engine::Sprite> PaintedSprite(
    int w, int h, const std::function<engine::Color(float, float)>& shade);

// Runs target's operation on a click of b; nothing once the target is gone.
template <class T>
void Bind(engine::ui::Button* b, T* target, void (T::*op)()) {
    b->onClick.AddListener([t = engine::Ref<T>(target), op] {
        if (T* p = t.get()) (p->*op)();
    });
}

// Places rt at a point of its parent (anchors and pivot both at `at`).
void Anchor(engine::ui::RectTransform* rt, engine::Vector2 at, engine::Vector2 pos,
            engine::Vector2 size);

}  // namespace panel_kit

}  // namespace game
