#pragma once
// Keeps the game when the application goes to the background (the last moment a phone grants),
// and the clock of the rate prompt.
//
// The prompt is due after "Rate2Time" seconds of play (1800 at first; a stored value above 3600
// counts as 1000), counted on the game clock from timeForRate, the second at which the current
// stretch of play began. Going to the background stores what is left; coming back restarts the
// stretch.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class startup;

class GamePause : public engine::Component {
  public:
    engine::Ref<startup> st;
    // The game-clock second at which the current stretch of play began; 0 at every application
    // start.
    static inline int32_t timeForRate = 0;

    void OnApplicationPause(bool paused) override;

    // "Rate2Time" by the rule above.
    static int32_t RateSecondsStored();
    // Seconds of play still to go before the prompt is due (may be negative: overdue).
    static int32_t RateSecondsLeft();
    // The game clock in whole seconds (truncated).
    static int32_t GameClockSeconds();
};

}  // namespace game
