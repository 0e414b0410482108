/*
 * Hands each translation to the object's text widget, if it has one; SetPhrase stores the name
 * first because the refresh looks it up.
 */
#include "platform/localization/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

void LocalizedText::UpdateTranslation(const std::optional<std::string>& translation) {
    if (engine::ui::Text* text = GetComponent<engine::ui::Text>())
        text->SetText(translation ? *translation : phraseName);
}

void LocalizedText::SetPhrase(const std::string& name) {
    phraseName = name;
    RefreshTranslation();
}

}  // namespace game
