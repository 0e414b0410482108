/*
 * Registers a mask as its RectTransform's clipper on Awake, and on destruction clears that link
 * only if it is still its own.
 */
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RectMask2D::Awake() {
    RectTransform::Of(gameObject())->clipper_ = this;
}

void RectMask2D::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->clipper_ == this) rt->clipper_.Reset();
}

}  // namespace engine::ui
