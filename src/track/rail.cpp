/*
 * Runs one piece of track at play time: its links to neighbours, the trains' path over it,
 * switches, locks and lights. Each end holds up to two links plus the active one, which movement
 * follows; helpers take a Side, through which they change that end's fields. Position runs from 0
 * at beg to GetMaxLength() at end, and direction is 1 or -1 along it. A switch belongs to the
 * trunk, the piece with two links at an end, while its arrow and tap area sit on the branches.
 * Trains lock both sides of a joint through CheckRailForBlock and must pass the same sets to
 * CheckRailForUnblock to release it.
 */
#include "track/rail.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/rail_city_link.h"
#include "track/svetofor.h"
#include "track/turn_back_cue.h"

namespace game {

namespace {

// This and the next three helpers skip an empty reference, so a piece without an arrow, tap area
// or buffer stop needs no test at the call.
void ShowArrow(const engine::Ref<engine::MeshRenderer>& r, bool on) {
    if (r) r->SetEnabled(on);
}
void SetArrowMaterial(const engine::Ref<engine::MeshRenderer>& r,
                      const std::shared_ptr<engine::Material>& m) {
    if (r && m) r->SetSharedMaterial(m);
}
void EnableTapArea(const engine::Ref<engine::Collider>& c, bool on) {
    if (c) c->SetEnabled(on);
}
void ShowObject(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
// Identity of a link and a piece: an empty (or dead) link equals only an empty one.
bool Same(const engine::Ref<IRailForMovement>& link, const IRailForMovement* r) {
    return link.get() == r;
}

}  // namespace

// ---- RailSet ----

bool RailSet::Add(Rail* r) {
    // The false for a duplicate matters: CheckRailForBlock raises the blocked-train count only
    // when the piece is new to the set.
    if (Contains(r)) return false;
    items_.emplace_back(r);
    return true;
}

// Returns whether the piece was in the set, which CheckRailForUnblock uses both as a condition and
// to keep the count balanced.
bool RailSet::Remove(const Rail* r) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->get() == r) {
            items_.erase(it);
            return true;
        }
    }
    return false;
}

bool RailSet::Contains(const Rail* r) const {
    for (const auto& i : items_)
        if (i.get() == r) return true;
    return false;
}

// ---- lifecycle and building ----

void Rail::Start() {
    SetEnabled(false);
}

bool Rail::SetPosition(int32_t ceilx, int32_t ceilz, int32_t rotation) {
    mceilx = ceilx;
    mceilz = ceilz;
    posx = Drag2::GetXFromCeilNum(ceilx);
    posz = Drag2::GetZFromCeilNum(ceilz);
    // Kept as a float, but whole degrees are stored exactly, so the comparisons with 45.0f and the
    // cast back to int32_t in Optimize are reliable.
    rotateAngle = static_cast<float>(rotation);
    return true;
}

// Fills link1 before link2 and refuses a third piece or one that is not a Rail. The other methods
// rely on this order: a filled link2 means the end is a junction.
bool Rail::AppendRailAt(Side s, IRailForBuild* in) {
    Rail* r = AsRail(in);
    if (!r) return false;
    if (s.link1) {
        if (s.link2) return false;
        s.link2 = r;
        return true;
    }
    s.link1 = r;
    // Only the first link becomes active; a second one leaves the selected way as it is.
    s.active = r;
    ShowObject(s.bufferStop, false);
    return true;
}

bool Rail::AppendBegRail(IRailForBuild* in_beg) {
    return AppendRailAt(BegSide(), in_beg);
}
bool Rail::AppendEndRail(IRailForBuild* in_end) {
    return AppendRailAt(EndSide(), in_end);
}
bool Rail::CheckAddRailBeg() const {
    return !beg1 || !beg2;
}
bool Rail::CheckAddRailEnd() const {
    return !end1 || !end2;
}

void Rail::Optimize() {
    // Changes nothing on the piece itself; it only passes the finished build on to the registry's
    // hook.
    ListOfRails::GetInstance()->NotifyRailFinishBuild(
        mceilx, mceilz, static_cast<int32_t>(rotateAngle), b_isQuarter);
}

// ---- movement ----

bool Rail::CheckNeedInvertTrain(float P, int8_t direction, float L, float& S,
                                bool bIgnoreSvetofor) const {
    // S is the step the train wants to make and L the distance from its position to its front. On
    // true, S is cut to what is left before the obstacle; on false it is untouched. With no link
    // at beg, P = 12, L = 5 and S = 10 put the front at 7, so S becomes 7.
    if (direction == -1) {
        const float front = P - L;
        if (!beg) {
            if (front - S <= 0) {
                S = front;
                return true;
            }
            return false;
        }
        if (beg->IsSwitchLocked(this)) {
            // Trains turn back 7 units short of a switch set against them.
            if (front - 7 - S <= 0) {
                // A front already within 7 units of the end would give a negative step, so the
                // train stops where it is.
                S = std::max(front - 7, 0.0f);
                return true;
            }
            return false;
        }
        // P > L exempts a train whose front is already on or past the end point, so a light
        // turning red then no longer holds it.
        if (!bIgnoreSvetofor && begSvetofor && P > L && !begSvetofor->isGreen && P - S <= L) {
            S = P - L;
            return true;
        }
        return false;
    }
    const float M = GetMaxLength();
    const float front = P + L;
    if (!end) {
        if (M <= front + S) {
            S = M - P - L;
            return true;
        }
        return false;
    }
    if (end->IsSwitchLocked(this)) {
        if (M <= front + 7 + S) {
            S = std::max(M - P - L - 7, 0.0f);
            return true;
        }
        return false;
    }
    if (bIgnoreSvetofor || !endSvetofor || endSvetofor->isGreen) return false;
    if (front >= M) return false;  // the front has already passed the light
    if (M <= front + S) {
        S = M - P - L;
        return true;
    }
    return false;
}

bool Rail::MoveToNewRailIfNeed(float& position, int8_t& direction,
                               engine::Ref<IRailForMovement>& newRail) const {
    if (position < 0) {
        IRailForMovement* next = beg.get();
        if (!next) {
            // Nothing beyond: the mover stays at the end point (the stop check never lets a
            // train get here).
            position = 0;
            return false;
        }
        // The overshoot carries over, so no distance is lost at the joint. At position -3, a next
        // piece 28 long entered at its end gives 25 and direction -1. The next piece also sets the
        // direction, since its beg may face either way.
        position = next->GetNewPos(this, -position, direction);
        newRail = next;
        return true;
    }
    const float length = GetMaxLength();
    if (position > length) {
        IRailForMovement* next = end.get();
        if (!next) {
            position = length;
            return false;
        }
        position = next->GetNewPos(this, position - length, direction);
        newRail = next;
        return true;
    }
    return false;
}

// Works out the pose for distance p from beg. The height swings 0.09 around 2.739 as
// verticalposition changes; max_speed_for_vertical_pos is a divisor and must not be zero.
void Rail::GetMovement(float p, engine::Transform* objTransform, int8_t direction,
                       float verticalposition, float max_speed_for_vertical_pos) {
    const float y =
        std::cos(verticalposition * 12.0f / max_speed_for_vertical_pos) * 0.09f + 2.739f;
    float x, z, yaw;
    if (b_isQuarter) {
        // An arc length p spans p * 180 / (radius * pi) degrees, counted from the beg bearing,
        // rotateAngle + 180. At rotation 45 beg lies at bearing 225, and the end a quarter turn on
        // at 315.
        const float deg = rotateAngle + 180.0f + p * 180.0f / (radius * 3.1415927f);
        current_angle_pos = deg * 0.017453292f;
        x = posx + radius * std::sin(current_angle_pos);
        z = posz + radius * std::cos(current_angle_pos);
        yaw = current_angle_pos * 57.29578f;
    } else {
        // Straight track runs diagonally, so each axis gets p / sqrt(2). Rotation 45 goes towards
        // -x and -z, the other towards +x and -z.
        const float s = rotateAngle == 45.0f ? -1.0f : 1.0f;
        x = posx + (p / 1.4142135f) * s;
        z = posz - p / 1.4142135f;
        // In both branches yaw is the travel heading less 90 degrees: a straight at rotation 45
        // heads for 225 and gets yaw 135.
        yaw = rotateAngle + 90.0f;
    }
    if (direction < 0) yaw += 180.0f;
    objTransform->SetPositionAndRotation(
        engine::Vector3(x, y, z), glm::angleAxis(yaw * engine::kDeg2Rad, engine::Vector3(0, 1, 0)));
}

// Turns a distance past the joint into a position here. A piece that is not the active link at beg
// is taken to come in at end, so callers should have ruled out a switch set against it.
float Rail::GetNewPos(const IRailForMovement* from_rail, float position,
                      int8_t& new_direction) const {
    if (Same(beg, from_rail)) {
        new_direction = 1;
        return position;
    }
    new_direction = -1;
    return GetMaxLength() - position;
}

// Only the active links count: a piece linked here but not selected finds the switch set against
// it.
bool Rail::IsSwitchLocked(const IRailForMovement* rfm) const {
    return !Same(beg, rfm) && !Same(end, rfm);
}

// ---- switches ----

bool Rail::FindSide(const IRailForMovement* rail, bool& isBeg) const {
    // Without this test a null would match the first empty slot. When the result is false, isBeg
    // is left unset and must not be read.
    if (!rail) return false;
    if (Same(beg1, rail) || Same(beg2, rail)) {
        isBeg = true;
        return true;
    }
    if (Same(end1, rail) || Same(end2, rail)) {
        isBeg = false;
        return true;
    }
    return false;
}

// Called on a branch, with the trunk as argument. Both branches of a junction can be tapped, but
// only the one called with true shows its arrow.
void Rail::SetSwitcher(const IRailForMovement* rail, bool bSwitch) {
    bool isBeg;
    if (!FindSide(rail, isBeg)) return;
    Side s = isBeg ? BegSide() : EndSide();
    EnableTapArea(s.tapArea, true);
    ShowArrow(s.arrow, bSwitch);
}

void Rail::EnableSwitchTapArea(const IRailForMovement* rail) {
    bool isBeg;
    if (!FindSide(rail, isBeg)) return;
    EnableTapArea(isBeg ? colliderBegSwitch : colliderEndSwitch, true);
}

void Rail::SetSwitcherOffWithCollider(const IRailForMovement* rail) {
    bool isBeg;
    if (!FindSide(rail, isBeg)) return;
    Side s = isBeg ? BegSide() : EndSide();
    EnableTapArea(s.tapArea, false);
    ShowArrow(s.arrow, false);
}

void Rail::SyncSide(Side s) {
    if (!s.link2) return;
    // The link that is not active, found by elimination; Switch relies on the same rule that
    // active equals link1 or link2.
    IRailForMovement* other = Same(s.active, s.link1.get()) ? s.link2.get() : s.link1.get();
    if (s.active) s.active->SetSwitcher(this, true);
    if (other) other->SetSwitcher(this, false);
}

void Rail::SyncSwitcher() {
    SyncSide(BegSide());
    SyncSide(EndSide());
}

// Called on the trunk, with either branch as argument: the setting flips whichever branch asks. A
// locked end or one without a second link refuses, so the way cannot change under a train.
bool Rail::Switch(const IRailForMovement* rail, bool bNeedSwitch) {
    bool isBeg;
    if (!FindSide(rail, isBeg)) return false;
    Side s = isBeg ? BegSide() : EndSide();
    if (!s.link2 || s.locked) return false;
    IRailForMovement* other;
    if (Same(s.active, s.link1.get())) {
        other = s.link1.get();
        s.active = s.link2;
    } else {
        other = s.link2.get();
        s.active = s.link1;
    }
    if (bNeedSwitch) {
        if (s.active) s.active->SetSwitcher(this, true);
        if (other) other->SetSwitcher(this, false);
    }
    return true;
}

// The tapped piece is a branch, so the switch to throw is on its active neighbour. If that trunk
// refuses, the sibling trunk is left alone too.
void Rail::ClickSwitchAt(Side s) {
    Rail* trunk = AsRail(s.active);
    if (!trunk || !trunk->Switch(this, true)) return;
    if (!s.link2) return;
    // Two-by-two junction: the sibling trunk on the far side follows.
    IRailForMovement* other = Same(s.active, s.link1.get()) ? s.link2.get() : s.link1.get();
    // Passes false because the first Switch has already updated the arrows.
    if (Rail* second = AsRail(other)) second->Switch(this, false);
}

void Rail::ClickSwitchBeg() {
    ClickSwitchAt(BegSide());
}
void Rail::ClickSwitchEnd() {
    ClickSwitchAt(EndSide());
}

// Shows what turned the train back, looking at the switch first and then the light, in the same
// order as CheckNeedInvertTrain.
void Rail::CueTurnBack(int8_t direction) const {
    const bool atBeg = direction == -1;
    Rail* next = AsRail(atBeg ? beg : end);
    if (next && next->IsSwitchLocked(this)) {
        // The junction shows its arrow on the active branch, at the side facing the trunk.
        bool trunkBeg;
        if (!next->FindSide(this, trunkBeg)) return;
        Rail* active = AsRail(trunkBeg ? next->beg : next->end);
        bool branchBeg;
        if (!active || !active->FindSide(next, branchBeg)) return;
        const auto& arrow = branchBeg ? active->rendererBegSwitch : active->rendererEndSwitch;
        if (arrow) TurnBackCue::Pulse(arrow->gameObject());
        return;
    }
    Svetofor* light = (atBeg ? begSvetofor : endSvetofor).get();
    if (light && !light->isGreen) light->CueTurnBack();
}

// ---- unlinking ----

void Rail::SetSwitcherOffAndPutBreak(const IRailForMovement* rail) {
    if (!rail) return;
    Side s = Same(beg1, rail) ? BegSide() : EndSide();
    // Needed because the line above falls back to the end side for a piece that is not beg1. Only
    // link1 is cleared here, so a junction must go through ClearRail1to2, which moves the
    // remaining link up.
    if (!Same(s.link1, rail)) return;
    EnableTapArea(s.tapArea, false);
    ShowArrow(s.arrow, false);
    ShowObject(s.bufferStop, true);
    s.link1.Reset();
    s.active.Reset();
}

// Takes one link out of a junction and keeps link1 filled. With links A and B, removing A moves B
// to link1, makes it active and switches off B's arrow and tap area, as there is no longer a
// choice.
void Rail::ClearRail1to2(const IRailForMovement* rail) {
    if (!rail) return;
    bool matched = false;
    for (Side s : {BegSide(), EndSide()}) {
        // Stops after the first match, so a piece linked at both ends loses only one link per
        // call.
        if (matched) break;
        if (Same(s.link2, rail)) {
            s.link2.Reset();
            s.active = s.link1;
            matched = true;
        } else if (Same(s.link1, rail)) {
            s.link1 = s.link2;
            s.link2.Reset();
            s.active = s.link1;
            matched = true;
        }
        if (matched && s.link1) s.link1->SetSwitcherOffWithCollider(this);
    }
}

void Rail::DestroyBreak(int32_t bType) {
    ShowObject(bType != 0 ? breakEnd : breakBeg, false);
}

// ---- locks ----

bool Rail::IsCityPieceForLock() const {
    return cl != ColorOfTrain::unknown && radius < 100;
}

void Rail::LockAt(Side s, bool lock, int8_t cityExitDirection) {
    s.locked = lock;
    if (s.link2) {
        // Only the active branch shows an arrow, so only its material changes. The lock also keeps
        // Switch from moving the arrow before the unlock restores the material.
        if (Rail* branch = AsRail(s.active)) {
            // The branch's arrow at the side facing this trunk.
            bool branchBeg;
            if (branch->FindSide(this, branchBeg)) {
                SetArrowMaterial(branchBeg ? branch->rendererBegSwitch : branch->rendererEndSwitch,
                                 lock ? materialLockedSwitch : materialUnlockedSwitch);
            }
        }
    }
    // Each end concerns the city only for one exit direction: 1 for beg, -1 for end. Locking the
    // other end leaves the city's state alone.
    if (IsCityPieceForLock() && s_cityLink &&
        s_cityLink->GetDirectionToExit(cl) == cityExitDirection) {
        s_cityLink->SetBlockedCity(cl, lock);
    }
}

void Rail::LockBeg() {
    LockAt(BegSide(), true, 1);
}
void Rail::LockEnd() {
    LockAt(EndSide(), true, -1);
}
void Rail::UnlockBeg() {
    LockAt(BegSide(), false, 1);
}
void Rail::UnlockEnd() {
    LockAt(EndSide(), false, -1);
}

// Locks the joint ahead once the front reaches it: with L = 5 and direction -1, that is from P = 5
// down. A side already locked gives false, so a joint is not claimed twice.
bool Rail::CheckRailForBlock(float P, int8_t direction, float L, RailSet& begSet, RailSet& endSet,
                             RailSet& removeSet) {
    bool atBeg;
    if (direction == -1 && P <= L && beg && !mLockBeg) {
        atBeg = true;
    } else if (direction == 1 && P >= GetMaxLength() - L && end && !mLockEnd) {
        atBeg = false;
    } else {
        return false;
    }
    Rail* n = AsRail(atBeg ? beg : end);
    if (atBeg) {
        LockBeg();
        begSet.Add(this);
    } else {
        LockEnd();
        endSet.Add(this);
    }
    if (!n) return true;
    // The neighbour's matching side is locked as well, so the joint is closed from both pieces.
    // Whatever is not its active beg link is treated as its end.
    if (Same(n->beg, this)) {
        n->LockBeg();
        begSet.Add(n);
    } else {
        n->LockEnd();
        endSet.Add(n);
    }
    if (removeSet.Add(n)) n->m_iCountBlockedTrains += 1;
    return true;
}

// Releases a joint once the rear has cleared it: moving with direction 1 and L = 5, that is from P
// = 5 up. It also serves a train that turned back before crossing, as it then moves away from the
// joint it locked.
bool Rail::CheckRailForUnblock(float P, int8_t direction, float L, RailSet& begSet, RailSet& endSet,
                               RailSet& removeSet) {
    bool atBeg;
    // The set removal is part of the test: this piece leaves the set even when the side turns
    // out not to be locked.
    if (direction == 1 && P >= L && beg && begSet.Remove(this) && mLockBeg) {
        atBeg = true;
    } else if (direction == -1 && P <= GetMaxLength() - L && end && endSet.Remove(this) &&
               mLockEnd) {
        atBeg = false;
    } else {
        return false;
    }
    Rail* n = AsRail(atBeg ? beg : end);
    if (atBeg)
        UnlockBeg();
    else
        UnlockEnd();
    if (!n) return true;
    if (Same(n->beg, this)) {
        n->UnlockBeg();
        begSet.Remove(n);
    } else {
        n->UnlockEnd();
        endSet.Remove(n);
    }
    // The neighbour is the piece just left, or the one ahead that was never entered. Its count
    // therefore lasts from the train's approach until its rear is off, and drops only if this set
    // had raised it.
    if (removeSet.Remove(n)) n->m_iCountBlockedTrains -= 1;
    return true;
}

// ---- collisions ----

bool Rail::AdditionalCheckForCrash(const Rail* r) const {
    if (!r || r == this) return false;
    auto isMySlot = [this](const engine::Ref<IRailForMovement>& link) {
        const IRailForMovement* p = link.get();
        return Same(beg1, p) || Same(beg2, p) || Same(end1, p) || Same(end2, p);
    };
    // The active neighbour of r is also linked here, as with two branches of one trunk.
    if (isMySlot(r->beg) || isMySlot(r->end)) return true;
    const IRailForMovement* self = this;
    // Next case: r leads here while the active links here lead elsewhere, so a train from r would
    // run into a switch set against it.
    const bool leadsNotBack = !Same(beg, r) && !Same(end, r);
    if (Same(r->beg, self) && leadsNotBack) return true;
    if (Same(r->end, self) && leadsNotBack) return true;
    // Last case: r is linked here, but its own switch is set to the other way.
    if (!Same(r->beg, self) && (Same(r->beg1, self) || Same(r->beg2, self))) return true;
    if (!Same(r->end, self) && (Same(r->end1, self) || Same(r->end2, self))) return true;
    return false;
}

// ---- traffic lights ----

void Rail::AppendSvetoforAt(Side s, float bearingDeg, float yawDeg) {
    // Gives an end at most one light, and none on a straight piece, at an open end, next to a
    // piece of radius 100 or more, or between two bridges.
    if (!b_isQuarter || s.light) return;
    Rail* n = AsRail(s.active);
    if (!n || n->radius >= 100 || (bBridge && n->bBridge)) return;
    // On the radius through the end point, 3 units inside or outside the arc.
    const float k = (rotateAngle == 45.0f || rotateAngle == 225.0f) ? 17.0f : 23.0f;
    // The bearing is measured from the arc's centre, as in GetMovement. For beg at rotation 45 it
    // is 225, so with k = 17 the light stands about 12 units towards -x and -z.
    const float phi = bearingDeg * engine::kDeg2Rad;
    const engine::Vector3 pos(posx + k * std::sin(phi), 0.0f, posz + k * std::cos(phi));
    engine::GameObject* g =
        scene()->Instantiate(prefabSvetofor, pos, engine::Euler(0, yawDeg, 0), transform());
    if (g) s.light = g->GetComponent<Svetofor>();
}

void Rail::RemoveSvetoforAt(Side s) {
    if (!s.light) return;
    scene()->Destroy(s.light->gameObject());
    // Cleared at once so that a new light can be added here without depending on when the
    // destruction takes effect.
    s.light.Reset();
}

void Rail::AppendSvetoforBeg() {
    AppendSvetoforAt(BegSide(), rotateAngle + 180.0f, rotateAngle + 180.0f);
}
void Rail::AppendSvetoforEnd() {
    // The end bearing is a quarter turn past beg's. The yaw is that bearing less 180, while at beg
    // yaw and bearing are equal.
    AppendSvetoforAt(EndSide(), rotateAngle + 270.0f, rotateAngle + 90.0f);
}
void Rail::RemoveSvetoforBeg() {
    RemoveSvetoforAt(BegSide());
}
void Rail::RemoveSvetoforEnd() {
    RemoveSvetoforAt(EndSide());
}

// The two materials are shared and loaded once. Until they are loaded, SetArrowMaterial skips the
// change and arrows keep the material they have.
void Rail::InitStaticMaterial() {
    if (!materialLockedSwitch)
        materialLockedSwitch =
            engine::Resources::Load<engine::Material>("Materials/RailwayArrowMaterialLocked");
    if (!materialUnlockedSwitch)
        materialUnlockedSwitch =
            engine::Resources::Load<engine::Material>("Materials/RailwayArrowMaterialUnlocked");
}

}  // namespace game
