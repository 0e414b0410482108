#pragma once
// What the level runtime asks of the level scene controller (the controller on "Main Camera"
// implements it), so that the runtime never reaches up into the scene's panels and flow.

#include <cstdint>

namespace game {

class ILevelSceneController {
  public:
    virtual ~ILevelSceneController() = default;
    // The speed-up bonus mode is on: every new train shows its speed-up sign.
    virtual bool SpeedUpModeOn() const = 0;
    // Seconds of play still to go before the rate prompt is due (negative when overdue),
    // counted from the start of the current stretch of play.
    virtual int32_t RateSecondsLeft() const = 0;
    // Level 2's starting gift of bonuses.
    virtual void AddBonus() {}
};

}  // namespace game
