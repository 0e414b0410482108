/*
 * Steps a displayed number towards the money or the train count in the shared GameMoney record.
 * Start takes the text widget and jumps straight to the real value; after that each Update moves
 * by one and the text is rewritten only on a change.
 */
#include "progress/game_money_view.h"

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "progress/game_money.h"

namespace game {

std::string GameMoneyView::FormatMoney(int32_t value) {
    // The "#,#" pattern: digit groups of three, a minus sign in front, and no digit at all for 0.
    std::string digits;
    if (value != 0) {
        // Widened first, because the absolute value of the lowest int32 does not fit in an int32.
        const std::string plain = std::to_string(std::llabs(static_cast<long long>(value)));
        // The leading group takes the odd digits: 1234567 has seven, so it starts with "1" and
        // then gains ",234" and ",567".
        const size_t first = plain.size() % 3 == 0 ? 3 : plain.size() % 3;
        digits = plain.substr(0, first);
        for (size_t i = first; i < plain.size(); i += 3)
            digits += "," + plain.substr(i, 3);
        if (value < 0) digits = "-" + digits;
    }
    return "$" + digits + ",000";
}

int32_t GameMoneyView::RealValue() const {
    const GameMoney& gm = GameMoney::GetInstance();
    return isMoney ? gm.money : gm.count;
}

void GameMoneyView::Start() {
    text = GetComponent<engine::ui::Text>();
    CurValue = RealValue();
    WriteText();
}

void GameMoneyView::Update() {
    const int32_t target = RealValue();
    if (CurValue < target) {
        CurValue += 1;
    } else if (CurValue > target) {
        CurValue -= 1;
    }
    // The text only changes when the shown value does.
    if (!hasWritten_ || written_ != CurValue) WriteText();
}

void GameMoneyView::UpdateTranslation(const std::optional<std::string>& /*translation*/) {
    // The money text holds no translated word, so only the train counter needs rewriting.
    if (!isMoney && text) WriteText();
}

void GameMoneyView::WriteText() {
    engine::ui::Text* t = text.get();
    if (!t) return;
    if (isMoney) {
        t->SetText(FormatMoney(CurValue));
    } else {
        t->SetText(Localization::GetInstance().Get("Trains") + std::to_string(CurValue));
    }
    written_ = CurValue;
    hasWritten_ = true;
}

}  // namespace game
