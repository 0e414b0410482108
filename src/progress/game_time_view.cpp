/*
 * Shows the current year and advances it with a timer that re-arms itself at each step, starting
 * from Start.
 */
#include "progress/game_time_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "progress/game_money.h"

namespace game {

float GameTimeView::SecondsOfYear() {
    const GameMoney& gm = GameMoney::GetInstance();
    // Statuses 0 and 1 add nothing, giving 10 seconds; status 3 adds 2, giving 12.
    const int64_t extra = gm.levelRepeatStatus > 1 ? int64_t{gm.levelRepeatStatus} - 1 : 0;
    return static_cast<float>(GameMoney::seconds_by_year + extra);
}

void GameTimeView::Start() {
    text = GetComponent<engine::ui::Text>();
    SetActualYearView();
    Invoke(
        "ChangeYear", [this] { ChangeYear(); }, SecondsOfYear());
}

void GameTimeView::UpdateTranslation(const std::optional<std::string>& /*translation*/) {
    if (text) SetActualYearView();
}

void GameTimeView::SetActualYearView() {
    if (engine::ui::Text* t = text.get())
        t->SetText(Localization::GetInstance().Get("Year") + " " +
                   std::to_string(GameMoney::GetInstance().year));
}

void GameTimeView::ChangeYear() {
    // Scheduled before the year changes, so the next interval uses the repeat status as it stood
    // before the goal check.
    Invoke(
        "ChangeYear", [this] { ChangeYear(); }, SecondsOfYear());
    GameMoney::GetInstance().IncrementYear();
    SetActualYearView();
}

}  // namespace game
