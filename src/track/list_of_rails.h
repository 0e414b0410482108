#pragma once
// The level's registry of track: every placed piece and every project (a dropped piece not built
// yet) under its key, the placement rule, linking of new pieces, the automatic traffic lights,
// the building hooks of the level script, and the track part of the level save.
//
// Key of a piece or project: ceilz + ceilx * 10 + rotation * 1000 (unique while ceilz stays in
// 0..8, as on the field); quarter and straight pieces live in separate maps, so both kinds may
// share a key. Piece code (level save, train reservations): the key, plus 1,000,000 for a quarter
// piece.
//
// The registry refers to pieces and projects but owns nothing: the scene owns their objects, and
// an entry whose object has been destroyed reads as absent. It lives from the first GetInstance()
// after Clear() until the next Clear() (the level scene controller clears it before the scene is
// left or reloaded). Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "track/i_rail_for_build.h"
#include "track/rail_save_records.h"

namespace game {

class Rail;
class RailProject;
class IRailDragNotification;
class TerrainGenerator;
class IAdditionalCheckRailsBuildLevel;
class IAdditionalCheckRailsBuildTerrain;

class ListOfRails {
  public:
    // The verdict of a placement check, and the type of a piece.
    enum class TypeOfRails : uint8_t { disabled = 0, rail = 1, bridge = 2 };

    // The two pieces in the way of a new city.
    class TwoNeighbors {
      public:
        engine::Ref<IRailForBuild> rail1, rail2;
        // Fills rail1, then rail2; ignores a third.
        void AppendRail(IRailForBuild* inRail);
    };

    // A piece end at a point: isBeg is the side, 0 for the beg side and 1 for the end side.
    struct Rail_and_side {
        Rail* rl = nullptr;
        int32_t isBeg = 0;
    };

    static ListOfRails* GetInstance();
    static void Clear();

    // Hooks, one of each; the last installed wins. Each must be an engine::Object (a component)
    // and reads as none once destroyed.
    engine::Ref<IRailDragNotification> railDragNotification;
    engine::Ref<IAdditionalCheckRailsBuildTerrain> additionalCheckRailsBuild;
    engine::Ref<IAdditionalCheckRailsBuildLevel> additionalCheckRailsBuildLevel;
    // The level's terrain, which takes the trees away from under every piece laid.
    engine::Ref<TerrainGenerator> terrain;

    std::map<int32_t, engine::Ref<IRailForBuild>> railsQuarter;
    std::map<int32_t, engine::Ref<IRailForBuild>> railsStraight;
    std::map<int32_t, engine::Ref<RailProject>> railsProjectQuarter;
    std::map<int32_t, engine::Ref<RailProject>> railsProjectStraight;
    std::vector<engine::Ref<RailProject>> railsProjectAll;  // in the order they were dropped

    // Position tables, records of [kind (1 quarter, 0 straight), rotation, dx, dz, side (0 beg,
    // 1 end)] naming a piece relative to the one examined. Blocks by kind and rotation: quarter
    // 45, 135, 225, 315, straight 45, 315. Their order matters: the first match wins and the first
    // piece linked at a side becomes its active link.
    //
    // settingsForAppend: per end point (beg, then end) the two siblings, pieces that share the
    // point and leave it in the same direction.
    // clang-format off
    static constexpr int32_t settingsForAppend[120] = {
        // beg point: sibling 1, sibling 2;  end point: sibling 1, sibling 2
        1, 135, -2, -2, 1,   0, 315, -2,  0, 1,   1, 315, -2,  2, 0,   0,  45, -1,  1, 0,  // Q45
        1, 225, -2,  2, 1,   0,  45,  0,  2, 1,   1,  45,  2,  2, 0,   0, 315,  0,  2, 1,  // Q135
        1, 315,  2,  2, 1,   0, 315,  1,  1, 0,   1, 135,  2, -2, 0,   0,  45,  2,  0, 1,  // Q225
        1,  45,  2, -2, 1,   0,  45,  1, -1, 0,   1, 225, -2, -2, 0,   0, 315, -1, -1, 0,  // Q315
        1, 315, -1,  1, 0,   1,  45,  1, -1, 1,   1, 135,  0, -2, 0,   1, 225, -2,  0, 1,  // S45
        1, 315,  1,  1, 1,   1, 225, -1, -1, 0,   1,  45,  2,  0, 0,   1, 135,  0, -2, 1,  // S315
    };
    // settings: per end point (beg, then end) the three neighbours that share the point from the
    // other side: the straight continuation and the two curves.
    static constexpr int32_t settings[180] = {
        // one row per end point: neighbours 1, 2, 3
        1, 315,  0,  0, 1,   0, 315, -1, -1, 0,   1, 225, -2, -2, 0,  // Q45 beg
        1, 225, -2,  2, 1,   0,  45,  0,  2, 1,   1, 135,  0,  0, 0,  // Q45 end
        1, 315, -2,  2, 0,   0,  45, -1,  1, 0,   1,  45,  0,  0, 1,  // Q135 beg
        1, 315,  2,  2, 1,   0, 315,  1,  1, 0,   1, 225,  0,  0, 0,  // Q135 end
        1,  45,  2,  2, 0,   0, 315,  0,  2, 1,   1, 135,  0,  0, 1,  // Q225 beg
        1,  45,  2, -2, 1,   0,  45,  1, -1, 0,   1, 315,  0,  0, 0,  // Q225 end
        1, 135,  2, -2, 0,   0,  45,  2,  0, 1,   1, 225,  0,  0, 1,  // Q315 beg
        1, 135, -2, -2, 1,   0, 315, -2,  0, 1,   1,  45,  0,  0, 0,  // Q315 end
        1, 225, -1,  1, 1,   0,  45,  1,  1, 1,   1, 135,  1, -1, 0,  // S45 beg
        1, 315, -2,  0, 0,   0,  45, -1, -1, 0,   1,  45,  0, -2, 1,  // S45 end
        1,  45,  1,  1, 0,   0, 315, -1,  1, 1,   1, 135, -1, -1, 1,  // S315 beg
        1, 315,  2,  0, 1,   0, 315,  1, -1, 0,   1, 225,  0, -2, 0,  // S315 end
    };
    // Pairs (dx, dz) of the beg and end points from the reference cell: a quarter's block starts at
    // rotation / 45 - 1, a straight's at 10 (rotation 45) or 14.
    static constexpr int32_t beg_end_point_coordinates[18] = {
        -1, -1,   -1, 1,   1, 1,   1, -1,   -1, -1,   0, 0,   -1, -1,   0, 0,   1, -1,
    };
    // The twelve piece ends that can lie at a cell, relative to it: eight quarter ends, then four
    // straight ends.
    static constexpr int32_t point_coordinates[60] = {
        1,  45,  1,  1, 0,   1, 225, -1,  1, 1,   1, 135,  1, -1, 0,   1, 315,  1,  1, 1,
        1, 225, -1, -1, 0,   1,  45,  1, -1, 1,   1, 315, -1,  1, 0,   1, 135, -1, -1, 1,
        0,  45,  1,  1, 1,   0, 315,  0,  0, 0,   0,  45,  0,  0, 0,   0, 315, -1,  1, 1,
    };
    // clang-format on

    static int32_t GetKey(int32_t ceilx, int32_t ceilz, int32_t rotation) {
        return ceilz + ceilx * 10 + rotation * 1000;
    }

    void SetDragNotification(IRailDragNotification* hook);
    void SetAdditionalCheckRailsBuildLevel(IAdditionalCheckRailsBuildLevel* hook);
    void SetAdditionalCheckRailsBuild(IAdditionalCheckRailsBuildTerrain* hook);
    void NotifyRailFinishBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter);
    void NotifyRailStartBuild(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter);

    // Placed pieces; null when absent.
    Rail* GetRail(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter) const;
    Rail* GetRail(int32_t index, bool isQuarter) const;

    // The placed siblings at the new piece's beg and end points (first match of the two), with the
    // side by which each meets the point. Absent siblings give null and leave the side value as
    // the caller set it. Always true.
    bool GetNeighbours(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter,
                       IRailForBuild*& neighbourBeg, int32_t& neighbourBegType,
                       IRailForBuild*& neighbourEnd, int32_t& neighbourEndType) const;

    // Whether a piece may be placed there, and as what: disabled when the key is taken by a piece
    // or project of that kind, or when an end point already has two pieces leaving it on that
    // side; otherwise what the terrain and the level allow (bridges need a level that says so).
    TypeOfRails CheckAppendRail2(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter);

    // For a new city's output piece: when a project stands at one of the sibling positions, the
    // first such project is cancelled and nothing is returned; otherwise the first two placed
    // siblings, when there are two.
    std::optional<TwoNeighbors> GetTwoNeightboursForCity(int32_t ceilx, int32_t ceilz,
                                                         int32_t rotation, bool isQuarter);
    // The oldest project; null when none.
    RailProject* GetFirstProjectRail() const;

    // Registers and links a positioned piece; the neighbour values come from GetNeighbours for the
    // same cell, asked before the piece existed. A piece joining a two-way junction as a sibling
    // takes the junction's branches and selection; a second piece linked at a side never changes
    // which way an existing switch is set. False (and nothing changes) when the key is taken.
    bool AppendRail(IRailForBuild* inNewRail, int32_t ceilx, int32_t ceilz, int32_t rotation,
                    bool isQuarter, IRailForBuild* neighbourBeg, int32_t neighbourBegType,
                    IRailForBuild* neighbourEnd, int32_t neighbourEndType);
    // Files a project and tells the drag hook. Ignored when the key is taken.
    void AppendRailProject(RailProject* inNewRail, int32_t ceilx, int32_t ceilz, int32_t rotation,
                           bool isQuarter);
    void removeProjectRail(RailProject* rp);
    // Takes a piece out of its map and tells the drag hook; unlinking is the removal tool's work.
    // Nothing for a piece that is not the one registered at its key (already removed).
    void RemoveRail(Rail* rail);
    // The piece is the one registered at its key.
    bool IsRegistered(const Rail* rail) const;

    // The light rule at both end points of rl, then at one cell: where exactly two piece ends meet
    // they get lights (where the piece allows one), anywhere else the ends there lose theirs.
    void AppendOrRemoveSvetofor(Rail* rl);
    void AppendOrRemoveSvetofor(int32_t x, int32_t z);

    // Level save: every placed piece that belongs to no city (quarters, then straights, in key
    // order); every shown switch arrow of the scene; and throwing a saved switch again.
    void GetListRails(std::vector<RailInfo>& list) const;
    void GetListActiveSwitch(std::vector<ActiveSwitchInfo>& list) const;
    void SetActiveSwitch(const ActiveSwitchInfo& info);

  private:
    static int32_t BlockIndex(int32_t rotation, bool isQuarter);
    // The placed piece / project named by a table record relative to (ceilx, ceilz).
    Rail* PlacedAt(const int32_t* rec, int32_t ceilx, int32_t ceilz) const;
    RailProject* ProjectAt(const int32_t* rec, int32_t ceilx, int32_t ceilz) const;
    bool TakenAt(const int32_t* rec, int32_t ceilx, int32_t ceilz) const {
        return PlacedAt(rec, ceilx, ceilz) || ProjectAt(rec, ceilx, ceilz);
    }
    // A sibling side that holds two links (a junction) copied into the newcomer's side.
    static void CopyJunctionSide(Rail* from, int32_t fromSide, Rail* to, bool toBeg);

    static inline std::unique_ptr<ListOfRails> instance;
};

}  // namespace game
