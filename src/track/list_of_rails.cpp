/*
 * Registers built pieces and projects by cell and rotation, with separate maps for quarters and
 * straights, and joins each new piece to those around it. Neighbours are not searched for: the
 * tables give, for each of the six kinds, the relative cells and rotations where a touching piece
 * can stand, and a map lookup tells whether one is there. A drag asks CheckAppendRail2 and then
 * registers a project; a finished piece goes through GetNeighbours and AppendRail, which links it
 * and updates the signals at its ends. Hooks are told of the changes and can refuse a placement.
 */
#include "track/list_of_rails.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "track/i_additional_check_rails_build_level.h"
#include "track/i_additional_check_rails_build_terrain.h"
#include "track/i_rail_drag_notification.h"
#include "track/i_switch.h"
#include "track/rail.h"
#include "track/rail_project.h"
#include "track/terrain_generator.h"

namespace game {

namespace {

// Numbers per table record: 1 for a quarter, the rotation, the cell offset in x and in z, and a
// side, where 0 is beg.
constexpr int kRecord = 5;

template <class T>
T* Lookup(const std::map<int32_t, engine::Ref<T>>& m, int32_t key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : it->second.get();
}

}  // namespace

// A third piece is ignored, and the first two keep their order.
void ListOfRails::TwoNeighbors::AppendRail(IRailForBuild* inRail) {
    if (!rail1)
        rail1 = inRail;
    else if (!rail2)
        rail2 = inRail;
}

ListOfRails* ListOfRails::GetInstance() {
    if (!instance) instance = std::make_unique<ListOfRails>();
    return instance.get();
}

// Pointers from an earlier GetInstance are invalid after this; the next call creates a new
// registry.
void ListOfRails::Clear() {
    instance.reset();
}

void ListOfRails::SetDragNotification(IRailDragNotification* hook) {
    railDragNotification = hook;
}
void ListOfRails::SetAdditionalCheckRailsBuildLevel(IAdditionalCheckRailsBuildLevel* hook) {
    additionalCheckRailsBuildLevel = hook;
}
void ListOfRails::SetAdditionalCheckRailsBuild(IAdditionalCheckRailsBuildTerrain* hook) {
    additionalCheckRailsBuild = hook;
}

void ListOfRails::NotifyRailFinishBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                        bool isQuarter) {
    if (auto* h = railDragNotification.get())
        h->OnRailFinishBuild(ceilx, ceilz, rotation, isQuarter);
}
void ListOfRails::NotifyRailStartBuild(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                       bool isQuarter) {
    if (auto* h = railDragNotification.get())
        h->OnRailStartBuild(ceilx, ceilz, rotation, isQuarter);
}

// Position of a kind's block in the tables, quarters first. An unlisted rotation falls back to
// block 0, the quarter at 45, so callers have to pass one of the six kinds.
int32_t ListOfRails::BlockIndex(int32_t rotation, bool isQuarter) {
    if (isQuarter) {
        switch (rotation) {
            case 45:
                return 0;
            case 135:
                return 1;
            case 225:
                return 2;
            case 315:
                return 3;
            default:
                return 0;
        }
    }
    switch (rotation) {
        case 45:
            return 4;
        case 315:
            return 5;
        default:
            return 0;
    }
}

Rail* ListOfRails::GetRail(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter) const {
    return GetRail(GetKey(ceilx, ceilz, rotation), isQuarter);
}

Rail* ListOfRails::GetRail(int32_t index, bool isQuarter) const {
    return Rail::AsRail(Lookup(isQuarter ? railsQuarter : railsStraight, index));
}

Rail* ListOfRails::PlacedAt(const int32_t* rec, int32_t ceilx, int32_t ceilz) const {
    return GetRail(ceilx + rec[2], ceilz + rec[3], rec[1], rec[0] == 1);
}

RailProject* ListOfRails::ProjectAt(const int32_t* rec, int32_t ceilx, int32_t ceilz) const {
    const int32_t key = GetKey(ceilx + rec[2], ceilz + rec[3], rec[1]);
    return Lookup(rec[0] == 1 ? railsProjectQuarter : railsProjectStraight, key);
}

bool ListOfRails::GetNeighbours(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                                IRailForBuild*& neighbourBeg, int32_t& neighbourBegType,
                                IRailForBuild*& neighbourEnd, int32_t& neighbourEndType) const {
    // Four records per kind, two for the beg point and then two for the end point. A straight
    // piece at 315 has index 5, so its block starts at 5 * 4 * 5 = 100 and its end records at 110.
    const int32_t* block = settingsForAppend + BlockIndex(rotation, isQuarter) * 4 * kRecord;
    // The first built piece in table order wins; projects are not considered. Without a match the
    // type is left untouched, so it may be read only when the neighbour is not null.
    auto firstSibling = [&](const int32_t* recs, IRailForBuild*& out, int32_t& type) {
        out = nullptr;
        for (int i = 0; i < 2; ++i) {
            const int32_t* rec = recs + i * kRecord;
            if (Rail* r = PlacedAt(rec, ceilx, ceilz)) {
                out = r;
                type = rec[4];
                return;
            }
        }
    };
    firstSibling(block, neighbourBeg, neighbourBegType);
    firstSibling(block + 2 * kRecord, neighbourEnd, neighbourEndType);
    return true;
}

ListOfRails::TypeOfRails ListOfRails::CheckAppendRail2(int32_t ceilx, int32_t ceilz,
                                                       int32_t rotation, bool isQuarter) {
    // The checks run from the registry to the hooks: a key held by a piece or project of the same
    // kind, then crowded end points, then the ground, then the level.
    const int32_t key = GetKey(ceilx, ceilz, rotation);
    if (Lookup(isQuarter ? railsQuarter : railsStraight, key) ||
        Lookup(isQuarter ? railsProjectQuarter : railsProjectStraight, key))
        return TypeOfRails::disabled;

    // At most two pieces may leave a point on one side.
    const int32_t* block = settingsForAppend + BlockIndex(rotation, isQuarter) * 4 * kRecord;
    // One taken record still leaves room for a branch at that point; only both together refuse the
    // piece.
    for (int point = 0; point < 2; ++point) {
        const int32_t* rec = block + point * 2 * kRecord;
        if (TakenAt(rec, ceilx, ceilz) && TakenAt(rec + kRecord, ceilx, ceilz))
            return TypeOfRails::disabled;
    }

    IAdditionalCheckRailsBuildTerrain* terrain = additionalCheckRailsBuild.get();
    // Without a ground hook each placement that passed the registry checks is a plain rail, and
    // the level is not asked.
    if (!terrain) return TypeOfRails::rail;
    IAdditionalCheckRailsBuildLevel* level = additionalCheckRailsBuildLevel.get();
    switch (terrain->CanRailBuild(ceilx, ceilz, rotation, isQuarter)) {
        case TypeOfRails::disabled:
            return TypeOfRails::disabled;
        case TypeOfRails::rail:
            if (!level) return TypeOfRails::rail;
            return level->CanRailBuild(ceilx, ceilz, rotation, isQuarter, TypeOfRails::rail)
                       ? TypeOfRails::rail
                       : TypeOfRails::disabled;
        case TypeOfRails::bridge:
            // Bridges need a level that allows them.
            if (!level) return TypeOfRails::disabled;
            return level->CanRailBuild(ceilx, ceilz, rotation, isQuarter, TypeOfRails::bridge)
                       ? TypeOfRails::bridge
                       : TypeOfRails::disabled;
    }
    return TypeOfRails::rail;
}

std::optional<ListOfRails::TwoNeighbors> ListOfRails::GetTwoNeightboursForCity(int32_t ceilx,
                                                                               int32_t ceilz,
                                                                               int32_t rotation,
                                                                               bool isQuarter) {
    const int32_t* block = settingsForAppend + BlockIndex(rotation, isQuarter) * 4 * kRecord;
    // Projects come first: the first one touching either end is cancelled and the call gives no
    // pair, even if two built pieces are there. Each call cancels at most one project.
    for (int i = 0; i < 4; ++i) {
        if (RailProject* p = ProjectAt(block + i * kRecord, ceilx, ceilz)) {
            p->CancelBuildRail();
            return std::nullopt;
        }
    }
    TwoNeighbors two;
    int found = 0;
    // Takes the first two in table order, so with pieces at records 0, 1 and 3 the pair is 0 and
    // 1. A single piece is not enough.
    for (int i = 0; i < 4 && found < 2; ++i) {
        if (Rail* r = PlacedAt(block + i * kRecord, ceilx, ceilz)) {
            two.AppendRail(r);
            ++found;
        }
    }
    if (found < 2) return std::nullopt;
    return two;
}

RailProject* ListOfRails::GetFirstProjectRail() const {
    return railsProjectAll.empty() ? nullptr : railsProjectAll.front().get();
}

void ListOfRails::CopyJunctionSide(Rail* from, int32_t fromSide, Rail* to, bool toBeg) {
    const bool fromBeg = fromSide == 0;
    const auto& link1 = fromBeg ? from->beg1 : from->end1;
    const auto& link2 = fromBeg ? from->beg2 : from->end2;
    const auto& active = fromBeg ? from->beg : from->end;
    // Without a second link the sibling's side is no junction, and the newcomer gets its links
    // from the settings pass in AppendRail.
    if (!link2) return;
    (toBeg ? to->beg : to->end) = active;
    (toBeg ? to->beg1 : to->end1) = link1;
    (toBeg ? to->beg2 : to->end2) = link2;
    to->DestroyBreak(toBeg ? 0 : 1);
}

// The piece's own cell and rotation must already match the arguments, because the signal update
// here and a later RemoveRail go by its fields. A null piece or an occupied key returns false and
// changes nothing.
bool ListOfRails::AppendRail(IRailForBuild* inNewRail, int32_t ceilx, int32_t ceilz,
                             int32_t rotation, bool isQuarter, IRailForBuild* neighbourBeg,
                             int32_t neighbourBegType, IRailForBuild* neighbourEnd,
                             int32_t neighbourEndType) {
    Rail* r = Rail::AsRail(inNewRail);
    if (!r) return false;
    auto& map = isQuarter ? railsQuarter : railsStraight;
    const int32_t key = GetKey(ceilx, ceilz, rotation);
    if (Lookup(map, key)) return false;
    // Registered before the signal step, which finds pieces through the map and would otherwise
    // miss this one.
    map[key] = engine::Ref<IRailForBuild>(inNewRail);

    // A newcomer beside a sibling that already faces a two-way junction joins that junction with
    // the same branch selected.
    if (Rail* n = Rail::AsRail(neighbourBeg)) CopyJunctionSide(n, neighbourBegType, r, true);
    if (Rail* n = Rail::AsRail(neighbourEnd)) CopyJunctionSide(n, neighbourEndType, r, false);

    // Six records per kind: the first three touch the new piece's beg, the last three its end,
    // while the record's side tells which end of the other piece is met. Record 4 with side 0
    // therefore links the other's beg to this end. A side already filled from a sibling refuses
    // further links and so keeps the copied selection.
    const int32_t* block = settings + BlockIndex(rotation, isQuarter) * 6 * kRecord;
    for (int i = 0; i < 6; ++i) {
        const int32_t* rec = block + i * kRecord;
        Rail* x = PlacedAt(rec, ceilx, ceilz);
        if (!x) continue;
        if (rec[4] == 0)
            x->AppendBegRail(r);
        else
            x->AppendEndRail(r);
        if (i < 3)
            r->AppendBegRail(x);
        else
            r->AppendEndRail(x);
        r->SyncSwitcher();
        x->SyncSwitcher();
    }
    AppendOrRemoveSvetofor(r);
    if (TerrainGenerator* g = terrain.get())
        g->ClearTreesUnderPiece(ceilx, ceilz, rotation, isQuarter);
    return true;
}

void ListOfRails::AppendRailProject(RailProject* inNewRail, int32_t ceilx, int32_t ceilz,
                                    int32_t rotation, bool isQuarter) {
    if (!inNewRail) return;
    auto& map = isQuarter ? railsProjectQuarter : railsProjectStraight;
    const int32_t key = GetKey(ceilx, ceilz, rotation);
    // A duplicate is dropped without a call to the hook.
    if (Lookup(map, key)) return;
    map[key] = inNewRail;
    railsProjectAll.emplace_back(inNewRail);
    // The hook gets a reference to this method's own parameter, so assigning another pointer to it
    // does not change the registry.
    if (auto* h = railDragNotification.get())
        h->OnRailFinishDragProject(ceilx, ceilz, rotation, isQuarter, inNewRail);
}

// The map key is rebuilt from the project's fields, so its cell, rotation and kind must not change
// while it is registered.
void ListOfRails::removeProjectRail(RailProject* rp) {
    if (!rp) return;
    auto it = std::find_if(railsProjectAll.begin(), railsProjectAll.end(),
                           [rp](const engine::Ref<RailProject>& p) { return p.get() == rp; });
    if (it != railsProjectAll.end()) railsProjectAll.erase(it);
    (rp->b_isQuarter ? railsProjectQuarter : railsProjectStraight)
        .erase(GetKey(rp->mceilx, rp->mceilz, rp->m_rotation));
}

// Compares the object and not just the key, since another piece may hold the same cell and
// rotation.
bool ListOfRails::IsRegistered(const Rail* rail) const {
    return rail && GetRail(rail->mceilx, rail->mceilz, static_cast<int32_t>(rail->rotateAngle),
                           rail->b_isQuarter) == rail;
}

void ListOfRails::RemoveRail(Rail* rail) {
    // A second removal must not take out the piece that has taken the key since.
    if (!IsRegistered(rail)) return;
    const int32_t rotation = static_cast<int32_t>(rail->rotateAngle);
    (rail->b_isQuarter ? railsQuarter : railsStraight)
        .erase(GetKey(rail->mceilx, rail->mceilz, rotation));
    // The entry is already erased here, so a lookup from the hook finds the key free, while the
    // piece's fields can still be read.
    if (auto* h = railDragNotification.get())
        h->OnRailDestroy(rail->mceilx, rail->mceilz, rotation, rail->b_isQuarter, rail->railType);
}

void ListOfRails::AppendOrRemoveSvetofor(Rail* rl) {
    if (!rl) return;
    const int32_t rotation = static_cast<int32_t>(rl->rotateAngle);
    // Start of four numbers, two x and z offsets for the two end points. Quarters give 0, 2, 4 and
    // 6, so neighbouring quarters share a point: 45 reads 0 to 3 and 135 reads 2 to 5. Straights
    // have their own entries at 10 and 14.
    int32_t i = rl->b_isQuarter ? rotation / 45 - 1 : (rotation == 45 ? 10 : 14);
    if (i < 0 || i > 14) i = 0;  // only the six kinds occur
    AppendOrRemoveSvetofor(rl->mceilx + beg_end_point_coordinates[i],
                           rl->mceilz + beg_end_point_coordinates[i + 1]);
    AppendOrRemoveSvetofor(rl->mceilx + beg_end_point_coordinates[i + 2],
                           rl->mceilz + beg_end_point_coordinates[i + 3]);
}

void ListOfRails::AppendOrRemoveSvetofor(int32_t x, int32_t z) {
    // Collects the built pieces that end at this point, at most one per record.
    std::array<Rail_and_side, 12> ends;
    int count = 0;
    for (int i = 0; i < 12; ++i) {
        const int32_t* rec = point_coordinates + i * kRecord;
        // The first eight records are quarter ends, the last four straight ends.
        if (Rail* r = GetRail(x + rec[2], z + rec[3], rec[1], i < 8)) ends[count++] = {r, rec[4]};
    }
    // Signals stand only where exactly two ends meet. A lone end has none, and when a third piece
    // joins, the count goes from 2 to 3 and the two earlier pieces lose theirs.
    const bool joint = count == 2;
    for (int i = 0; i < count; ++i) {
        Rail* r = ends[i].rl;
        if (ends[i].isBeg == 0) {
            if (joint)
                r->AppendSvetoforBeg();
            else
                r->RemoveSvetoforBeg();
        } else {
            if (joint)
                r->AppendSvetoforEnd();
            else
                r->RemoveSvetoforEnd();
        }
    }
}

// Adds to the list without clearing it, quarters before straights and each group in ascending key
// order.
void ListOfRails::GetListRails(std::vector<RailInfo>& list) const {
    for (const auto* map : {&railsQuarter, &railsStraight}) {
        const bool quarter = map == &railsQuarter;
        for (const auto& [key, ref] : *map) {
            Rail* r = Rail::AsRail(ref.get());
            // City pieces come back with their city.
            if (!r || r->cl != ColorOfTrain::unknown) continue;
            list.push_back(
                {r->mceilx, r->mceilz, static_cast<int32_t>(r->rotateAngle), quarter, r->railType});
        }
    }
}

void ListOfRails::GetListActiveSwitch(std::vector<ActiveSwitchInfo>& list) const {
    for (engine::GameObject* g : engine::FindGameObjectsWithTag("Switch")) {
        ISwitch* sw = g->GetComponent<ISwitch>();
        if (!sw) continue;
        const int32_t shown = sw->isSwitched();
        if (shown <= 0) continue;
        // The arrow is a child of its piece, so the parent supplies the key that SetActiveSwitch
        // later looks up.
        engine::Transform* parent = g->transform()->parent();
        Rail* r = parent ? parent->gameObject()->GetComponent<Rail>() : nullptr;
        if (!r) continue;
        list.push_back({GetKey(r->mceilx, r->mceilz, static_cast<int32_t>(r->rotateAngle)),
                        r->b_isQuarter, shown == 1});
    }
}

void ListOfRails::SetActiveSwitch(const ActiveSwitchInfo& info) {
    // The pieces have to be registered before their switches are restored; an entry without a
    // piece is skipped.
    Rail* r = GetRail(info.iIndex, info.bQuarter);
    if (!r) return;
    engine::Transform* child = r->transform()->Find(info.bBeg ? "loftBeg" : "loftEnd");
    if (!child) return;
    ISwitch* sw = child->gameObject()->GetComponent<ISwitch>();
    // A click throws the junction, so an arrow that is already shown is left alone; clicking it
    // would undo the saved state.
    if (sw && sw->isSwitched() == 0) sw->ClickSwitch();
}

}  // namespace game
