#pragma once
// The autoplay player's way through a tutorial overlay: what the overlay shows (whether it is
// up, the centres of its holes in screen pixels, the holes' diameter) comes from a source that
// can be swapped, and the answer is the gesture a player makes: a tap on a hole, or, when a hole
// lies over one of the rail buttons, a drag from that hole to another one.
//
// The default source is TutorialOverlayView: the tutorials' overlay on the level's shared panel
// "Canvas/TutorialPanel" with its holes, or, where the panel shows without holes (the
// level-begin dialogs, level 2's hints, a step that only talks), one hole at the panel's middle,
// where any tap reads on.

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Scene;
}

namespace game {

struct OverlayView {
    bool shown = false;
    std::vector<engine::Vector2> holes;  // screen pixels, origin at the bottom left
    float diameter = 0;                  // screen pixels
};
using OverlaySource = std::function<OverlayView(engine::Scene&)>;

// What "Canvas/TutorialPanel" shows: up while the panel is active, one hole at its middle.
OverlayView SharedPanelOverlay(engine::Scene& s);
// The shown tutorial overlay's holes (TutorialOverlay::ShownOverlay), else SharedPanelOverlay.
OverlayView TutorialOverlayView(engine::Scene& s);

struct Gesture {
    enum class Kind { Tap, Drag } kind = Kind::Tap;
    engine::Vector2 from{0}, to{0};
};

// The gesture for an overlay that is shown. `railButtons` are the screen rectangles of the
// rail buttons; `turn` counts the answers given so far, so that successive answers go round
// the holes. Nullopt when the overlay shows no hole.
std::optional<Gesture> AnswerOverlay(const OverlayView& view,
                                     const std::vector<engine::ui::Rect>& railButtons,
                                     unsigned turn);

}  // namespace game
