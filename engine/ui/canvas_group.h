#pragma once
// Settings for a whole subtree of UI: its opacity, whether its controls respond, and whether it
// takes taps at all. Groups nest: alphas multiply, and a "no" anywhere above wins unless a group
// ignores its parents.

#include "engine/core/component.h"

namespace engine::ui {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
