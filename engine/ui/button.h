#pragma once
// A push button: onClick runs when a press and its release both land on the button while it is
// interactable; onPointerDown runs at the press itself (for controls that act on touch-down).

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui
