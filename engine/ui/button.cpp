/*
 * Raises the two UiEvents from pointer callbacks, provided the button is active, enabled and
 * interactable at that moment.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
