#pragma once
// Clipping: the element's children are drawn and hit only inside its rectangle (the screen
// bounds of its corners, so a rotated mask clips to its axis-aligned bounds). Masks nest by
// intersection.
//
// RectMask2D clips without needing a graphic. Mask does the same (shapes other than the
// rectangle are not supported) and decides whether its own graphic is shown; a hidden mask
// graphic still takes taps.

#include "engine/core/component.h"

namespace engine::ui {

class RectMask2D : public Component {
  public:
    void Awake() override;
    void OnDestroy() override;
};

class Mask : public RectMask2D {
  public:
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
