/*
 * Passes a tap on an arrow to the parent piece, choosing the beg or end junction by isBeg_, and
 * reports whether the arrow shows. Piece and renderer are looked up on first use and then kept.
 */
#include "track/switch_arrow.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "track/rail.h"

namespace game {

Rail* SwitchArrow::GetRail() {
    if (!xxx)
        if (engine::Transform* p = transform()->parent())
            xxx = p->gameObject()->GetComponent<Rail>();
    return xxx.get();
}

void SwitchArrow::ClickSwitch() {
    Rail* r = GetRail();
    if (!r) return;
    if (isBeg_)
        r->ClickSwitchBeg();
    else
        r->ClickSwitchEnd();
}

// Returns 0 for a hidden or missing arrow, otherwise 1 for the beg side and 2 for the end side.
int32_t SwitchArrow::isSwitched() {
    if (!arrow_) arrow_ = GetComponent<engine::MeshRenderer>();
    if (!arrow_ || !arrow_->enabled()) return 0;
    return isBeg_ ? 1 : 2;
}

}  // namespace game
