#pragma once
// The level number of the HUD: "Level" and the number, in the text widget of its own object.

#include <optional>
#include <string>

#include "platform/localization/localization.h"

namespace game {

class GameLevelView : public LocalizedBehaviour {
  public:
    // Writes the text. (No per-frame work; it stays enabled to hear language changes.)
    void Start() override;
    void UpdateTranslation(const std::optional<std::string>& translation) override;
    void UpdateText();
};

}  // namespace game
