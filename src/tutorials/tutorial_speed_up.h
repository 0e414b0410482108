#pragma once
// The speed-up tutorial, from level 3 on, once per installation ("TutorialSpeedUp"): it waits
// until a train is in plain view, uses one speed-up, then shows the bonus button, the signs the
// mode puts over the locomotives, and the button again to switch the mode off.
//
// Steps (curStep before the press; "in the hole" = within diameter / 2 of the hole's centre):
//   0  opened: the button shown, a hole on it, the finger pressing there     "...SpeedUp.0"
//   1  press in the hole: the mode on; the traffic lights take no taps; a hole over every sign
//      standing on the field (1.9 <= z <= 98), whose taps are switched off  "...SpeedUp.1"
//   2  any press: the hole on the button again                               "...SpeedUp.2"
//   3  any press: only the button's hole, the finger on it                   "...SpeedUp.3"
//   4  any press gives the lights their taps back; a press in the hole switches the mode off
//      and ends the tutorial, after which the level controller checks the tutorials again.
//
// A player with fewer than two speed-ups gets six, so that the one the tutorial uses leaves one
// to switch the mode on with (never a refill advert).

#include "tutorials/feature_tutorial.h"

namespace game {

class TutorialSpeedUp : public FeatureTutorial {
  public:
    static constexpr const char* kPref = "TutorialSpeedUp";
    static constexpr const char* kPrefix = "Tutorial.TutorialSpeedUp.";
    static constexpr float kRetrySeconds = 5;  // while no train is in view

    engine::Ref<FingerTutorial> fingerImage2;
    engine::Ref<engine::GameObject> ButtonSpeedUp;  // "ButtonSpeedUp"
    engine::Vector2 tmp_point2{0}, tmp_point3{0};

    void Init(float timeout);
    // Some locomotive stands at 40 < z < 98 with x < 100, or at 60 < z < 98 with x < 160.
    bool CanRunTutorial() const;
    void StartTutorial() override;
    void ClickNext(engine::Vector2 pos) override;

  private:
    void ButtonHole();
};

}  // namespace game
