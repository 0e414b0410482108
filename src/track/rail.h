#pragma once
// A piece of track: a straight piece (one cell diagonal) or a quarter circle of radius 20 around
// its reference cell. It knows its cell and rotation, its links to the pieces joined at its two
// end points, turns a distance along itself into a world pose for movers, and carries the
// switch arrows, traffic lights, locks and removal count of its two sides.
//
// Sides: position 0 is the beg point, GetMaxLength() the end point. Each side holds up to two
// links (link 1 is filled first); the active link is the one a mover leaving through that side
// takes. One link is a plain joint, two make the side a switch. Links only refer to other pieces;
// the scene owns the objects and a link to a destroyed piece reads as none.
//
// Geometry, with (x, z) the reference cell and positions growing from beg to end:
//   quarter 45: (x-1, z-1) -> (x-1, z+1)     quarter 135: (x-1, z+1) -> (x+1, z+1)
//   quarter 225: (x+1, z+1) -> (x+1, z-1)    quarter 315: (x+1, z-1) -> (x-1, z-1)
//   straight 45: (x, z) -> (x-1, z-1)        straight 315: (x, z) -> (x+1, z-1)
// A piece whose radius is 100 or more is the hidden piece of a city.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "track/color_of_train.h"
#include "track/i_rail_for_build.h"
#include "track/i_rail_for_movement.h"
#include "track/rail_destroyer.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class IRailCityLink;
class Rail;
class Svetofor;

// A train's reservation set: pieces in the order they were added, each at most once. Small (the
// pieces under one train), so lookups are linear.
class RailSet {
  public:
    RailSet() { items_.reserve(8); }
    // True when r was not in the set yet.
    bool Add(Rail* r);
    // True when r was in the set.
    bool Remove(const Rail* r);
    bool Contains(const Rail* r) const;
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    // The pieces in insertion order; an entry reads as null once its piece is destroyed.
    const std::vector<engine::Ref<Rail>>& items() const { return items_; }

  private:
    std::vector<engine::Ref<Rail>> items_;
};

class Rail : public engine::Component, public IRailForMovement, public IRailForBuild {
  public:
    Rail() { maxLength2 = radius * 3.1415927f * 0.5f; }

    engine::Ref<IRailForMovement> beg1, beg2, beg;
    engine::Ref<IRailForMovement> end1, end2, end;
    int32_t mceilx = 0;
    int32_t mceilz = 0;
    float radius = 20;  // 500 on a city's hidden piece
    float rotateAngle = 0;
    int32_t railType = 1;  // TypeOfRails of the template: 1 rail, 2 bridge
    float maxLength2 = 0;  // quarter arc length, from the default radius
    bool b_isQuarter = false;
    ColorOfTrain cl = ColorOfTrain::unknown;
    engine::Ref<engine::MeshRenderer> rendererBegSwitch, rendererEndSwitch;
    engine::Ref<engine::Collider> colliderBegSwitch, colliderEndSwitch;
    engine::Ref<Svetofor> begSvetofor, endSvetofor;
    engine::Prefab prefabSvetofor;
    engine::Ref<engine::GameObject> breakBeg, breakEnd;  // buffer stops
    engine::Vector3 translationVector{0};
    float current_angle_pos = 0;  // radians, last bearing computed by GetMovement
    float posx = 0, posz = 0;     // world X and Z of the reference cell
    static inline std::shared_ptr<engine::Material> materialLockedSwitch;
    static inline std::shared_ptr<engine::Material> materialUnlockedSwitch;
    bool mLockBeg = false, mLockEnd = false;
    engine::Ref<engine::GameObject> railCatcher;  // removal-tool tap target
    static inline std::shared_ptr<engine::Material> s_materialDestroyLocked;
    static inline std::shared_ptr<engine::Material> s_materialDestroyUnlocked;
    static inline std::shared_ptr<engine::Material> s_materialDestroyUnselected;
    static inline std::shared_ptr<engine::Material> s_BridgeMaterialDestroyLocked;
    static inline std::shared_ptr<engine::Material> s_BridgeMaterialDestroyUnlocked;
    static inline std::shared_ptr<engine::Material> s_BridgeMaterialDestroyUnselected;
    bool bBridge = false;
    engine::Ref<engine::MeshRenderer> rndrForSelecting;  // recoloured by the removal tool
    // Holders (trains, crash sites, level scripts) that forbid removing this piece.
    int32_t m_iCountBlockedTrains = 0;

    // A piece has no per-frame work.
    void Start() override;

    // IRailForMovement.
    bool CheckNeedInvertTrain(float position_on_rail, int8_t direction_on_rail,
                              float length_of_end_point, float& LengthForNextSecond,
                              bool bIgnoreSvetofor) const override;
    bool MoveToNewRailIfNeed(float& position_on_rail, int8_t& direction_on_rail,
                             engine::Ref<IRailForMovement>& newRail) const override;
    void GetMovement(float position, engine::Transform* objTransform, int8_t direction,
                     float verticalposition, float max_speed_for_vertical_pos) override;
    float GetNewPos(const IRailForMovement* from_rail, float position,
                    int8_t& new_direction) const override;
    bool IsSwitchLocked(const IRailForMovement* rfm) const override;
    // Shows (bSwitch) or hides this piece's arrow at the side where rail is linked, keeping its
    // tap area enabled; nothing when rail is not linked here.
    void SetSwitcher(const IRailForMovement* rail, bool bSwitch) override;
    // Hides the arrow and disables the tap area at the side where rail is linked.
    void SetSwitcherOffWithCollider(const IRailForMovement* rail) override;

    // IRailForBuild.
    bool SetPosition(int32_t ceilx, int32_t ceilz, int32_t rotation) override;
    bool AppendBegRail(IRailForBuild* in_beg) override;
    bool AppendEndRail(IRailForBuild* in_end) override;
    bool CheckAddRailBeg() const override;
    bool CheckAddRailEnd() const override;

    // radius for a straight piece, maxLength2 for a quarter.
    float GetMaxLength() const { return b_isQuarter ? maxLength2 : radius; }
    // Tells the registry that the piece has finished building.
    void Optimize();

    // Switches. The trunk of a junction is the piece with two links at a side; its branches show
    // the arrows. SyncSwitcher shows the active branch's arrow and hides the other one, at both
    // sides. Switch toggles this trunk's side where rail is linked (false when that side has no
    // second link or is locked). ClickSwitchBeg/End: this piece's beg/end arrow was tapped.
    void SyncSwitcher();
    bool Switch(const IRailForMovement* rail, bool bNeedSwitch);
    void ClickSwitchBeg();
    void ClickSwitchEnd();

    // A train heading `direction` along this piece has just turned back: what turned it gets a
    // short pulse (TurnBackCue), the arrow of the junction ahead whose switch is set against
    // this piece (on its active branch) or the red light at that side. Nothing at a dead end.
    void CueTurnBack(int8_t direction) const;

    // Unlinking, for the removal tool. SetSwitcherOffAndPutBreak: this piece loses its only link
    // (rail) at a side. ClearRail1to2: this piece loses one (rail) of its two links at a side.
    void SetSwitcherOffAndPutBreak(const IRailForMovement* rail);
    void ClearRail1to2(const IRailForMovement* rail);
    // Hides the end buffer stop when bType is not 0, else the beg one.
    void DestroyBreak(int32_t bType);

    // Reservation of a side's joint by a train: while locked the trunk cannot be switched and its
    // active branch's arrow shows the locked material.
    void LockBeg();
    void LockEnd();
    void UnlockBeg();
    void UnlockEnd();

    // Called for the piece under the train's leading end: when the end reaches the joint ahead
    // and it is not yet reserved, locks both pieces at it, files them in the train's sets and
    // takes one removal count on the piece beyond. True when it did.
    bool CheckRailForBlock(float position_on_rail, int8_t direction_on_rail,
                           float length_of_end_point, RailSet& blocked_rails_beg,
                           RailSet& blocked_rails_end, RailSet& blocked_rails_remove);
    // Called for the piece under the train's trailing end: when the end has left the joint
    // behind, releases what CheckRailForBlock took there. True when it did.
    bool CheckRailForUnblock(float position_on_rail, int8_t direction_on_rail,
                             float length_of_end_point, RailSet& blocked_rails_beg,
                             RailSet& blocked_rails_end, RailSet& blocked_rails_remove);
    void BlockRailRemove() { ++m_iCountBlockedTrains; }
    void UnlockRailRemove() { --m_iCountBlockedTrains; }

    // True when a touch between a carriage on this piece and one on r is not a collision: the
    // pieces meet at a junction, or one leads into the other against its switch.
    bool AdditionalCheckForCrash(const Rail* r) const;

    // Automatic traffic lights (placed by the registry's light rule): only quarter pieces, only
    // where the link at that side is an ordinary piece and not both pieces are bridges.
    void AppendSvetoforBeg();
    void AppendSvetoforEnd();
    void RemoveSvetoforBeg();
    void RemoveSvetoforEnd();

    // Loads the two arrow materials, each only while it is unset.
    static void InitStaticMaterial();

    // The removal tool's side of a piece. SetRailSelected gives rndrForSelecting the look of
    // that type (the bridge looks on a straight bridge, the ground looks on every other piece).
    // SetRailcatcher shows or hides the tap target, on pieces of no city only. GetIndexForDelete
    // is the yaw plus 1 on a quarter (46, 136, 226, 316; straights 45, 315); GetLengthFromIndex
    // how far that index lies after fromIndex going round the circle (1 to 360: the same index
    // is a whole turn away). EnableSwitchTapArea makes this piece's arrow at the side where rail
    // is linked tappable again, leaving the arrow shown or hidden as it is.
    void SetRailSelected(RailDestroyer::TypeOfRail type);
    void SetRailcatcher(bool bOn);
    int32_t GetIndexForDelete() const;
    int32_t GetLengthFromIndex(int32_t fromIndex) const;
    void EnableSwitchTapArea(const IRailForMovement* rail);
    // Loads the six removal looks ("Materials/MainMaterialGroundDestroyLocked" and the others
    // RegisterRailPrefabs registers), replacing any loaded before.
    static void InitStaticMaterialsForDestroing();

    // The city registry, for the city lock of output pieces; null when there is none.
    static void SetCityLink(IRailCityLink* link) { s_cityLink = link; }
    static IRailCityLink* GetCityLink() { return s_cityLink; }

    // The Rail behind a link (null when the link is empty, dead or not a Rail).
    static Rail* AsRail(IRailForMovement* r) { return r ? dynamic_cast<Rail*>(r) : nullptr; }
    static Rail* AsRail(IRailForBuild* r) { return r ? dynamic_cast<Rail*>(r) : nullptr; }
    static Rail* AsRail(const engine::Ref<IRailForMovement>& r) { return AsRail(r.get()); }

  private:
    // The fields of one side, so that each rule is written once for both.
    struct Side {
        engine::Ref<IRailForMovement>& link1;
        engine::Ref<IRailForMovement>& link2;
        engine::Ref<IRailForMovement>& active;
        engine::Ref<engine::MeshRenderer>& arrow;
        engine::Ref<engine::Collider>& tapArea;
        engine::Ref<Svetofor>& light;
        engine::Ref<engine::GameObject>& bufferStop;
        bool& locked;
        bool isBeg;
    };
    Side BegSide() {
        return {beg1,     beg2,     beg, rendererBegSwitch, colliderBegSwitch, begSvetofor,
                breakBeg, mLockBeg, true};
    }
    Side EndSide() {
        return {end1,     end2,     end,  rendererEndSwitch, colliderEndSwitch, endSvetofor,
                breakEnd, mLockEnd, false};
    }
    // The side (isBeg) where rail is one of the two stored links; false when neither.
    bool FindSide(const IRailForMovement* rail, bool& isBeg) const;

    bool AppendRailAt(Side s, IRailForBuild* in);
    void SyncSide(Side s);
    void ClickSwitchAt(Side s);
    void LockAt(Side s, bool lock, int8_t cityExitDirection);
    void AppendSvetoforAt(Side s, float bearing, float yaw);
    void RemoveSvetoforAt(Side s);
    bool IsCityPieceForLock() const;

    static inline IRailCityLink* s_cityLink = nullptr;
};

}  // namespace game
