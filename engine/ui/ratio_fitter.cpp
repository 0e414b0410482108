/*
 * Derives one side of an element from the other, or both from the parent, so that width / height
 * matches a ratio. Awake registers the component with its object's RectTransform, whose Resolve
 * then calls Fit before it reads the rectangle, so the changed fields count in the same layout
 * step.
 */
#include "engine/ui/ratio_fitter.h"

#include "engine/core/game_object.h"

namespace engine::ui {

void RatioFitter::Awake() {
    RectTransform::Of(gameObject())->fitter_ = this;
}

void RatioFitter::OnDestroy() {
    // Another fitter may have taken the slot since, and its registration must survive.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->fitter_ == this) rt->fitter_.Reset();
}

void RatioFitter::Fit(RectTransform& rt, const Rect* parent) const {
    if (aspectRatio <= 0) return;
    Vector2 parentSize = parent ? parent->size() : Vector2(0);
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight: {
            float width = rt.RectIn(parent).width;
            // RectIn adds the anchors' share of the parent, so it comes off here: width 200, ratio
            // 2 and a stretched 300-high parent give 100 - 300 = -200.
            rt.sizeDelta.y = width / aspectRatio - parentSize.y * (rt.anchorMax.y - rt.anchorMin.y);
            return;
        }
        case AspectMode::HeightControlsWidth: {
            float height = rt.RectIn(parent).height;
            rt.sizeDelta.x =
                height * aspectRatio - parentSize.x * (rt.anchorMax.x - rt.anchorMin.x);
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (!parent) return;
            // A parent wider than the ratio limits a fit by its height and an envelope by its
            // width; a taller one the other way round.
            bool heightLimits = parentSize.y * aspectRatio <= parentSize.x;
            // Parent 400 x 100, ratio 2: 200 <= 400, so a fit is 200 x 100 and an envelope 400 x
            // 200.
            if (aspectMode == AspectMode::EnvelopeParent) heightLimits = !heightLimits;
            Vector2 size = heightLimits ? Vector2(parentSize.y * aspectRatio, parentSize.y)
                                        : Vector2(parentSize.x, parentSize.x / aspectRatio);
            rt.anchorMin = Vector2(0);
            rt.anchorMax = Vector2(1);
            rt.anchoredPosition = Vector2(0);
            rt.sizeDelta = size - parentSize;
            return;
        }
    }
}

}  // namespace engine::ui
