/*
 * Writes the localized word for the level and the current level number into this object's text
 * widget, at start and after each translation update.
 */
#include "progress/game_level_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "progress/game_money.h"

namespace game {

void GameLevelView::Start() {
    UpdateText();
}

void GameLevelView::UpdateTranslation(const std::optional<std::string>& /*translation*/) {
    UpdateText();
}

void GameLevelView::UpdateText() {
    auto* t = GetComponent<engine::ui::Text>();
    // Without a text widget nothing is written.
    if (!t) return;
    t->SetText(Localization::GetInstance().Get("Level") + " " +
               std::to_string(GameMoney::GetInstance().level));
}

}  // namespace game
