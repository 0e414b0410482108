#pragma once
// How a canvas maps reference units to screen pixels.
//
// ScaleWithScreenSize compares the screen with the reference resolution: with
// MatchWidthOrHeight the factor blends the width ratio and the height ratio logarithmically
// (match 0 follows the width, 1 the height, 0.5 sits halfway in log space, so doubling one side
// and halving the other keeps the factor at 1). Expand fits the whole reference area on screen;
// Shrink fills the screen with it. ConstantPixelSize uses scaleFactor as given.
//
// The player's UI size (userScale, shared by every canvas) multiplies the screen-size factor;
// a canvas whose layout only holds up to some size caps it with maxUserScale.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine::ui {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = width .. 1 = height
    float scaleFactor = 1;         // ConstantPixelSize only
    // At most this much of userScale applies to this canvas (never less than 1: a smaller
    // size always fits).
    float maxUserScale = 4;

    static inline float userScale = 1;

    // Pixels per reference unit on a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight) const;
    // The same without the player's size: the factor the screen alone gives.
    float ScreenScaleFor(float screenWidth, float screenHeight) const;
    // The player's size as this canvas applies it (userScale within maxUserScale).
    float AppliedUserScale() const;
};

}  // namespace engine::ui
