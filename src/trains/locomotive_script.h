#pragma once
// The locomotive, and the brain of its train. Every frame it accelerates, asks the track how far
// it may go, moves itself and its carriages, reserves the joints ahead and releases those behind,
// keeps the city it occupies marked busy, and decides what happens at the end of the line:
// reverse at a dead end, a switch set against it, a red light (not the express) or the wrong
// city; delivery at its own city. It also paints the train, cycles the express's colours,
// carries the speed-up sign and drives the smoke.
//
// Units: distances are world units along the track, speeds world units per second, time the
// scaled game clock. Created by the level controller (startup::AppendTrain / UnserializeTrain),
// which sets the fields marked "set by the creator". The locomotive owns its carriages and its
// speed-up sign: they are destroyed with it. Pieces and cities are shared and only referenced.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "level/level_serializer.h"
#include "track/color_of_train.h"
#include "track/i_rail_for_movement.h"
#include "track/rail.h"
#include "trains/i_crash_carriage.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class CarriageScript;
class SmokeFromLoco;
class SpeedUpButton;
class startup;

class LocomotiveScript : public engine::Component, public ICrashCarriage {
  public:
    using ColorOfTrain = game::ColorOfTrain;

    // Top speed and force of every sped-up train.
    static constexpr float kSpeedUpMaxSpeed = 60;
    static constexpr float kSpeedUpForce = 370;

    float fCurSpeed = 0;
    float fMaxSpeed = 15;  // template value
    float fForce = 50;     // template value
    // Index in startup::prefabLocomotives; 50 for the repair locomotive. Template value.
    int32_t iPrefabNum = 0;
    float full_distance = 0;  // travelled since creation; drives the bobbing
    float position_on_rail = 0;
    engine::Ref<IRailForMovement> cur_rail;  // set by the creator
    // +1 towards the piece's end, -1 towards its beginning.
    int8_t direction_onrail = 1;
    // +1 while the locomotive leads, -1 while the train runs backwards, last carriage first.
    int8_t direction = 1;
    // The carriages, nearest first (set by the creator), and the last of them.
    std::vector<engine::Ref<CarriageScript>> listCarriages;
    engine::Ref<CarriageScript> lastCarriage;
    // Reservations (see Rail::CheckRailForBlock): pieces whose beg / end joint this train
    // holds, and pieces whose removal it forbids (one count each).
    RailSet blocked_rails_beg;
    RailSet blocked_rails_end;
    RailSet blocked_rails_remove;
    float length_of_end_point = 4.2f;  // reference point to front end; template value
    ColorOfTrain m_curColor = ColorOfTrain::unknown;  // destination; repair on the repair template
    // The city whose pieces the train occupies (counted once in its countTrains), or unknown.
    ColorOfTrain curRailColor = ColorOfTrain::unknown;
    float fDistance = 0;  // to travel in the current frame
    engine::Ref<SmokeFromLoco> smoke;
    int32_t iForMulticolor = 0;                         // colour-cycle index of the express
    engine::Ref<engine::MeshRenderer> colorPartOfLoco;  // painted in the train's colour
    engine::Ref<startup> st;                            // set by the creator
    engine::Vector3 endPointOfCrash{0}, curPointOfCrash{0};
    float distanceCrash = 0, curdistance = 0;
    bool bCrash = false;
    engine::Ref<SpeedUpButton> sb;
    // fForce and fMaxSpeed before the active speed-up; both 0 when none is active.
    float fPrevForce = 0, fPrevMaxSpeed = 0;

    void Awake() override;
    void Update() override;
    // Collisions with other trains' vehicles (tag "Carriage") and crash sites (tag "Crash").
    void OnTriggerEnter(engine::Collider& other) override;

    // ICrashCarriage.
    void SetCrashTrain(engine::Vector3 crashPoint) override;
    bool HasLoco(const LocomotiveScript* loco) const override { return loco == this; }
    bool isCrashing() const override { return bCrash; }
    Rail* GetCurRail() const override { return Rail::AsRail(cur_rail); }

    // At a city piece, after the whole train has left the field moving away from it: delivers
    // (true, the train is destroyed), turns back at a city of another colour (false), or absorbs
    // a repair train at any city (true).
    bool CheckColorAndDo();
    // Starts again from speed 0 the other way; ends an active speed-up.
    void InvertTrain();
    // Travels fDistance: the locomotive and each carriage, reservations, change of piece with
    // the city counts, pose, the speed-up sign.
    void MoveAllTrain();
    // Releases every reservation and removal count the train holds (the sets stay as they are).
    void UnblockRailsUnderTrain();
    // Unregisters the train, releases its pieces and destroys its objects (end of frame).
    void DestroyAllTrain();

    // Sets the destination and paints the train with texture (carriages numbered 1, 2, ...);
    // finds the smoke emitter; an express gets its siren and starts its colour cycle.
    void SetColorOfAllTrain(ColorOfTrain inColor, std::shared_ptr<engine::Material> texture);
    // One step of the express's colour cycle (every second): the six city colours shift one
    // place along the train.
    void SetMulticolor();

    // The per-train speed-up sign: shown while the speed-up mode is on.
    void ShowSpeedUpButton();
    void RemoveSpeedUpButton();
    // The sign was tapped: top speed 60 and force 370 until the next reversal.
    void ClickSpeedUp();

    // Level save. UnSerialize runs after the carriages were created and painted: the template's
    // speed and force stay (no speed-up survives), the current speed is capped at the template's
    // top speed, reservation keys whose piece is not found are skipped.
    LevelSerializer::LocomotiveInfo Serialize() const;
    void UnSerialize(const LevelSerializer::LocomotiveInfo& li);

    // Number of carriages (the list may hold dead entries only after a crash).
    int32_t CarriageCount() const { return static_cast<int32_t>(listCarriages.size()); }

  private:
    void CheckExit();
    // The carriage at the rear while the locomotive leads (the last one); null without carriages.
    CarriageScript* Tail() const;
    void ShowColorSymbol(ColorOfTrain c);
    void FindPlate();
    void PaintLoco(const std::shared_ptr<engine::Material>& m);

    // The roof plate with the colour symbol; kept facing the level camera as the train turns.
    engine::Ref<engine::GameObject> symbolPlate_;
    engine::Ref<engine::MeshRenderer> plateRenderer_;
    bool sirenAdded_ = false;
    // Delivered or absorbed: the objects go at the end of the frame; nothing more happens.
    bool bGone_ = false;
};

}  // namespace game
