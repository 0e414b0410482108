#pragma once
// The rail removal tutorial, from level 4 on, once per installation ("TutorialRailDestroyer"):
// the removal button, then a quarter piece at (2, 5) turned 225 (placed by the tutorial when the
// place is free, as the placement check says: a bridge over water), its confirmation sign's OK,
// and the button again to leave the mode. The removal button is hidden from Init until the
// tutorial opens, and the tool ignores the player's own taps while it runs (bBlock).
//
// Steps (curStep before the press; "in the hole" = within diameter / 2 of the hole's centre):
//   0  opened: the game frozen, the overlay and the character                 "...Destroyer.0"
//   1  any press: a hole on the removal button, the finger pressing there      "...Destroyer.1"
//   2  press in it: the mode on; the piece placed if it can be; a hole on it   "...Destroyer.2"
//   3  press in it: the piece selected, its sign shown; a hole on its OK       "...Destroyer.3"
//   4  press in it: the piece removed; a hole on the removal button            "...Destroyer.4"
//   5  press in it: the mode off, the tutorial ends, the controller checks the tutorials again.
// Without a piece at (2, 5) (none there and none placeable, or gone meanwhile) steps 3 and 4 are
// left out: the button's hole and line 4 follow at once.

#include "tutorials/feature_tutorial.h"

namespace game {

class Rail;
class RailDestroyer;

class TutorialRailDestroyer : public FeatureTutorial {
  public:
    static constexpr const char* kPref = "TutorialRailDestroyer";
    static constexpr const char* kPrefix = "Tutorial.TutorialRailDestroyer.";
    // The piece the tutorial removes.
    static constexpr int32_t kCeilX = 2, kCeilZ = 5, kRotation = 225;

    engine::Ref<FingerTutorial> fingerImage2;
    engine::Ref<engine::GameObject> ButtonDestroyRails;
    engine::Vector2 point_button{0}, point_rail{0}, point_OK_button{0};
    engine::Ref<Rail> rail_for_delete;

    void Init(float timeout, engine::GameObject* inButtonDestroyRails);
    void StartTutorial() override;
    void ClickNext(engine::Vector2 pos) override;

  private:
    RailDestroyer* Destroyer() const;
    void ClickButton();
    // The hole on the removal button, the finger on it, and line 4.
    void ToSwitchOff();
};

}  // namespace game
