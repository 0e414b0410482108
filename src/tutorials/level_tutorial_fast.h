#pragma once
// Level 1, the guided lesson: a small fixed map with two cities (Red at (3, 8), Yellow at (7, 8))
// and nine steps. At each step the game is frozen under the tutorial overlay, with holes over
// what to look at or touch, the pointing finger and the guide's text ("Tutorial1".."Tutorial9"):
// look at the train; drag a curve onto (7, 6); watch a second train; lay two straights at (8, 7)
// and (6, 5); throw the light and both switch arrows; set the lower arrow back; watch a delivery;
// call a repair train from Red to the crash; tap to finish, which wins the level (straight on
// to level 2). Only the taught action works at each step: the rail buttons, lights and arrows
// are switched off except the one the step asks for, and CanRailBuild allows only the cells of
// the step.
//
// Trains appear only at the start and in steps 3 and 7; there is no departure clock; curStep
// changes only in ClickNext. The lesson's course rests on its trains' pace: the first (Yellow to
// Red) creeps, and is held on the new curve between the red light and the lower switch thrown in
// step 5, while the second (Red to Yellow) takes the bypass and is delivered (step 7); the third
// then leaves Red and meets the first on the line to Red, the crash the repair lesson (step 8)
// needs.
// Between a ClickNext and the next step the game runs.
//
// Objects come from the references the scene holds (the rail buttons by kind and rotation, the
// repair asker's buttons, the train each AppendTrain made); a step whose object is gone (a train
// already delivered, a piece removed) leaves that object's hole and action out. The pause
// button and Escape stay usable throughout, so a player who never gets the delivery or the
// crash a step waits for can restart.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "levels/level_script.h"
#include "track/i_additional_check_rails_build_terrain.h"
#include "track/i_need_rail_stick.h"
#include "track/i_rail_drag_notification.h"
#include "trains/i_train_notification.h"

namespace engine {
class Collider;
class GameObject;
namespace ui {
class Button;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

class ButtonScript;
class FingerTutorial;
class LocalizedTextQuarnel;
class LocomotiveScript;
class MainCameraScript;
class Rail;
class TutorialOverlay;

class LevelTutorial_fast : public LevelScript,
                           public IRailDragNotification,
                           public IAdditionalCheckRailsBuildTerrain,
                           public ITrainNotification,
                           public INeedRailStick {
  public:
    enum class StepsOfTutorial : uint8_t {
        Step1Initial = 1,
        Step2BuildRail = 2,
        Step3WaitTrain = 3,
        Step4BuildAlternative = 4,
        Step5SwitchToAnotherPath = 5,
        Step6ReturnSwitch = 6,
        Step7TrainHasReached = 7,
        Step8TrainCrashedNeedRepair = 8,
        Step9TutorialFinished = 9,
    };

    // st (the level controller) is LevelScript's.
    engine::Ref<engine::ui::Button> ButtonRepair;
    engine::Ref<ButtonScript> ButtonRailQuarter, ButtonRailStraight;  // quarter 315, straight 315
    engine::Ref<engine::GameObject> tutorialPanel;
    engine::Ref<engine::ui::RawImage> tutorialMask;
    engine::Ref<LocalizedTextQuarnel> tutorialText;
    engine::Ref<FingerTutorial> fingerImage2;
    engine::Ref<MainCameraScript> mainCamera;
    StepsOfTutorial curStep = StepsOfTutorial::Step1Initial;
    float timeToNextStep = 2;
    // The holes' stamp, texture, diameter and corners (stamp, texture, diameter, drawedPoint)
    // are the overlay's.
    engine::Ref<TutorialOverlay> overlay;
    engine::Ref<engine::GameObject> imgHenry;
    engine::Ref<engine::GameObject> svetofor, switch_top, switch_bottom;
    int32_t cnt_rails = 0;
    int32_t curStick = 0;  // bit 0: the rail at (8, 7) placed; bit 1: the rail at (6, 5)
    // The trains the lesson made, oldest first (the first one is the set-up's).
    std::vector<engine::Ref<LocomotiveScript>> trains;

    // Top speeds (units/s) of the lesson's first two trains, whatever their models run at.
    static constexpr float kFirstTrainSpeed = 4;
    static constexpr float kSecondTrainSpeed = 9;

    LevelTutorial_fast() : LevelScript(0, 0) {}

    // No departure clock.
    void Update() override {}

    void OnStartStep();
    void ClickNext();
    void OnClickRepair();
    void OnClickObjSwitcher(engine::GameObject* from, engine::Collider* second);
    // A hole at a screen point (pixels).
    void DrawCircle(engine::Vector3 d);
    void ClearAll();
    // The rail buttons' presses, the repair button and every traffic light's tap area.
    void ChangeAllButtons(bool bStatus);

    // IRailDragNotification
    void OnRailFinishDragProject(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                                 RailProject*& inNewRail) override;
    void OnRailFinishBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter) override;
    void OnRailStartBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter) override;
    void OnRailDestroy(int32_t, int32_t, int32_t, bool, int32_t) override {}
    // IAdditionalCheckRailsBuildTerrain
    ListOfRails::TypeOfRails CanRailBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                          bool isQuarter) override;
    bool TreeNeedReplace(int32_t, int32_t) override { return false; }
    // ITrainNotification
    void OnTrainOut() override {}
    void OnTrainCrashed() override;
    void OnTrainArchieved(ColorOfTrain clr, const std::vector<int32_t>* listOfTypeCarriages,
                          ColorOfTrain clr_station) override;
    void OnCrashFixed() override;
    // INeedRailStick
    bool NeedRailStick(int32_t ceilx, int32_t ceilz, int32_t ceilxnew, int32_t ceilznew) override;

    int32_t step() const { return static_cast<int32_t>(curStep); }

  protected:
    void OnLevelStart(startup& s) override;

  private:
    // What the finger shows, by hole index, so that it can be aimed again when the holes are
    // redrawn for a new screen size.
    enum class Gesture { None, StepOne, StepTwo, StepThree, OnlyPress };
    Gesture gesture_ = Gesture::None;
    std::vector<int> gestureHoles_;
    // While a step waits for a tap on a light or arrow (steps 5 and 6).
    bool preferring_ = false;
    std::function<engine::GameObject*(engine::Vector2)> savedRaycaster_;

    void SetUpOverlay();
    void InstallHooks(startup& s);
    void BuildMap(startup& s);
    void HideFeatureButtons();
    void ScheduleStep(float seconds);
    bool IsStep(StepsOfTutorial s) const { return curStep == s; }

    // Holes; each gives the new hole's index, or -1 when its object is gone.
    int HoleAtWorld(const engine::Vector3& world);
    int HoleAtObject(const engine::GameObject* g, float up = 0);
    int HoleAtUi(const engine::GameObject* g);
    void Point(Gesture g, std::vector<int> holes);
    void AimFinger();
    // The speech box clear of the step's holes and alsoClear, and where it can of the finger's
    // hand and the guide.
    void KeepBoxClear(std::vector<engine::ui::RectTransform*> alsoClear = {});

    // The new train's locomotive, or null when the city sent none.
    LocomotiveScript* AddTrain(ColorOfTrain from, ColorOfTrain to, int32_t carriages, int32_t type);
    LocomotiveScript* FirstTrain() const;
    engine::GameObject* StationHouse(size_t i) const;
    static Rail* RailAt(int32_t x, int32_t z, int32_t rotation, bool quarter);
    static engine::Collider* BegSwitchCollider(Rail* r);
    void AddChecker(engine::GameObject* g, engine::Collider* second);
    // Taps through the world reach the objects with a click checker before anything in front.
    void PreferCheckedTargets(bool on);
    void OpenStep5();
    void LeadTheWayToTheWreck();
};

}  // namespace game
