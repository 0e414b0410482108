#pragma once
// Keeps an element at an aspect ratio (width / height), adjusting its size at each layout step.
//
//   WidthControlsHeight   height follows the current width;
//   HeightControlsWidth   width follows the current height;
//   FitInParent           as large as fits inside the parent, centred by the pivot;
//   EnvelopeParent        as small as covers the parent.
// The last two own the anchors (the parent's corners), sizeDelta and anchoredPosition.

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class RatioFitter : public Component {
  public:
    enum class AspectMode {
        None,
        WidthControlsHeight,
        HeightControlsWidth,
        FitInParent,
        EnvelopeParent
    };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;

    // Adjusts rt's fields for the parent's rectangle (null: no parent, the modes that need one
    // do nothing).
    void Fit(RectTransform& rt, const Rect* parent) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
