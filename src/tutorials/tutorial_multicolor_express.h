#pragma once
// The multicolour express tutorial, once per installation ("TutorialMulticolorExpress"): started
// by the level controller when it creates an express, it opens `timeout` seconds later and shows,
// one per press anywhere, the express, the traffic lights (an express runs through red), the
// thrown switch arrows and the stations (any city takes an express). No finger.
//
// Steps (curStep before the press):
//   0  opened: a hole over the express                                       "...Express.0"
//   1  a hole over every traffic light's head ("traffLite")                   "...Express.1"
//   2  a hole over every switch arrow that shows (a thrown switch)            "...Express.2"
//   3  a hole over every station house ("StationBuild")                       "...Express.3"
//   4  no hole                                                                "...Express.4"
//   5  the end
// Holes never overlap: one whose corner lies closer than a diameter to a hole already drawn, in
// both x and y, is left out. Once the express is gone (delivered or crashed) the next press ends
// the tutorial; gone before it opens, the tutorial leaves unseen (and waits for the next express).

#include "tutorials/feature_tutorial.h"

namespace engine {
class Transform;
}

namespace game {

class TutorialMulticolorExpress : public FeatureTutorial {
  public:
    static constexpr const char* kPref = "TutorialMulticolorExpress";
    static constexpr const char* kPrefix = "Tutorial.TutorialMulticolorExpress.";

    engine::Ref<engine::GameObject> loco;  // the express locomotive (its transform's object)
    engine::Vector2 tmp_point2{0}, tmp_point3{0};

    // Not shown yet, and no express tutorial waiting or open.
    static bool NeedToShow();
    void Init(float timeout, engine::Transform* in_loco);
    void StartTutorial() override;
    void ClickNext(engine::Vector2 pos) override;
    // Left out where it would overlap a hole already drawn.
    void DrawCircle(const engine::Vector3& world) override;
    using FeatureTutorial::DrawCircle;

  private:
    static inline engine::Ref<TutorialMulticolorExpress> s_attached;
};

}  // namespace game
