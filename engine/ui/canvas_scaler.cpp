#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float rw = w / referenceResolution.x;
    float rh = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float m = Clamp01(matchWidthOrHeight);
    return std::exp2(LerpF(std::log2(rw), std::log2(rh), m));
}

}  // namespace engine::ui
