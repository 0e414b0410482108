/*
 * Runs a scripted nine-step lesson on a small fixed map. OnStartStep opens the step named by
 * curStep: it freezes the game, draws holes, aims the finger and unlocks the control the step
 * needs. ClickNext closes it, lets the game run and moves curStep on, so between steps curStep
 * names the one still to open. That opening comes from a timer when timeToNextStep is above 0,
 * otherwise from a hook: a finished rail, a crash, an arrival or a repaired crash. The hooks
 * therefore check curStep before they act.
 */
#include "tutorials/level_tutorial_fast.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "flow/main_camera_script.h"
#include "level/level_serializer.h"
#include "level/list_of_cities.h"
#include "level/repair_asker.h"
#include "level/startup.h"
#include "level/station.h"
#include "platform/analytics/analytics.h"
#include "progress/game_money.h"
#include "progress/sound_manager.h"
#include "track/button_script.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/rail_project.h"
#include "track/svetofor.h"
#include "track/tap_areas.h"
#include "trains/crash_info.h"
#include "trains/list_of_trains.h"
#include "trains/locomotive_script.h"
#include "tutorials/finger_tutorial.h"
#include "tutorials/tutorial_character.h"
#include "tutorials/tutorial_click_checker.h"
#include "tutorials/tutorial_overlay.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using Step = LevelTutorial_fast::StepsOfTutorial;

namespace {

constexpr const char* kHiddenButtons[] = {"ButtonCallTrain", "ButtonIncreaseSpeed",
                                          "ButtonDestroyRails", "ButtonSpeedUp"};
// The world point of a step-2 and step-4 target: the ghost's cell marker under the pointer.
constexpr float kDiagonal = 7.07f;

float X(int32_t c) {
    return Drag2::GetXFromCeilNum(c);
}
float Z(int32_t r) {
    return Drag2::GetZFromCeilNum(r);
}

// The distance is along one axis and includes 2, so 5 to 9 are near 7.
bool Near(int32_t a, int32_t b) {
    return std::abs(a - b) <= 2;
}

}  // namespace

// ---- set-up ----

void LevelTutorial_fast::OnLevelStart(startup& s) {
    SetUpOverlay();
    // The lesson always starts afresh.
    LevelSerializer::RemoveLevelSave();
    s.bNeedAppendTrainWhenEmptyField = false;
    // The hooks come before the buttons are locked, because ChangeAllButtons can reach the repair
    // button only once InstallHooks has stored it.
    InstallHooks(s);
    BuildMap(s);

    GameMoney& gm = GameMoney::GetInstance();
    gm.SetInitMoney(100);
    gm.SetInitYear(1800);
    gm.SetGoal(-1, -1, 2020, 0, 2020);

    HideFeatureButtons();
    ChangeAllButtons(false);
    // The signals take no taps until OpenStep5 turns on the one at the junction; a light changed
    // earlier would upset the timing of the trains.
    SetTapAreasOfTagged(*scene(), "Svetofor", false);
    s.UpdateGoalAndYearView();
    Analytics::TutorialStart("main11");
    ScheduleStep(timeToNextStep);
}

void LevelTutorial_fast::SetUpOverlay() {
    auto* o = gameObject()->AddComponent<TutorialOverlay>();
    overlay = o;
    // Without a built overlay there is no press handler, guide or finger, so code that uses
    // imgHenry or fingerImage2 has to test them first.
    if (!o->Build()) return;
    tutorialPanel = o->tutorialPanel;
    tutorialMask = o->tutorialMask;
    tutorialText = o->tutorialText;
    // A press anywhere on the overlay closes the step. Steps that wait for a particular action
    // switch this off with SetTakesTaps(false).
    o->SetOnPress([this](Vector2) { ClickNext(); });
    o->onRebuilt = [this] { AimFinger(); };
    engine::Transform* panelT = o->tutorialPanel->transform();
    imgHenry = CreateTutorialCharacter(*scene(), panelT);
    fingerImage2 = CreateFingerTutorial(*scene(), panelT);
}

void LevelTutorial_fast::InstallHooks(startup& s) {
    // This reaches the ghosts that exist now; one created later would not ask NeedRailStick here.
    for (Drag2* ghost : scene()->FindObjectsOfType<Drag2>())
        ghost->needRailStick = this;
    ListOfRails* rails = ListOfRails::GetInstance();
    rails->SetDragNotification(this);
    rails->SetAdditionalCheckRailsBuild(this);
    ListOfTrains::GetInstance()->trainNotify = this;
    mainCamera = dynamic_cast<MainCameraScript*>(s.mainCameraScript.get());
    if (!mainCamera) {
        if (engine::GameObject* cam = scene()->Find("Main Camera"))
            mainCamera = cam->GetComponent<MainCameraScript>();
    }
    for (ButtonScript* b : scene()->FindObjectsOfType<ButtonScript>()) {
        // The lesson has the player build with rotation 315 alone, so one quarter button and one
        // straight button are kept and the rest stay locked.
        if (b->rotation != 315) continue;
        (b->isQuarter ? ButtonRailQuarter : ButtonRailStraight) = b;
    }
    if (RepairAsker* asker = scene()->FindObjectOfType<RepairAsker>())
        ButtonRepair = asker->GetComponent<engine::ui::Button>();
}

void LevelTutorial_fast::BuildMap(startup& s) {
    s.AppendNewCity(true, false, 315, 3, 8);  // Red
    s.AppendNewCity(true, false, 315, 7, 8);  // Yellow
    struct Piece {
        int32_t x, z, rotation;
        bool quarter;
    };
    // The player fills the gaps in this track: a second quarter piece at (7, 6) in step 2, then
    // straight pieces at (8, 7) and (6, 5) in step 4. CanRailBuild, NeedRailStick and the holes
    // repeat these cells, so a changed map means changing them as well.
    constexpr Piece kPieces[] = {
        {7, 6, 225, true}, {4, 7, 315, false}, {5, 6, 315, false},
        {8, 5, 225, true}, {8, 5, 315, true},
    };
    for (const Piece& p : kPieces)
        s.AppendRail(p.x, p.z, p.rotation, p.quarter, ListOfRails::TypeOfRails::rail);
    // Setting the current speed together with the maximum puts the train at the lesson's pace from
    // its first moment.
    if (LocomotiveScript* loco = AddTrain(ColorOfTrain::Yellow, ColorOfTrain::Red, 2, 0))
        loco->fMaxSpeed = loco->fCurSpeed = kFirstTrainSpeed;
}

void LevelTutorial_fast::HideFeatureButtons() {
    for (const char* name : kHiddenButtons)
        if (engine::GameObject* g = scene()->Find(name)) g->SetActive(false);
}

void LevelTutorial_fast::ChangeAllButtons(bool bStatus) {
    for (engine::GameObject* g : scene()->FindGameObjectsWithTag("RailButton"))
        if (auto* b = g->GetComponent<ButtonScript>()) b->SetEnabled(bStatus);
    if (engine::ui::Button* repair = ButtonRepair.get()) repair->interactable = bStatus;
}

LocomotiveScript* LevelTutorial_fast::AddTrain(ColorOfTrain from, ColorOfTrain to,
                                               int32_t carriages, int32_t type) {
    startup* s = st.get();
    if (!s || !s->AppendTrain(from, to, carriages, type)) return nullptr;
    SoundManager::PlayGameStartTrain();
    // The new train is taken to be the last in the list, so this has to follow AppendTrain
    // directly.
    auto& list = ListOfTrains::GetInstance()->listOfTrains;
    if (list.empty()) return nullptr;
    trains.push_back(list.back());
    return list.back().get();
}

LocomotiveScript* LevelTutorial_fast::FirstTrain() const {
    // Entries are not removed from trains, so the front stays the train from BuildMap even after
    // others join; once that train is destroyed its reference gives null.
    return trains.empty() ? nullptr : trains.front().get();
}

engine::GameObject* LevelTutorial_fast::StationHouse(size_t i) const {
    // The houses in the order the cities were founded: Red, then Yellow.
    const ColorOfTrain c = i == 0 ? ColorOfTrain::Red : ColorOfTrain::Yellow;
    ListOfCities::CityInfo* ci = ListOfCities::GetInstance()->GetCity(c);
    Station* station = ci ? ci->station.get() : nullptr;
    return station ? station->gameObject() : nullptr;
}

Rail* LevelTutorial_fast::RailAt(int32_t x, int32_t z, int32_t rotation, bool quarter) {
    return ListOfRails::GetInstance()->GetRail(x, z, rotation, quarter);
}

engine::Collider* LevelTutorial_fast::BegSwitchCollider(Rail* r) {
    return r ? r->colliderBegSwitch.get() : nullptr;
}

// ---- steps ----

void LevelTutorial_fast::ScheduleStep(float seconds) {
    // One pending opening at a time: two crashes in a row open the step once.
    if (IsInvoking("OnStartStep")) return;
    // The delay runs on game time, so a step can come due only while the game is not frozen.
    Invoke(
        "OnStartStep", [this] { OnStartStep(); }, seconds);
}

void LevelTutorial_fast::OnStartStep() {
    TutorialOverlay* o = overlay.get();
    // Already open (two deliveries in one frame): the step's actions run once. Without the
    // overlay nothing could leave a step, so none opens.
    if (!o || !o->tutorialPanel || o->IsShown()) return;
    o->ShowDialogBox(true);
    engine::Time::timeScale = 0;
    // The camera's stored scale is what FeatureTutorial::EndCommon, for one, puts back, so it has
    // to be 0 too or such a restore would set the game running in the middle of a step.
    if (MainCameraScript* cam = mainCamera.get()) cam->currentTimeScale = 0;
    o->Show(true);
    o->SetPhrase("Tutorial" + std::to_string(step()));
    // Cleared before the new holes are drawn, since gestureHoles_ still holds indices of the
    // previous step and a step without a gesture must not aim at them.
    gesture_ = Gesture::None;

    switch (curStep) {
        case Step::Step1Initial:
            SlideInTutorialCharacter(imgHenry.get());
            ClearAll();
            if (LocomotiveScript* loco = FirstTrain()) HoleAtObject(loco->gameObject());
            HoleAtObject(StationHouse(0));
            // ClickNext reads this when the present step closes, so it is the wait before the next
            // one: step 2 opens 3 s after step 1 is tapped away.
            timeToNextStep = 3;
            o->SetTakesTaps(true);
            break;
        case Step::Step2BuildRail: {
            ClearAll();
            const int button =
                HoleAtUi(ButtonRailQuarter ? ButtonRailQuarter->gameObject() : nullptr);
            const int cell = HoleAtWorld(Vector3(X(7), 1, Z(6) - 18));
            // The indices go in the order the finger visits them: it drags from the button to the
            // cell. If either hole is missing, AimFinger hides the finger.
            Point(Gesture::StepOne, {button, cell});
            // This is the one rail button open in this step; OnRailFinishDragProject locks it
            // again once the piece is planned.
            if (ButtonScript* b = ButtonRailQuarter.get()) b->SetEnabled(true);
            timeToNextStep = 0;
            o->SetTakesTaps(false);
            break;
        }
        case Step::Step3WaitTrain:
            ClearAll();
            // This train keeps the lesson's pace, not its model's: it has to be short of the
            // junction at (6, 5) when step 5 throws it, 5 s after it leaves (step 4's pause and
            // two builds), or it runs onto the new curve into the first train; and past that
            // junction before step 6 sets it back, or the first train stays shut in.
            if (LocomotiveScript* loco = AddTrain(ColorOfTrain::Red, ColorOfTrain::Yellow, 1, 1))
                loco->fMaxSpeed = loco->fCurSpeed = kSecondTrainSpeed;
            timeToNextStep = 1;
            o->SetTakesTaps(true);
            break;
        case Step::Step4BuildAlternative: {
            ClearAll();
            const int button =
                HoleAtUi(ButtonRailStraight ? ButtonRailStraight->gameObject() : nullptr);
            const int first = HoleAtWorld(Vector3(X(8) + kDiagonal, 1, Z(7) - kDiagonal));
            const int second = HoleAtWorld(Vector3(X(6) + kDiagonal, 1, Z(5) - kDiagonal));
            Point(Gesture::StepTwo, {button, first, second});
            if (ButtonScript* b = ButtonRailStraight.get()) b->SetEnabled(true);
            // No timer here: step 5 waits until OnRailFinishBuild has seen both pieces finished.
            timeToNextStep = 0;
            o->SetTakesTaps(false);
            break;
        }
        case Step::Step5SwitchToAnotherPath:
            OpenStep5();
            PreferCheckedTargets(true);
            // Counted from the moment the third target is tapped, this is the time the second
            // train has to pass the junction before step 6 sets it back.
            timeToNextStep = 5;
            o->SetTakesTaps(false);
            break;
        case Step::Step6ReturnSwitch: {
            ClearAll();
            engine::GameObject* arrow = switch_bottom.get();
            // switch_bottom was stored by OnRailStartBuild. When it is gone HoleAtObject returns
            // -1 and no finger is shown.
            Point(Gesture::OnlyPress, {HoleAtObject(arrow)});
            if (arrow) {
                SetTapAreas(arrow, true);
                AddChecker(arrow, BegSwitchCollider(RailAt(6, 5, 315, false)));
            }
            if (LocomotiveScript* loco = FirstTrain()) loco->fMaxSpeed = 3;
            PreferCheckedTargets(true);
            timeToNextStep = 0;
            o->SetTakesTaps(false);
            break;
        }
        case Step::Step7TrainHasReached:
            ClearAll();
            HoleAtObject(StationHouse(1));
            AddTrain(ColorOfTrain::Red, ColorOfTrain::Yellow, 2, 0);
            timeToNextStep = 0;
            o->SetTakesTaps(true);
            break;
        case Step::Step8TrainCrashedNeedRepair: {
            ClearAll();
            engine::ui::Button* repair = ButtonRepair.get();
            const int button = HoleAtUi(repair ? repair->gameObject() : nullptr);
            HoleAtObject(scene()->FindWithTag("Crash"), 2);
            Point(Gesture::OnlyPress, {button});
            if (repair) {
                repair->interactable = true;
                // OnClickRepair places a hole on a city button during the click itself, so the
                // panel has to stand in its final place by then, without an animation.
                if (RepairAsker* asker = repair->GetComponent<RepairAsker>())
                    asker->bWithAnim = false;
                engine::Ref<engine::ui::Button> ref(repair);
                // The listener removes itself after one click, but its id is known only when
                // AddListener returns. The shared int lets the copy stored in the button read the
                // id that is written afterwards.
                auto id = std::make_shared<int>(0);
                *id = repair->onClick.AddListener([this, ref, id] {
                    if (ref) ref->onClick.RemoveListener(*id);
                    OnClickRepair();
                });
            }
            timeToNextStep = 0;
            o->SetTakesTaps(false);
            break;
        }
        case Step::Step9TutorialFinished:
            ClearAll();
            timeToNextStep = 0;
            o->SetTakesTaps(true);
            break;
    }
    // This comes after the switch because it needs the step's holes and gesture to know what the
    // speech box must not cover.
    KeepBoxClear();
}

void LevelTutorial_fast::OpenStep5() {
    ClearAll();
    Rail* junction = RailAt(7, 6, 315, true);
    engine::GameObject* light =
        junction && junction->begSvetofor ? junction->begSvetofor->gameObject() : nullptr;
    svetofor = light;
    int lamp = -1;
    if (light) {
        engine::Transform* green = light->transform()->Find("traffLite/green");
        // The hole goes on the green lamp itself when the light has that child, otherwise on the
        // light's own place.
        lamp = green ? HoleAtWorld(green->position()) : HoleAtObject(light);
    }
    const int bottom = HoleAtObject(switch_bottom.get());
    const int top = HoleAtObject(switch_top.get());
    // StepThree starts at its first point but taps it last, so the finger shows the bottom arrow,
    // the top arrow and then the light. The player may tap them in another order, as
    // OnClickObjSwitcher just counts.
    Point(Gesture::StepThree, {lamp, bottom, top});

    if (light) {
        SetTapAreas(light, true);
        AddChecker(light, nullptr);
    }
    Rail* straightLow = RailAt(6, 5, 315, false);
    Rail* straightHigh = RailAt(8, 7, 315, false);
    // The straight pieces have switch colliders of their own at these junctions. They are turned
    // off so that the taps reach the two arrows that carry a checker.
    if (engine::Collider* c = BegSwitchCollider(straightLow)) c->SetEnabled(false);
    if (engine::Collider* c = BegSwitchCollider(straightHigh)) c->SetEnabled(false);
    if (engine::GameObject* a = switch_bottom.get()) {
        SetTapAreas(a, true);
        AddChecker(a, BegSwitchCollider(straightLow));
    }
    if (engine::GameObject* a = switch_top.get()) {
        SetTapAreas(a, true);
        AddChecker(a, BegSwitchCollider(straightHigh));
    }
}

void LevelTutorial_fast::AddChecker(engine::GameObject* g, engine::Collider* second) {
    // An existing checker is used again, so an object asked for in two steps, such as
    // switch_bottom in steps 5 and 6, does not carry two and count one tap twice.
    auto* checker = g->GetComponent<TutorialClickChecker_fast>();
    if (!checker) checker = g->AddComponent<TutorialClickChecker_fast>();
    checker->InitByTutorial(this, second);
}

void LevelTutorial_fast::ClickNext() {
    // The clock has to run again before ScheduleStep below, whose delay would otherwise not pass.
    engine::Time::timeScale = 1;
    if (MainCameraScript* cam = mainCamera.get()) cam->currentTimeScale = 1;
    if (TutorialOverlay* o = overlay.get()) o->Show(false);
    gesture_ = Gesture::None;
    if (FingerTutorial* f = fingerImage2.get()) f->StopStep();
    PreferCheckedTargets(false);
    // curStep still names the step being closed here, and timeToNextStep is the value that step
    // set; the timer opens whatever curStep names when it fires.
    if (timeToNextStep > 0) ScheduleStep(timeToNextStep);
    if (IsStep(Step::Step9TutorialFinished)) {
        if (MainCameraScript* cam = mainCamera.get()) cam->ToNextLevel(false);
    }
    // After the last step curStep ends one past Step9TutorialFinished, where no hook matches, so
    // late events open nothing.
    if (step() < static_cast<int32_t>(Step::Step9TutorialFinished) + 1)
        curStep = static_cast<Step>(step() + 1);
}

void LevelTutorial_fast::OnClickRepair() {
    engine::ui::Button* repair = ButtonRepair.get();
    RepairAsker* asker = repair ? repair->GetComponent<RepairAsker>() : nullptr;
    if (repair) repair->interactable = false;
    if (!asker) return;
    if (engine::GameObject* back = asker->BackgroundPanel.get())
        if (auto* img = back->GetComponent<engine::ui::Image>()) img->raycastTarget = false;
    // The second city is shut off in both ways, its cover script and its picture, which leaves the
    // first as the choice the lesson continues from.
    if (engine::ui::RectTransform* city2 = asker->Buttons[1].get()) {
        if (auto* cover = city2->GetComponent<ButtonOneCityRepair>()) cover->SetEnabled(false);
        if (auto* img = city2->GetComponent<engine::ui::Image>()) img->raycastTarget = false;
    }
    engine::ui::RectTransform* city1 = asker->Buttons[0].get();
    auto* call = city1 ? city1->GetComponent<engine::ui::Button>() : nullptr;
    if (call) {
        engine::Ref<engine::ui::Button> ref(call);
        auto id = std::make_shared<int>(0);
        *id = call->onClick.AddListener([this, ref, id] {
            if (ref) ref->onClick.RemoveListener(*id);
            ClickNext();
        });
    }
    LeadTheWayToTheWreck();
    // The way stays set until the lesson ends: a thrown arrow or a red light would send the
    // repair train past the wreck or hold it, and the last step would never open.
    SetTapAreasOfTagged(*scene(), "Switch", false);
    SetTapAreasOfTagged(*scene(), "Svetofor", false);
    ClearAll();
    HoleAtObject(scene()->FindWithTag("Crash"), 2);
    // The crash hole is drawn first, so the button's hole normally has index 1, but index 0 when
    // no crash site is found; the returned value covers both.
    const int button = HoleAtUi(city1 ? city1->gameObject() : nullptr);
    if (FingerTutorial* f = fingerImage2.get()) f->StopStep();
    Point(Gesture::OnlyPress, {button});
    // The whole row of cities stays in sight, not only the one to choose.
    KeepBoxClear({asker->PanelRepair.get()});
}

void LevelTutorial_fast::LeadTheWayToTheWreck() {
    engine::GameObject* site = scene()->FindWithTag("Crash");
    CrashInfo* crash = site ? site->GetComponent<CrashInfo>() : nullptr;
    if (!crash) return;
    // Each junction at a wrecked piece is set towards it (its arrow shown), so that the repair
    // train the lesson has the player call cannot pass the wreck by.
    for (const engine::Ref<Rail>& ref : crash->blocked_rails.items()) {
        Rail* r = ref.get();
        if (!r) continue;
        // A shown arrow means the switch already leads to this piece, so it is not clicked:
        // another click would turn it away from the wreck.
        if (r->rendererBegSwitch && !r->rendererBegSwitch->enabled()) r->ClickSwitchBeg();
        if (r->rendererEndSwitch && !r->rendererEndSwitch->enabled()) r->ClickSwitchEnd();
    }
}

void LevelTutorial_fast::OnClickObjSwitcher(engine::GameObject* from, engine::Collider* second) {
    // The partner collider goes off together with the tapped object's areas, so the switch cannot
    // be thrown back through it while the lesson goes on.
    if (second) second->SetEnabled(false);
    if (!from) return;
    SetTapAreas(from, false);
    cnt_rails += 1;
    if (auto* checker = from->GetComponent<TutorialClickChecker_fast>()) scene()->Destroy(checker);
    // Step 5 needs all three targets. The two finished pieces have brought cnt_rails back to 0
    // before it opens, so its taps count 1, 2, 3. Step 6 has one target and closes on the first
    // tap, whatever the count.
    if ((cnt_rails == 3 && IsStep(Step::Step5SwitchToAnotherPath)) ||
        IsStep(Step::Step6ReturnSwitch))
        ClickNext();
}

void LevelTutorial_fast::PreferCheckedTargets(bool on) {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    // Switching on twice would save this class's own raycaster as the one to restore, and the
    // original would be lost. Switching off when already off would install an empty one.
    if (!es || on == preferring_) return;
    preferring_ = on;
    if (!on) {
        es->worldRaycaster = std::move(savedRaycaster_);
        savedRaycaster_ = nullptr;
        return;
    }
    savedRaycaster_ = es->worldRaycaster;
    // A frozen train may stand between the camera and the light or arrow the step asks for:
    // the tap goes to the step's target anywhere along the ray, else as usual.
    es->worldRaycaster = [fallback = savedRaycaster_](Vector2 screen) -> engine::GameObject* {
        if (engine::Camera* cam = engine::Camera::main()) {
            const engine::Ray ray = cam->ScreenPointToRay(screen);
            // The first hit that carries a checker wins, in the order RaycastAll gives them, which
            // need not be the nearest. Nothing beyond the camera's far plane is considered.
            for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ray, cam->farClipPlane))
                if (h.collider && h.collider->GetComponent<TutorialClickChecker_fast>())
                    return h.collider->gameObject();
        }
        return fallback ? fallback(screen) : nullptr;
    };
}

// ---- holes and the finger ----

void LevelTutorial_fast::DrawCircle(Vector3 d) {
    if (TutorialOverlay* o = overlay.get()) o->DrawCircle(d);
}

void LevelTutorial_fast::ClearAll() {
    if (TutorialOverlay* o = overlay.get()) o->ClearAll();
}

int LevelTutorial_fast::HoleAtWorld(const Vector3& world) {
    TutorialOverlay* o = overlay.get();
    if (!o) return -1;
    const size_t before = o->drawedPoint.size();
    o->DrawCircleAtWorld(world);
    // The overlay may add no hole, so the count is compared: with one hole before and two after,
    // the new one has index 1; with no change the result is -1.
    return o->drawedPoint.size() > before ? static_cast<int>(before) : -1;
}

int LevelTutorial_fast::HoleAtObject(const engine::GameObject* g, float up) {
    if (!g) return -1;
    // A switch arrow's tap area is its sphere; elsewhere the object's own place.
    Vector3 p = g->transform()->position();
    // The sphere's centre is in the object's own space and has to be transformed, while up is
    // added afterwards along the world's y axis.
    if (auto* sphere = g->GetComponent<engine::SphereCollider>())
        p = g->transform()->TransformPoint(sphere->center);
    return HoleAtWorld(p + Vector3(0, up, 0));
}

int LevelTutorial_fast::HoleAtUi(const engine::GameObject* g) {
    TutorialOverlay* o = overlay.get();
    auto* rt = g ? g->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!o || !rt) return -1;
    const size_t before = o->drawedPoint.size();
    o->DrawCircleAtUi(rt);
    return o->drawedPoint.size() > before ? static_cast<int>(before) : -1;
}

void LevelTutorial_fast::Point(Gesture g, std::vector<int> holes) {
    gesture_ = g;
    // The holes are kept by index, not by position, so that AimFinger can run again after a
    // rebuild and find where each one has moved to.
    gestureHoles_ = std::move(holes);
    AimFinger();
}

void LevelTutorial_fast::KeepBoxClear(std::vector<engine::ui::RectTransform*> alsoClear) {
    TutorialOverlay* o = overlay.get();
    if (!o) return;
    std::vector<size_t> pointedAt;
    // The list of holes outlives its step, so it counts only while a gesture is set; missing
    // holes, stored as -1, are left out.
    if (gesture_ != Gesture::None)
        for (int i : gestureHoles_)
            if (i >= 0) pointedAt.push_back(static_cast<size_t>(i));
    engine::GameObject* guide = imgHenry.get();
    o->KeepBoxClear(std::move(pointedAt), std::move(alsoClear),
                    {guide ? guide->GetComponent<engine::ui::RectTransform>() : nullptr});
}

void LevelTutorial_fast::AimFinger() {
    FingerTutorial* f = fingerImage2.get();
    TutorialOverlay* o = overlay.get();
    if (!f || !o || gesture_ == Gesture::None) return;
    std::vector<Vector2> p;
    for (int i : gestureHoles_) {
        // A gesture whose target is gone is not shown.
        if (i < 0 || static_cast<size_t>(i) >= o->drawedPoint.size()) {
            f->StopStep();
            return;
        }
        p.push_back(o->HoleCentre(static_cast<size_t>(i)));
    }
    // The points are read without a further check, so a caller of Point has to give two holes for
    // StepOne, three for StepTwo and StepThree, and one for OnlyPress.
    switch (gesture_) {
        case Gesture::StepOne:
            f->StepOne(p[0], p[1]);
            break;
        case Gesture::StepTwo:
            f->StepTwo(p[0], p[1], p[2]);
            break;
        case Gesture::StepThree:
            f->StepThree(p[0], p[1], p[2]);
            break;
        case Gesture::OnlyPress:
            f->OnlyPress(p[0]);
            break;
        case Gesture::None:
            break;
    }
}

// ---- hooks ----

void LevelTutorial_fast::OnRailFinishDragProject(int32_t ceilx, int32_t /*ceilz*/,
                                                 int32_t /*rotation*/, bool /*isQuarter*/,
                                                 RailProject*& inNewRail) {
    // The planned piece cannot be cancelled.
    auto lockCancel = [&] {
        if (inNewRail) SetTapAreas(inNewRail->cancelButton.get(), false);
    };
    if (IsStep(Step::Step2BuildRail)) {
        // Locked at once, so no second piece can be dragged out while the first is being built.
        if (ButtonScript* b = ButtonRailQuarter.get()) b->SetEnabled(false);
        lockCancel();
        ClickNext();
    } else if (IsStep(Step::Step4BuildAlternative)) {
        cnt_rails += 1;
        // Bit 1 marks the target at (8, 7) as planned and bit 2 the one at (6, 5). NeedRailStick
        // reads them: after the piece at (8, 7) the value is 1, and just (6, 5) still holds the
        // ghost.
        curStick |= ceilx == 8 ? 1 : 2;
        lockCancel();
        if (cnt_rails >= 2) {
            if (ButtonScript* b = ButtonRailStraight.get()) b->SetEnabled(false);
            ClickNext();
        }
    }
}

void LevelTutorial_fast::OnRailStartBuild(int32_t, int32_t, int32_t, bool) {
    // Run at each start of a build, so the signals and arrows present by then are untappable again
    // until a step asks for them.
    SetTapAreasOfTagged(*scene(), "Svetofor", false);
    SetTapAreasOfTagged(*scene(), "Switch", false);
    if (Rail* junction = RailAt(7, 6, 315, true)) {
        // The references are taken here because the arrows belong to junctions that the player's
        // own pieces form. A part that is absent leaves the earlier reference in place.
        if (junction->begSvetofor) svetofor = junction->begSvetofor->gameObject();
        if (junction->colliderEndSwitch) switch_bottom = junction->colliderEndSwitch->gameObject();
    }
    if (Rail* fixed = RailAt(7, 6, 225, true); fixed && fixed->colliderBegSwitch)
        switch_top = fixed->colliderBegSwitch->gameObject();
}

void LevelTutorial_fast::OnRailFinishBuild(int32_t, int32_t, int32_t, bool) {
    if (IsStep(Step::Step3WaitTrain)) {
        OnStartStep();
    } else if (IsStep(Step::Step5SwitchToAnotherPath)) {
        // Step 4 closes with the count at 2. The first finished piece makes it 1, and the second
        // finds was == 1, makes it 0 and opens step 5.
        const int32_t was = cnt_rails;
        cnt_rails -= 1;
        if (was == 1) OnStartStep();
    }
}

ListOfRails::TypeOfRails LevelTutorial_fast::CanRailBuild(int32_t ceilx, int32_t ceilz,
                                                          int32_t /*rotation*/,
                                                          bool /*isQuarter*/) {
    // The cell alone decides. Rotation and shape need no test, since each step unlocks a single
    // rail button. Once a step closes, curStep has moved on and its cells are refused too.
    const bool allowed = (IsStep(Step::Step2BuildRail) && ceilx == 7 && ceilz == 6) ||
                         (IsStep(Step::Step4BuildAlternative) &&
                          ((ceilx == 8 && ceilz == 7) || (ceilx == 6 && ceilz == 5)));
    return allowed ? ListOfRails::TypeOfRails::rail : ListOfRails::TypeOfRails::disabled;
}

bool LevelTutorial_fast::NeedRailStick(int32_t ceilx, int32_t ceilz, int32_t ceilxnew,
                                       int32_t ceilznew) {
    // Holds the ghost on the target while the pointer strays up to two cells: from (7, 6) a move
    // to (9, 8) sticks, and one to (10, 6) lets go.
    if (IsStep(Step::Step2BuildRail))
        return ceilx == 7 && ceilz == 6 && Near(ceilxnew, 7) && Near(ceilznew, 6);
    if (!IsStep(Step::Step4BuildAlternative)) return false;
    auto openTarget = [this](int32_t x, int32_t z) {
        return (x == 8 && z == 7 && !(curStick & 1)) || (x == 6 && z == 5 && !(curStick & 2));
    };
    // A move straight to the other open target has to pass. (8, 7) and (6, 5) are two cells apart
    // on each axis, so the nearness test below would hold the ghost and keep it from crossing
    // over.
    if (openTarget(ceilxnew, ceilznew) || !openTarget(ceilx, ceilz)) return false;
    return Near(ceilxnew, ceilx) && Near(ceilznew, ceilz);
}

void LevelTutorial_fast::OnTrainCrashed() {
    // Crashes before step 7 has closed are ignored. The 3 s let the crash play out before the game
    // freezes, and ScheduleStep turns a report from each train into one opening.
    if (IsStep(Step::Step8TrainCrashedNeedRepair)) ScheduleStep(3);
}

void LevelTutorial_fast::OnTrainArchieved(ColorOfTrain, const std::vector<int32_t>*, ColorOfTrain) {
    // Any arriving train opens step 7, whatever its colour. Further arrivals while it is open do
    // nothing, because OnStartStep returns when the overlay is shown.
    if (IsStep(Step::Step7TrainHasReached)) OnStartStep();
}

void LevelTutorial_fast::OnCrashFixed() {
    // curStep reaches this value when the player picks the city in step 8, so the repair that
    // follows leads to the closing step 2 s later.
    if (IsStep(Step::Step9TutorialFinished)) ScheduleStep(2);
}

}  // namespace game
