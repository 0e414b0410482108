/*
 * Multiplies the factor the screen gives by the player's capped size; constant pixel size bypasses
 * both.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScreenScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float rw = w / referenceResolution.x;
    const float rh = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 have logs 1 and -1, which at
    // match 0.5 average to 0, a factor of 1. The guard above keeps both ratios positive, as log2
    // needs.
    return std::exp2(LerpF(std::log2(rw), std::log2(rh), Clamp01(matchWidthOrHeight)));
}

float CanvasScaler::AppliedUserScale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return 1;
    const float user = std::isfinite(userScale) && userScale > 0 ? userScale : 1.0f;
    // The cap can't fall below 1, so a userScale of 3 with a maxUserScale of 0.5 gives 1.
    const float cap = std::isfinite(maxUserScale) ? std::max(1.0f, maxUserScale) : 1.0f;
    return std::min(user, cap);
}

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    return ScreenScaleFor(w, h) * AppliedUserScale();
}

}  // namespace engine::ui
