#pragma once
// A rail button of the right-hand panel (tag "RailButton"): pressing it starts a drag of its
// piece on its ghost, unless its allowance is used up. It shows the allowance left ("x3") and a
// cover when none is left.
//
// Two counts: virtualRestrictions, what the button shows (it drops when a project is dropped and
// comes back when one is cancelled), and the button's entry in GameMoney::rails_build_restrictions,
// which drops only when a piece is built. -1 means unlimited; an unlimited button never changes
// either count.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {
class Text;
}

namespace game {

class Drag2;

class ButtonScript : public engine::Component, public engine::ui::IPointerDownHandler {
  public:
    engine::Ref<Drag2> xxx;  // the ghost this button drives
    int32_t rotation = 45;   // degrees: 45, 135, 225, 315 (quarter) or 45, 315 (straight)
    bool isQuarter = true;
    engine::Ref<engine::ui::Text> textWithCount;
    engine::Ref<engine::GameObject> panelNotAvailable;
    int32_t virtualRestrictions = -1;

    // Shows the current counts. (The button has no per-frame work, but stays enabled: a disabled
    // component gets no presses.)
    void Start() override;
    // A press on the button: starts the drag.
    void OnPointerDown(engine::ui::PointerEventData& e) override;

    // This button's slot in GameMoney::rails_build_restrictions: quarter 225, 45, 135, 315 ->
    // 0..3, straight 315 -> 4, straight 45 -> 5.
    int32_t GetPosRestriction() const;
    // Takes the shown count from the progress record's allowance array, when there is one.
    void InitRestriction();
    void ShowVisualRestriction();
    void ChangeVisualRestriction(int32_t change);
    void ChangeRealRestriction(int32_t change);
};

}  // namespace game
