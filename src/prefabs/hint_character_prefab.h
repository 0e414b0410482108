#pragma once
// The hint character of the level-2 hints ("questImages/Henry"): a UI picture of Henry, the
// young engineer, as a template to place under an overlay panel.

namespace game {

inline constexpr const char* kHintCharacterPrefab = "questImages/Henry";

void RegisterHintCharacterPrefab();

}  // namespace game
