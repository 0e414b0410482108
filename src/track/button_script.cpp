/*
 * Turns a press on a rail button into a drag of its ghost and keeps the remaining allowance on
 * display. The shown count is loaded from the progress record and changed separately from the
 * record's own entry, which is found by the piece's shape and rotation. Changes to the shown count
 * redraw the label and cover; changes to the record do not.
 */
#include "track/button_script.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/saturating.h"
#include "engine/ui/text.h"
#include "progress/game_money.h"
#include "track/drag2.h"

namespace game {

void ButtonScript::Start() {
    ShowVisualRestriction();
}

void ButtonScript::OnPointerDown(engine::ui::PointerEventData& /*e*/) {
    // Only zero blocks the press; -1, unlimited, goes on to the drag.
    if (virtualRestrictions == 0) return;
    Drag2* ghost = xxx.get();
    if (!ghost) return;
    // Set before the drag starts, so the ghost already knows its button.
    ghost->parentButton = this;
    ghost->StartDrag(rotation);
}

int32_t ButtonScript::GetPosRestriction() const {
    if (isQuarter) {
        switch (rotation) {
            case 225:
                return 0;
            case 45:
                return 1;
            case 135:
                return 2;
            default:
                return 3;
        }
    }
    return rotation == 315 ? 4 : 5;
}

void ButtonScript::InitRestriction() {
    const auto& slots = GameMoney::GetInstance().rails_build_restrictions;
    const auto pos = static_cast<size_t>(GetPosRestriction());
    // Without an array, or with one too short for this slot, the previous count stays.
    if (slots && pos < slots->size()) virtualRestrictions = (*slots)[pos];
    ShowVisualRestriction();
}

void ButtonScript::ShowVisualRestriction() {
    if (engine::GameObject* cover = panelNotAvailable.get())
        cover->SetActive(virtualRestrictions == 0);
    engine::ui::Text* t = textWithCount.get();
    if (!t) return;
    // Unlimited (-1) hides the label but shows no cover, zero hides the label and shows the cover,
    // and 3 shows "x3".
    if (virtualRestrictions <= 0) {
        t->gameObject()->SetActive(false);
    } else {
        t->gameObject()->SetActive(true);
        t->SetText("x" + std::to_string(virtualRestrictions));
    }
}

void ButtonScript::ChangeVisualRestriction(int32_t change) {
    if (virtualRestrictions < 0) return;
    virtualRestrictions = engine::SatAdd(virtualRestrictions, change);
    ShowVisualRestriction();
}

void ButtonScript::ChangeRealRestriction(int32_t change) {
    // The shown count, not the stored entry, decides whether the button is unlimited.
    if (virtualRestrictions < 0) return;
    auto& slots = GameMoney::GetInstance().rails_build_restrictions;
    const auto pos = static_cast<size_t>(GetPosRestriction());
    if (slots && pos < slots->size()) (*slots)[pos] = engine::SatAdd((*slots)[pos], change);
}

}  // namespace game
