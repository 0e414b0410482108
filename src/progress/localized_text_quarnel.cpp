#include "progress/localized_text_quarnel.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "progress/game_money.h"

namespace game {

namespace {

void ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

std::string LocalizedTextQuarnel::Fill(std::string text) {
    const GameMoney& gm = GameMoney::GetInstance();
    const std::string& language = Localization::GetInstance().GetLanguage();
    // Each figure fills its placeholder and the plural selectors that agree with it.
    auto put = [&](const char* name, const std::string& value) {
        if (text.find('|') != std::string::npos)
            text = Localization::ApplyPlural(std::move(text), name, std::stoll(value), language);
        ReplaceAll(text, "{" + std::string(name) + "}", value);
    };
    if (gm.HasGoalCount()) put("c", gm.GetGoalCountForGoalText());
    if (gm.HasGoalMoney()) put("m", gm.GetMoneyForGoalText());
    if (gm.GetGoalYear() >= 0) put("y", std::to_string(gm.GetGoalYear()));
    if (gm.HasGoalParam1()) put("p", gm.GetParam1ForGoalText());
    put("oy", gm.GetOverYear());
    return text;
}

void LocalizedTextQuarnel::TakeFallback() {
    if (fallbackTaken_) return;
    engine::ui::Text* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    if (FallbackText.empty()) FallbackText = text->text();
    fallbackTaken_ = true;
}

void LocalizedTextQuarnel::Start() {
    TakeFallback();
    // Someone set the widget's text after the first translation was shown (and it is not our
    // own writing): that is the fallback the phrase was meant to have.
    engine::ui::Text* text = GetComponent<engine::ui::Text>();
    if (FallbackText.empty() && text && text->text() != written_) {
        FallbackText = text->text();
        RefreshTranslation();
    }
}

void LocalizedTextQuarnel::UpdateTranslation(const std::optional<std::string>& translation) {
    // The first call comes as the component is enabled, before Start: the widget still holds
    // the text it was made with, which must become the fallback before anything overwrites it.
    TakeFallback();
    engine::ui::Text* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    written_ = Fill(translation ? *translation : FallbackText);
    text->SetText(written_);
}

void LocalizedTextQuarnel::SetPhrase(const std::string& name) {
    phraseName = name;
    RefreshTranslation();
}

}  // namespace game
