#pragma once
// The tutorials' pointing hand ("FingerTutorialPrefab"): a hand picture ("finger", its fingertip
// at the top middle) over a press ring ("circle", a radially filled image), placed under the
// tutorial overlay. Its animations show a gesture at screen points (pixels, origin bottom left),
// run on real time (the game is frozen meanwhile) and repeat until StopStep. It has no per-frame
// work.
//
// A press (PressFinger): the hand moves up 30 over 0.5 s and from 0.2 s shrinks to (100, 120) and
// fills the ring over 0.3 s, waits, then plays back. At rest the hand stands at (0, -10) from the
// point with size (100, 155), the ring empty, all hidden.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/sequence.h"

namespace engine {
class Scene;
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

inline constexpr const char* kFingerTutorialPrefab = "FingerTutorialPrefab";

class FingerTutorial : public engine::Component {
  public:
    static constexpr engine::Vector2 kRestPosition{0, -10};
    static constexpr engine::Vector2 kRestSize{100, 155};
    static constexpr engine::Vector2 kPressedSize{100, 120};

    engine::Ref<engine::ui::RectTransform> finger;  // the hand
    engine::Ref<engine::ui::Image> circle;          // the press ring
    engine::Sequence seq_step;                      // the running animation, if any

    // A drag from p1 to p2: show at p1; 0.3 s; press (0.6); from 0.9 s to p2 over 1 s; 0.4 s.
    void StepOne(engine::Vector2 p1, engine::Vector2 p2);
    // Two drags from p1: as StepOne to p2, 0.4 s, back to p1, 0.3 s, press (0.6), from 3.8 s to
    // p3 over 1 s, 0.4 s.
    void StepTwo(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
    // Three taps: at p1; 0.1 s; to p2 over 1 s, press (0); 0.1 s; to p3, press; 0.1 s; to p1,
    // press; 0.1 s.
    void StepThree(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
    // One blinking tap at p1: shown at 0.3 s; 0.3 s; press (0); 0.3 s; hidden at 1.9 s; 2 s.
    void OnlyPress(engine::Vector2 p1);
    // Stops the animation and puts the hand at rest, hidden.
    void StopStep();
    // One press with `sleep` seconds held, played forth and back (not started on its own: for a
    // sequence to take).
    engine::Sequence PressFinger(float sleep);

    // Whether an animation runs, and where the finger's point is now (screen pixels).
    bool IsRunning() const { return seq_step.IsActive(); }
    engine::Vector2 ScreenPoint() const;

  private:
    engine::Sequence Begin(engine::Vector2 p1);
    // Stand at from, 0.3 s, a press (0.6) with the move to `to` from moveAt s into the
    // sequence, 0.4 s.
    void AppendDrag(engine::Sequence& s, engine::Vector2 from, engine::Vector2 to, float moveAt);
    engine::Vector2 AnchoredOf(engine::Vector2 screen) const;
    engine::Tween MoveTo(engine::Vector2 screen, float seconds);
    void PlaceAt(engine::Vector2 screen);
    void Rest();
};

void RegisterFingerTutorialPrefab();
// The finger under parent (the overlay), hidden and at rest, drawn under the overlay's speech
// box.
FingerTutorial* CreateFingerTutorial(engine::Scene& s, engine::Transform* parent);

}  // namespace game
