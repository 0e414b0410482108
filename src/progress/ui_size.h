#pragma once
// The player's size of buttons and text (the settings screen's "Size of buttons and text"):
// small, normal or large, kept in the keyed preference "UiScale" (0, 1, 2) and applied to every
// canvas at once through engine::ui::CanvasScaler::userScale. Normal is the layout as built; a
// missing or damaged value reads as normal. A canvas whose layout cannot take the whole factor
// caps it (the level screen, by its screen shape: LevelUiSizeCap).

#include <cstdint>

namespace game {

enum class UiSize : int32_t { Small = 0, Normal = 1, Large = 2 };

inline constexpr const char* kUiScaleKey = "UiScale";

float UiSizeFactor(UiSize size);
UiSize StoredUiSize();
// Stores the choice and applies it.
void SetUiSize(UiSize size);
// Applies the stored choice (at start and on every scene load).
void ApplyStoredUiSize();

}  // namespace game
