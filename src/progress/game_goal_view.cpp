#include "progress/game_goal_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progress/game_money.h"
#include "progress/localized_text_quarnel.h"

namespace game {

namespace {

constexpr float kCharWidth = 20;
constexpr float kMaxWidth = 720;
// A long goal keeps one line (its text shrinks to fit): the band at the top of the screen that
// no field cell reaches is only about 48 reference units high on the widest screens.
constexpr float kBoxHeight = 40;
constexpr float kLongWidth = 700;

}  // namespace

int32_t GameGoalView::Utf16Length(const std::string& utf8) {
    int32_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            i += 1;
            n += 1;
        } else if ((c >> 5) == 0x6) {
            i += 2;
            n += 1;
        } else if ((c >> 4) == 0xE) {
            i += 3;
            n += 1;
        } else {
            // Four-byte sequences lie outside the basic plane: a surrogate pair.
            i += 4;
            n += 2;
        }
    }
    return n;
}

std::string GameGoalView::BuildGoalText(int32_t goalNum) {
    const GameMoney& gm = GameMoney::GetInstance();
    const Localization& loc = Localization::GetInstance();
    std::string phrase = "Goal" + std::to_string(gm.level);
    if (goalNum != 0) phrase += "." + std::to_string(goalNum);
    if (!loc.Has(phrase)) phrase = "GoalDefault";
    return LocalizedTextQuarnel::Fill(loc.Get("GoalLevel") + loc.Get(phrase));
}

void GameGoalView::Start() {
    InvokeRepeating(
        "UpdateGoalText", [this] { UpdateGoalText(); }, 2, 2);
}

void GameGoalView::UpdateTranslation(const std::optional<std::string>& /*translation*/) {
    if (bFirst) {
        bFirst = false;
        return;
    }
    // Every change, not only with a second copy to keep up: the goal box would otherwise stay in
    // the old language, while the game is paused behind the settings, until the next refresh.
    UpdateGoalText();
}

void GameGoalView::UpdateGoalText() {
    const std::string text = BuildGoalText(goalNum);
    if (engine::ui::Text* t = thisText.get()) t->SetText(text);
    if (engine::ui::Text* t = additionalGoal.get()) t->SetText(text);
    const int32_t len = Utf16Length(text);
    if (engine::ui::RectTransform* box = parent.get()) {
        const float w = kCharWidth * static_cast<float>(len);
        if (w > kMaxWidth) {
            box->sizeDelta = engine::Vector2(kLongWidth, kBoxHeight);
            box->anchoredPosition = engine::Vector2(0, -1);
        } else {
            const bool russianShort =
                Localization::GetInstance().GetLanguage() == "Russian" && len < 36;
            box->sizeDelta = engine::Vector2(w + (russianShort ? 20.0f : 0.0f), kBoxHeight);
        }
    }
    if (engine::ui::Text* t = thisText.get()) {
        t->fontSize = len > 50 ? 26 : 30;
        t->resizeTextMaxSize = t->fontSize;
    }
}

}  // namespace game
