/*
 * Turns what a tutorial shows on screen into the gesture a player would answer it with.
 * TutorialOverlayView starts from the shared panel's middle as the single hole and swaps in the
 * overlay's own holes when it has some; AnswerOverlay then picks a tap or a drag from that view.
 * Nothing is remembered between calls, so the caller counts the answers and passes the count as
 * turn.
 */
#include "autoplay/tutorial_tapper.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "tutorials/tutorial_overlay.h"

namespace game {

OverlayView SharedPanelOverlay(engine::Scene& s) {
    OverlayView v;
    engine::GameObject* canvas = s.Find("Canvas");
    engine::Transform* panel = canvas ? canvas->transform()->Find("TutorialPanel") : nullptr;
    if (!panel || !panel->gameObject()->activeInHierarchy()) return v;
    auto* rt = panel->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rt) return v;
    const engine::ui::Rect r = rt->worldRect();
    v.shown = true;
    v.holes.push_back(r.center());
    v.diameter = std::min(r.width, r.height);
    return v;
}

OverlayView TutorialOverlayView(engine::Scene& s) {
    OverlayView v = SharedPanelOverlay(s);
    const TutorialOverlay* o = TutorialOverlay::ShownOverlay();
    if (!o || !v.shown) return v;
    // A step without a hole reads on with a tap anywhere on the panel.
    if (std::vector<engine::Vector2> holes = o->HoleCentres(); !holes.empty()) {
        v.holes = std::move(holes);
        v.diameter = static_cast<float>(o->diameter);
    }
    return v;
}

std::optional<Gesture> AnswerOverlay(const OverlayView& view,
                                     const std::vector<engine::ui::Rect>& railButtons,
                                     unsigned turn) {
    if (!view.shown || view.holes.empty()) return std::nullopt;
    const size_t n = view.holes.size();
    // A hole over a rail button asks for a piece to be dragged from it to another hole.
    for (size_t i = 0; i < n && n > 1; ++i) {
        for (const engine::ui::Rect& b : railButtons) {
            if (!b.Contains(view.holes[i])) continue;
            // The step 1 + turn % (n - 1) runs from 1 to n - 1, so the target is never hole i
            // itself: with n = 3 and i = 1, turn 0 gives hole 2 and turn 1 gives hole 0. The
            // loop's n > 1 keeps the divisor from being zero.
            const size_t other = (i + 1 + turn % (n - 1)) % n;
            return Gesture{Gesture::Kind::Drag, view.holes[i], view.holes[other]};
        }
    }
    const engine::Vector2 p = view.holes[turn % n];
    return Gesture{Gesture::Kind::Tap, p, p};
}

}  // namespace game
