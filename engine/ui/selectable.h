#pragma once
// The base of controls that respond to the pointer (Button, Toggle): interactable or not, and a
// colour transition on a target graphic for the states normal, highlighted (pointer over),
// pressed and disabled.
//
// A control that is not interactable (itself, or through a canvas group above it) shows the
// disabled colour and does not take presses: the event system lets them through to whatever is
// under it.

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the transition tints; the object's own graphic when left empty.
    Ref<Graphic> targetGraphic;

    // interactable, and allowed by the canvas groups above (as of the last layout walk).
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  protected:
    bool pointerDown_ = false;
    bool pointerInside_ = false;

  private:
    Color TargetTint() const;
    void ApplyTint(bool instant);
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeTime_ = 0;
};

}  // namespace engine::ui
