/*
 * Drives one train from its locomotive. Each frame Update raises the speed, asks the track at the
 * leading end whether the train must stop, and lets MoveAllTrain shift the vehicles, the joint
 * reservations and the city count; then the train drives on, leaves the field through a city,
 * turns back or, as an express, crashes. A crash or a delivery ends the driving for good:
 * SetCrashTrain switches Update to the crash flight, while DestroyAllTrain sets bGone_ so that
 * nothing more runs before the objects go. Both give back the reservations exactly once.
 */
#include "trains/locomotive_script.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "progress/game_money.h"
#include "progress/sound_manager.h"
#include "trains/carriage_script.h"
#include "trains/city_occupancy.h"
#include "trains/crash_flight.h"
#include "trains/crash_info.h"
#include "trains/list_of_trains.h"
#include "trains/rail_code.h"
#include "trains/smoke_from_loco.h"
#include "trains/speed_up_button.h"
#include "trains/vehicle_contact.h"

namespace game {

namespace {

// The key shared by Invoke and CancelInvoke; the two must match or the colour cycle could not be
// stopped.
constexpr const char* kMulticolorCall = "SetMulticolor";
constexpr const char* kSirenaPrefabName = "SirenaPrefab";
constexpr const char* kSpeedUpPrefabName = "SpeedUpButtonPrefab";

// The level camera's rotation: the roof plate turns its face (-Z of its own frame) to it.
const engine::Quaternion kFacingLevelCamera = engine::Euler(20.5f, 90.0f, 0.0f);

// -1 past the near edge of the field, +1 past the far edge, 0 on the field; lengthOfEndPoint
// keeps the whole vehicle beyond the edge.
int EdgePassed(float z, float lengthOfEndPoint) {
    // With a length of 4.2 the limits are about -6.42 and 106.42 (4.2 / 1.1 is about 3.82, added
    // to the margins of 2.6 and 102.6).
    const double zz = z;
    const double l = lengthOfEndPoint;
    if (zz < l / -1.1 - 2.6) return -1;
    if (zz > l / 1.1 + 102.6) return 1;
    return 0;
}

// Does nothing when the renderer or the material is missing, so the old material stays.
void Paint(const engine::Ref<engine::MeshRenderer>& r, const std::shared_ptr<engine::Material>& m) {
    if (r && m) r->SetSharedMaterial(m);
}

const char* SymbolName(ColorOfTrain c) {
    switch (c) {
        case ColorOfTrain::Red:
            return "Symbol1";
        case ColorOfTrain::Yellow:
            return "Symbol2";
        case ColorOfTrain::Green:
            return "Symbol3";
        case ColorOfTrain::Blue:
            return "Symbol4";
        case ColorOfTrain::Brown:
            return "Symbol5";
        case ColorOfTrain::Gray:
            return "Symbol6";
        case ColorOfTrain::multicolor:
            return "SymbolMulticolor";
        case ColorOfTrain::repair:
            return "SymbolRepair";
        default:
            return "";
    }
}

}  // namespace

void LocomotiveScript::Awake() {
    FindPlate();
}

// Called from Awake and from SetColorOfAllTrain, whichever comes first; once the plate is found,
// later calls return at once. A locomotive without a plate keeps both references empty, and their
// users check for that.
void LocomotiveScript::FindPlate() {
    if (symbolPlate_) return;
    if (engine::Transform* t = transform()->Find("SymbolPlate")) {
        symbolPlate_ = t->gameObject();
        plateRenderer_ = t->gameObject()->GetComponent<engine::MeshRenderer>();
    }
}

// Falls back to the end of the list when lastCarriage is not set yet or its object is gone. The
// result can still be null if that last entry is dead.
CarriageScript* LocomotiveScript::Tail() const {
    if (CarriageScript* c = lastCarriage.get()) return c;
    return listCarriages.empty() ? nullptr : listCarriages.back().get();
}

// ---- the per-frame step ----

void LocomotiveScript::Update() {
    const float dt = engine::Time::deltaTime;
    // From the crash on, the flight replaces driving altogether; curdistance is its progress
    // towards distanceCrash.
    if (bCrash) {
        StepCrashFlight(*transform(), endPointOfCrash, distanceCrash, curdistance, dt);
        // SetCrashTrain passed false here at the start of the flight. Passing true on the way down
        // lets OnTriggerEnter remove the vehicle when it meets a crash site; otherwise it goes
        // once it has sunk.
        if (CrashFlightDescending(distanceCrash, curdistance))
            SetVehicleTrigger(*gameObject(), true);
        if (CrashFlightSunk(distanceCrash, curdistance)) {
            RemoveSpeedUpButton();
            scene()->Destroy(gameObject());
        }
        return;
    }
    if (bGone_ || !cur_rail) return;

    const int32_t n = CarriageCount();
    // The divisor is the number of carriages plus 2: with force 50, three carriages and a frame of
    // 0.02 s the speed grows by 0.02 * 50 / 5 = 0.2, up to fMaxSpeed.
    if (fCurSpeed < fMaxSpeed) {
        // A longer train accelerates more slowly.
        fCurSpeed += dt * fForce / static_cast<float>(n + 2);
        if (fCurSpeed > fMaxSpeed) fCurSpeed = fMaxSpeed;
    }
    if (smoke) smoke->SetSpeedLoco(fCurSpeed, direction);
    fDistance = dt * fCurSpeed;

    const bool bIgnoreSvetofor = m_curColor == ColorOfTrain::multicolor;
    bool stop;
    CarriageScript* last = Tail();
    // The leading end: the piece and the direction that decide whether the train turns back.
    Rail* ahead;
    int8_t aheadDirection;
    // When the train runs backwards its last carriage meets the track first, so the question is
    // put for that carriage's piece, position and length. Without a usable last carriage the
    // locomotive answers for itself.
    if (direction == -1 && last && last->cur_rail) {
        stop = last->cur_rail->CheckNeedInvertTrain(last->position_on_rail, last->direction_onrail,
                                                    last->length_of_end_point, fDistance,
                                                    bIgnoreSvetofor);
        ahead = last->GetCurRail();
        aheadDirection = last->direction_onrail;
    } else {
        stop = cur_rail->CheckNeedInvertTrain(position_on_rail, direction_onrail,
                                              length_of_end_point, fDistance, bIgnoreSvetofor);
        ahead = GetCurRail();
        aheadDirection = direction_onrail;
    }

    if (!stop) {
        MoveAllTrain();
        CheckExit();
        return;
    }
    // The train still makes this frame's move before it crashes or turns back. The piece in ahead
    // was taken before the move, because MoveAllTrain may change the current piece.
    MoveAllTrain();
    if (m_curColor == ColorOfTrain::multicolor) {
        // The express never turns back: it crashes where it stands.
        engine::Vector3 point =
            transform()->TransformPoint(engine::Vector3(length_of_end_point, 0, 0));
        // The crash point is the locomotive's front end in world space, brought down to height 0.
        // Both rail arguments are the same piece, as no second train is involved.
        point.y = 0;
        Rail* here = GetCurRail();
        if (startup* s = st.get()) s->AppendCrash(point, true, here, here);
        SetCrashTrain(point);
        return;
    }
    // The player sees which switch or light it was.
    if (ahead) ahead->CueTurnBack(aheadDirection);
    InvertTrain();
    // Update already reported the old speed and direction to the smoke this frame; this passes on
    // speed 0 and the new direction at once.
    if (smoke) smoke->SetSpeedLoco(fCurSpeed, direction);
}

// Acts only on a city piece, with the locomotive and the last carriage past the same edge, so a
// train is never delivered while part of it is still on the field.
void LocomotiveScript::CheckExit() {
    const Rail* rail = GetCurRail();
    if (!rail || rail->cl == ColorOfTrain::unknown) return;
    const int edge = EdgePassed(transform()->position().z, length_of_end_point);
    if (edge == 0) return;
    if (const CarriageScript* last = Tail();
        last && EdgePassed(last->transform()->position().z, last->length_of_end_point) != edge)
        return;
    const ListOfCities::CityInfo* city = ListOfCities::GetInstance()->GetCity(rail->cl);
    // The direction test also keeps a refused train from being judged again every frame:
    // InvertTrain flips direction_onrail, which then no longer equals directionToExit while the
    // train drives back.
    if (city && direction_onrail == city->directionToExit) CheckColorAndDo();
}

bool LocomotiveScript::CheckColorAndDo() {
    const Rail* rail = GetCurRail();
    const ColorOfTrain cityColor = rail ? rail->cl : ColorOfTrain::unknown;
    if (cityColor == m_curColor || m_curColor == ColorOfTrain::multicolor) {
        // Pay is carriages plus 4, tripled for an express: three carriages earn 7, or 21 on an
        // express.
        const int32_t k = m_curColor == ColorOfTrain::multicolor ? 3 : 1;
        GameMoney& gm = GameMoney::GetInstance();
        gm.IncrementMoney((CarriageCount() + 4) * k, "delivery");
        gm.IncrementCount();
        // The city count has to be given back here, since DestroyAllTrain releases only the rail
        // reservations. Clearing curRailColor records that the train no longer counts anywhere.
        RemoveTrainFromCity(cityColor);
        curRailColor = ColorOfTrain::unknown;
        std::vector<int32_t> types;
        types.reserve(listCarriages.size());
        for (const auto& c : listCarriages)
            if (c) types.push_back(c->iPrefabNum);
        ListOfTrains::GetInstance()->OnTrainArchieved(m_curColor, &types, cityColor);
        SoundManager::PlayGameFinishTrain();
        DestroyAllTrain();
        return true;
    }
    // A refused train stays counted in the city; MoveAllTrain takes it off when the train is back
    // on a piece without a city colour.
    if (m_curColor != ColorOfTrain::repair) {
        InvertTrain();
        return false;
    }
    // A repair train is taken in by any city, without pay and without adding to the delivery
    // count.
    RemoveTrainFromCity(cityColor);
    curRailColor = ColorOfTrain::unknown;
    ListOfTrains::GetInstance()->OnTrainArchieved(ColorOfTrain::repair, nullptr, cityColor);
    DestroyAllTrain();
    return true;
}

void LocomotiveScript::MoveAllTrain() {
    // The position on the piece rises or falls with direction_onrail, while full_distance only
    // adds up the way travelled.
    position_on_rail += fDistance * static_cast<float>(direction_onrail);
    full_distance += fDistance;
    for (const auto& c : listCarriages)
        if (CarriageScript* cs = c.get()) cs->MoveCarriage(fDistance);

    // Reservations: the leading end takes the joint ahead, the trailing end gives back the one
    // behind.
    CarriageScript* last = Tail();
    Rail* own = GetCurRail();
    // Both helpers skip a missing piece and pass the same three sets, so what one end reserves the
    // other end can later release.
    auto block = [this](Rail* r, float p, int8_t d, float l) {
        if (r)
            r->CheckRailForBlock(p, d, l, blocked_rails_beg, blocked_rails_end,
                                 blocked_rails_remove);
    };
    auto unblock = [this](Rail* r, float p, int8_t d, float l) {
        if (r)
            r->CheckRailForUnblock(p, d, l, blocked_rails_beg, blocked_rails_end,
                                   blocked_rails_remove);
    };
    // With direction 1 the locomotive reserves and the last carriage releases; running backwards
    // they swap roles. A lone locomotive does both itself.
    if (direction == 1) {
        block(own, position_on_rail, direction_onrail, length_of_end_point);
        if (last)
            unblock(last->GetCurRail(), last->position_on_rail, last->direction_onrail,
                    last->length_of_end_point);
        else
            unblock(own, position_on_rail, direction_onrail, length_of_end_point);
    } else {
        unblock(own, position_on_rail, direction_onrail, length_of_end_point);
        if (last)
            block(last->GetCurRail(), last->position_on_rail, last->direction_onrail,
                  last->length_of_end_point);
        else
            block(own, position_on_rail, direction_onrail, length_of_end_point);
    }

    if (cur_rail->MoveToNewRailIfNeed(position_on_rail, direction_onrail, cur_rail)) {
        // A city counts the train from its front's entry to its rear's exit.
        const Rail* now = GetCurRail();
        const ColorOfTrain cl = now ? now->cl : ColorOfTrain::unknown;
        const bool noCarriages = listCarriages.empty();
        // Running forwards, the locomotive is first in, so it reports the entry; running
        // backwards, it is last out, so it reports the exit. A lone locomotive reports both. The
        // curRailColor tests keep the train from being counted or taken off twice while it passes
        // over several pieces of one city.
        if ((noCarriages || direction == 1) && cl != ColorOfTrain::unknown &&
            curRailColor == ColorOfTrain::unknown) {
            curRailColor = cl;
            AddTrainToCity(cl);
        }
        if ((noCarriages || direction == -1) && cl == ColorOfTrain::unknown &&
            curRailColor != ColorOfTrain::unknown) {
            RemoveTrainFromCity(curRailColor);
            curRailColor = ColorOfTrain::unknown;
        }
    }
    // The change of piece can leave the locomotive without one; it then keeps its last pose.
    if (!cur_rail) return;
    // The product tells which way the locomotive faces along the piece. InvertTrain flips both
    // factors, so it stays the same, for example 1 * 1 and then -1 * -1, and the locomotive backs
    // up instead of spinning round.
    cur_rail->GetMovement(position_on_rail, transform(),
                          static_cast<int8_t>(direction_onrail * direction), full_distance,
                          fMaxSpeed);
    // Must follow GetMovement, because the plate is a child and turns with the locomotive.
    if (symbolPlate_) symbolPlate_->transform()->SetRotation(kFacingLevelCamera);
    // The sign is created without a parent, so it has to be moved along by hand.
    if (sb) sb->transform()->SetPosition(transform()->position());
}

void LocomotiveScript::InvertTrain() {
    if (fPrevForce > 0) {
        // A speed-up lasts until the train reverses.
        fForce = fPrevForce;
        fMaxSpeed = fPrevMaxSpeed;
        fPrevForce = 0;
        fPrevMaxSpeed = 0;
        // ClickSpeedUp hid the sign; with the speed-up over it can be tapped again.
        if (sb) sb->gameObject()->SetActive(true);
    }
    fCurSpeed = 0;
    direction = static_cast<int8_t>(-direction);
    direction_onrail = static_cast<int8_t>(-direction_onrail);
    // The carriages flip along with the locomotive, but the list keeps its order; Tail is then the
    // leading end.
    for (const auto& c : listCarriages)
        if (CarriageScript* cs = c.get())
            cs->direction_onrail = static_cast<int8_t>(-cs->direction_onrail);
}

// The sets keep their entries, so a second call would release everything twice. The callers
// prevent that through bGone_ and bCrash.
void LocomotiveScript::UnblockRailsUnderTrain() {
    for (const auto& r : blocked_rails_beg.items())
        if (r) r->UnlockBeg();
    for (const auto& r : blocked_rails_end.items())
        if (r) r->UnlockEnd();
    for (const auto& r : blocked_rails_remove.items())
        if (r) r->UnlockRailRemove();
}

void LocomotiveScript::DestroyAllTrain() {
    if (bGone_) return;
    // Destruction waits for the end of the frame; until then this flag stops Update,
    // OnTriggerEnter and a second call.
    bGone_ = true;
    if (m_curColor == ColorOfTrain::multicolor) CancelInvoke(kMulticolorCall);
    RemoveSpeedUpButton();
    ListOfTrains::GetInstance()->RemoveTrain(this);
    UnblockRailsUnderTrain();
    for (const auto& c : listCarriages)
        if (CarriageScript* cs = c.get()) scene()->Destroy(cs->gameObject());
    scene()->Destroy(gameObject());
}

// ---- colours ----

void LocomotiveScript::PaintLoco(const std::shared_ptr<engine::Material>& m) {
    Paint(colorPartOfLoco, m);
    Paint(plateRenderer_, m);
}

void LocomotiveScript::ShowColorSymbol(ColorOfTrain c) {
    if (!symbolPlate_) return;
    const std::string wanted = SymbolName(c);
    // Switches only children whose names begin with "Symbol", leaving one matching name on; other
    // parts of the plate are not touched.
    for (engine::Transform* ch : symbolPlate_->transform()->children()) {
        engine::GameObject* g = ch->gameObject();
        if (g->name.rfind("Symbol", 0) == 0) g->SetActive(g->name == wanted);
    }
}

void LocomotiveScript::SetColorOfAllTrain(ColorOfTrain inColor,
                                          std::shared_ptr<engine::Material> texture) {
    // Painted by a scene builder, before Awake has run.
    FindPlate();
    m_curColor = inColor;
    PaintLoco(texture);
    // The number follows the place in the list, so a dead entry leaves a gap instead of shifting
    // the carriages behind it.
    int32_t place = 1;
    for (const auto& c : listCarriages) {
        if (CarriageScript* cs = c.get()) {
            Paint(cs->colorPartOfCarriage, texture);
            cs->num = place;
        }
        ++place;
    }
    lastCarriage = listCarriages.empty() ? engine::Ref<CarriageScript>() : listCarriages.back();
    if (engine::Transform* t = transform()->Find("Particle System"))
        if (auto* s = t->gameObject()->GetComponent<SmokeFromLoco>()) smoke = s;
    ShowColorSymbol(inColor);
    if (inColor == ColorOfTrain::multicolor) {
        // Painting may be repeated, but the siren is added once. It hangs on the locomotive itself
        // if there is no "SirenaPlace".
        if (!sirenAdded_) {
            sirenAdded_ = true;
            engine::Transform* place = transform()->Find("SirenaPlace");
            scene()->Instantiate(engine::Resources::LoadPrefab(kSirenaPrefabName),
                                 place ? place : transform());
        }
        // One cycle, however often the train is painted.
        CancelInvoke(kMulticolorCall);
        SetMulticolor();
    }
}

// The index carries on from vehicle to vehicle and from call to call. With two carriages and the
// index at 0, the vehicles get colours 1, 2 and 3, and a second later 4, 5 and 0.
void LocomotiveScript::SetMulticolor() {
    const startup* s = st.get();
    auto next = [this, s]() -> std::shared_ptr<engine::Material> {
        iForMulticolor = (iForMulticolor + 1) % 6;
        // Without a startup object there is no material and Paint leaves the vehicles as they are,
        // though the index still moves.
        return s ? s->StationsColor2[static_cast<size_t>(iForMulticolor)] : nullptr;
    };
    PaintLoco(next());
    for (const auto& c : listCarriages) {
        // Taken before the carriage is checked, so a dead entry still uses up its colour.
        std::shared_ptr<engine::Material> m = next();
        if (CarriageScript* cs = c.get()) Paint(cs->colorPartOfCarriage, m);
    }
    // Each step books the next one; SetCrashTrain and DestroyAllTrain break the chain.
    Invoke(
        kMulticolorCall, [this] { SetMulticolor(); }, 1.0f);
}

// ---- the speed-up sign ----

void LocomotiveScript::ShowSpeedUpButton() {
    // A sign that already exists is kept, so repeated calls do not stack signs.
    if (sb) return;
    engine::GameObject* g =
        scene()->Instantiate(engine::Resources::LoadPrefab(kSpeedUpPrefabName),
                             transform()->position(), engine::Quaternion(1, 0, 0, 0));
    if (!g) return;
    auto* button = g->GetComponent<SpeedUpButton>();
    if (!button) {
        scene()->Destroy(g);
        return;
    }
    button->parent_loco = this;
    sb = button;
    // A train already sped up shows its sign again only when it reverses.
    if (fPrevForce > 0) g->SetActive(false);
}

void LocomotiveScript::RemoveSpeedUpButton() {
    if (SpeedUpButton* b = sb.get()) scene()->Destroy(b->gameObject());
    // Dropping the reference at once makes further calls in the same frame harmless, as the object
    // itself lasts until the frame ends.
    sb.Reset();
}

void LocomotiveScript::ClickSpeedUp() {
    // A second tap before the train reverses keeps the template values to return to.
    if (fPrevForce <= 0) {
        fPrevForce = fForce;
        fPrevMaxSpeed = fMaxSpeed;
    }
    fMaxSpeed = kSpeedUpMaxSpeed;
    fForce = kSpeedUpForce;
    if (sb) sb->gameObject()->SetActive(false);
}

// ---- collisions ----

void LocomotiveScript::OnTriggerEnter(engine::Collider& other) {
    if (bGone_) return;
    engine::GameObject* og = other.gameObject();
    const bool isSite = og->CompareTag("Crash");
    if (!bCrash) {
        if (og->CompareTag("Carriage")) {
            CrashIntoVehicle(*this, this, transform()->position(), other, st.get());
        } else if (isSite) {
            if (m_curColor == ColorOfTrain::repair) {
                // Two repair trains on one site in one frame clear it once.
                if (og->destroyPending()) return;
                if (auto* site = og->GetComponent<CrashInfo>())
                    ListOfTrains::GetInstance()->OnCrashFixed(site);
                scene()->Destroy(og);
                GameMoney::GetInstance().IncrementMoney(-1, "wreck cleared");
                // The repair train pays 1, stops and then accelerates again in the same direction.
                fCurSpeed = 0;
                return;
            }
            RunIntoCrashSite(*this, *og, st.get());
        }
    }
    // A crashing vehicle vanishes on the site it reaches.
    if (bCrash && isSite) {
        RemoveSpeedUpButton();
        scene()->Destroy(gameObject());
    }
}

void LocomotiveScript::SetCrashTrain(engine::Vector3 crashPoint) {
    // These three steps may run again on a train that is already crashing; repeating them changes
    // nothing. The guard below protects what must happen once: releasing reservations, leaving the
    // city and paying.
    RemoveSpeedUpButton();
    if (m_curColor == ColorOfTrain::multicolor) CancelInvoke(kMulticolorCall);
    ListOfTrains::GetInstance()->RemoveTrain(this);
    if (bCrash || bGone_) return;

    if (smoke) smoke->gameObject()->SetActive(false);
    UnblockRailsUnderTrain();
    if (curRailColor != ColorOfTrain::unknown) {
        RemoveTrainFromCity(curRailColor);
        curRailColor = ColorOfTrain::unknown;
    }
    // One per vehicle.
    GameMoney::GetInstance().IncrementMoney(-(CarriageCount() + 1), "crash");

    const engine::Vector3 pos = transform()->position();
    endPointOfCrash = crashPoint;
    bCrash = true;
    curPointOfCrash = pos;
    distanceCrash = glm::distance(crashPoint, pos);
    curdistance = 0;
    SetVehicleTrigger(*gameObject(), false);

    // A crashing locomotive no longer calls MoveCarriage, so each carriage is enabled and gets its
    // own start point and distance to the common crash point.
    for (const auto& c : listCarriages) {
        CarriageScript* cs = c.get();
        if (!cs) continue;
        const engine::Vector3 cp = cs->transform()->position();
        cs->SetEnabled(true);
        cs->bCrash = true;
        cs->endPointOfCrash = crashPoint;
        cs->curPointOfCrash = cp;
        cs->distanceCrash = glm::distance(crashPoint, cp);
        cs->curdistance = 0;
        SetVehicleTrigger(*cs->gameObject(), false);
        // Still on the hidden city rail, far outside the field: nothing to see fly.
        if (cp.x > 500) scene()->Destroy(cs->gameObject());
    }
    if (pos.x > 500) {
        RemoveSpeedUpButton();
        scene()->Destroy(gameObject());
    }
}

// ---- level save ----

LevelSerializer::LocomotiveInfo LocomotiveScript::Serialize() const {
    LevelSerializer::LocomotiveInfo li;
    li.fCurSpeed = fCurSpeed;
    li.fMaxSpeed = fMaxSpeed;
    li.fForce = fForce;
    li.iPrefabNum = iPrefabNum;
    li.full_distance = full_distance;
    li.position_on_rail = position_on_rail;
    if (const Rail* r = GetCurRail()) li.cur_rail = RailCode(*r);
    li.direction_onrail = direction_onrail;
    li.direction = direction;
    li.listCarriages.reserve(listCarriages.size());
    for (const auto& c : listCarriages)
        if (const CarriageScript* cs = c.get()) li.listCarriages.push_back(cs->Serialize());
    li.blocked_rails_beg = RailCodes(blocked_rails_beg);
    li.blocked_rails_end = RailCodes(blocked_rails_end);
    li.blocked_rails_remove = RailCodes(blocked_rails_remove);
    li.length_of_end_point = length_of_end_point;
    li.m_curColor = m_curColor;
    li.curRailColor = curRailColor;
    RecordPose(*transform(), li);
    return li;
}

void LocomotiveScript::UnSerialize(const LevelSerializer::LocomotiveInfo& li) {
    // The template's top speed and force stay: no speed-up survives a restore.
    fCurSpeed = std::min(li.fCurSpeed, fMaxSpeed);
    iPrefabNum = li.iPrefabNum;
    full_distance = li.full_distance;
    position_on_rail = li.position_on_rail;
    direction_onrail = li.direction_onrail;
    direction = li.direction;
    length_of_end_point = li.length_of_end_point;
    m_curColor = li.m_curColor;
    curRailColor = li.curRailColor;
    cur_rail = RailFromCode(li.cur_rail);
    // Records are matched to carriages by place; surplus ones on either side are ignored.
    for (size_t i = 0; i < listCarriages.size() && i < li.listCarriages.size(); ++i)
        if (CarriageScript* cs = listCarriages[i].get()) cs->UnSerialize(li.listCarriages[i]);
    // Filling the sets is not enough: the pieces must be locked again as well, so that
    // UnblockRailsUnderTrain later releases what was really taken.
    for (int32_t code : li.blocked_rails_beg)
        if (Rail* r = RailFromCode(code)) {
            blocked_rails_beg.Add(r);
            r->LockBeg();
        }
    for (int32_t code : li.blocked_rails_end)
        if (Rail* r = RailFromCode(code)) {
            blocked_rails_end.Add(r);
            r->LockEnd();
        }
    // The removal count goes up only when Add accepts the piece, so a repeated code cannot add a
    // count that the single release per entry would leave behind.
    for (int32_t code : li.blocked_rails_remove)
        if (Rail* r = RailFromCode(code); r && blocked_rails_remove.Add(r)) r->BlockRailRemove();
}

}  // namespace game
