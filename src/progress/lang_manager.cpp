#include "progress/lang_manager.h"

#include "engine/ui/toggle.h"
#include "platform/localization/localization.h"

namespace game {

void LangManager::Start() {
    SetEnabled(false);
    const bool russian = Localization::GetInstance().GetLanguage() == "Russian";
    // Only showing the current language: choosing it again would pin the system locale's choice
    // in the preferences.
    if (engine::ui::Toggle* t = (russian ? toggleRus : toggleUSA).get())
        t->SetIsOnWithoutNotify(true);
}

void LangManager::LangRussia(bool bChecked) {
    if (bChecked) Localization::GetInstance().SetLanguage("Russian");
}

void LangManager::LangUSA(bool bChecked) {
    if (bChecked) Localization::GetInstance().SetLanguage("English");
}

}  // namespace game
