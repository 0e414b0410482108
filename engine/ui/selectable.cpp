/*
 * Turns pointer events and interactability into a tint on the target graphic. The handlers only
 * record two flags; the selection state is worked out from them afresh whenever it is asked for,
 * so it cannot go stale. Update eases the tint towards the current state's colour, while OnEnable
 * jumps straight to it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/time.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    auto* rt = GetComponent<RectTransform>();
    return !rt || rt->groupsInteractable_;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A held press shows only while the pointer is inside: dragging off gives Normal, and coming
    // back gives Pressed again.
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Only the press is gated. A release clears the flag regardless, so a control disabled while
    // held does not stay pressed.
    if (IsInteractable()) pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->SetTint(Color::White());
}

Color Selectable::TargetTint() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color want = TargetTint();
    // A zero duration must leave here, as the fade below divides by it.
    if (instant || colors.fadeDuration <= 0) {
        fadeFrom_ = fadeTo_ = want;
        fadeTime_ = colors.fadeDuration;
        g->SetTint(want);
        return;
    }
    if (!(want == fadeTo_)) {
        // A new target fades from the tint on show, so an interrupted fade does not jump.
        fadeFrom_ = g->tint();
        fadeTo_ = want;
        fadeTime_ = 0;
    }
    fadeTime_ += Time::unscaledDeltaTime;
    g->SetTint(Lerp(fadeFrom_, fadeTo_, Clamp01(fadeTime_ / colors.fadeDuration)));
}

void Selectable::Update() {
    ApplyTint(false);
}

}  // namespace engine::ui
