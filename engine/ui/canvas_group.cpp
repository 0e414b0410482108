/*
 * Links a group to its object's RectTransform for the canvas walk, and unlinks it on destruction
 * unless another has replaced it.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void CanvasGroup::Awake() {
    RectTransform::Of(gameObject())->group_ = this;
}

void CanvasGroup::OnDestroy() {
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->group_ == this) rt->group_.Reset();
}

}  // namespace engine::ui
