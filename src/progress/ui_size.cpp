/*
 * Turns the three-step size into a scale factor for all canvases, from a new choice or the stored
 * one.
 */
#include "progress/ui_size.h"

#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_scaler.h"

namespace game {

float UiSizeFactor(UiSize size) {
    switch (size) {
        case UiSize::Small:
            return 0.85f;
        case UiSize::Large:
            return 1.2f;
        case UiSize::Normal:
            break;
    }
    return 1.0f;
}

UiSize StoredUiSize() {
    const int32_t v = engine::PlayerPrefs::GetInt(kUiScaleKey, 1);
    // Checked before the cast, so UiSizeFactor gets a named value from here: a stored 7 becomes
    // Normal, factor 1.0.
    return v >= 0 && v <= 2 ? static_cast<UiSize>(v) : UiSize::Normal;
}

void SetUiSize(UiSize size) {
    engine::PlayerPrefs::SetInt(kUiScaleKey, static_cast<int32_t>(size));
    engine::ui::CanvasScaler::userScale = UiSizeFactor(size);
}

void ApplyStoredUiSize() {
    engine::ui::CanvasScaler::userScale = UiSizeFactor(StoredUiSize());
}

}  // namespace game
