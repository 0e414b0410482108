#pragma once
// What the three feature tutorials (speed-up, rail removal, multicolour express) share. Each is a
// component on the level controller's object ("GameController", found through the main camera's
// startup), added when its feature first matters and removed at its end:
//
//   created -> waiting (a delayed call on game time) -> open (game frozen, the dimmed overlay
//   "Canvas/TutorialPanel" with holes, the character and a line of text; every press on the
//   overlay goes to ClickNext) -> ended and destroyed.
//
// The first step sets the tutorial's preference to 1, so a tutorial interrupted after it is not
// shown again; one left during its delay runs again on a later level.
//
// All of them, and the level dialogs, use the one overlay: at most one feature tutorial is open
// at a time, and one that falls due while the overlay is in use (or, for the ones that say so,
// while another tutorial is still waiting) tries again kBusyRetrySeconds later. Time-scale 0
// stops the game clock, so a retry comes due only once the game runs again.
//
// Screen points are pixels with the origin at the bottom left.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "tutorials/finger_tutorial.h"

namespace engine {
class GameObject;
}

namespace game {

class LocalizedTextQuarnel;
class MainCameraScript;
class TutorialOverlay;
class startup;

class FeatureTutorial : public engine::Component {
  public:
    static constexpr float kBusyRetrySeconds = 1;

    engine::Ref<engine::GameObject> tutorialPanel;   // "Canvas/TutorialPanel"
    engine::Ref<LocalizedTextQuarnel> tutorialText;  // its "PanelTutorialDialog/TextTutorial"
    engine::Ref<MainCameraScript> mainCamera;        // "Main Camera"
    engine::Ref<engine::GameObject> imgHenry;        // the character, under the overlay
    // The dimming texture, its stamps, the hole diameter and the holes drawn (drawedPoint).
    engine::Ref<TutorialOverlay> overlay;
    int32_t curStep = 0;

    // Opens the tutorial when it falls due (or puts it off).
    virtual void StartTutorial() = 0;
    // A press on the overlay at pos (the first step opens with (0, 0)).
    virtual void ClickNext(engine::Vector2 pos) = 0;
    // A hole over a world point (through the main camera) or a UI element's centre; it follows
    // a change of the screen's size.
    virtual void DrawCircle(const engine::Vector3& world);
    void DrawCircle(engine::GameObject* ui);
    // Every hole closed again.
    void ClearAll();

    // A tutorial still waiting opens `seconds` of game time from now instead.
    void Reschedule(float seconds) { ScheduleStart(seconds); }
    // Between the opening of its first step and its end.
    bool IsOpen() const { return open_; }
    // The tutorial still to come or running (a destroyed one has ended).
    bool IsPending() const { return !ended_; }
    // The feature tutorial open now, or none.
    static FeatureTutorial* Current() { return s_open.get(); }
    // Someone else holds the overlay: an open feature tutorial or a level dialog.
    static bool OverlayBusy(const FeatureTutorial* asking);

    void OnDestroy() override;

  protected:
    // The common Init: the panel, its text, the controller, the overlay and the character; the
    // tutorial's StartTutorial timeout seconds of game time later.
    void InitCommon(float timeout, bool emptyFallbackText);
    void ScheduleStart(float seconds);
    // The common start: the dialog box shown, the overlay's press handler set to ClickNext, and
    // the first step opened with ClickNext(0, 0).
    void StartCommon();
    // The first step: the preference set and saved, the game frozen, the overlay shown, the
    // character sliding in.
    void FirstStep(const char* prefKey);
    // The text shows prefix + curStep, and curStep moves on. The speech box keeps clear of the
    // step's holes: it goes to the top of the screen while one would lie under it.
    void Say(const char* prefix);
    // The press lies within diameter / 2 of a hole's centre.
    bool InHole(engine::Vector2 pos) const;
    // The time scale given back, the overlay plain and hidden, character and component gone.
    void EndCommon();
    // Leaves without having opened (nothing to show any more).
    void Abandon();

    // The level controller, through the main camera.
    startup* Controller() const;
    // The finger from "FingerTutorialPrefab" on the overlay, removed with the tutorial.
    FingerTutorial* MakeFinger();
    void DestroyFinger();
    // The finger blinking on hole i (and again there when the screen changes size), or still.
    void PressAt(size_t hole);
    void StopFinger();
    // The centre of hole i on the screen; (0, 0) when there is none.
    engine::Vector2 HoleCentre(size_t i) const;
    // A world point on the screen, through the main camera.
    static engine::Vector2 ScreenOf(const engine::Vector3& world);

  private:
    engine::Ref<FingerTutorial> finger_;
    static constexpr size_t kNoHole = static_cast<size_t>(-1);
    size_t fingerHole_ = kNoHole;
    bool open_ = false;
    bool ended_ = false;
    static inline engine::Ref<FeatureTutorial> s_open;
};

}  // namespace game
