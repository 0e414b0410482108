#pragma once
// The year of the HUD ("Year" and the number, scene object "TextYear"), and the timer that
// advances the in-game year: every D seconds of game time, D = GameMoney::seconds_by_year (10)
// plus (levelRepeatStatus - 1) once the level has been repeated more than once. The timer runs on
// the game clock, so it stops while the game is paused and runs twice as fast at double speed.

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "platform/localization/localization.h"

namespace engine::ui {
class Text;
}

namespace game {

class GameTimeView : public LocalizedBehaviour {
  public:
    engine::Ref<engine::ui::Text> text;  // the widget of its own object, taken at start

    // Writes the year and starts the timer. (No per-frame work; it stays enabled to hear
    // language changes.)
    void Start() override;
    void UpdateTranslation(const std::optional<std::string>& translation) override;
    void SetActualYearView();
    // The timer's step: schedules the next one, then one year on and the goal check.
    void ChangeYear();

    // Seconds of game time a year lasts now.
    static float SecondsOfYear();
};

}  // namespace game
