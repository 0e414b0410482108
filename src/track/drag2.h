#pragma once
// The drag ghost: a piece that follows the pointer over the field while the player drags it from
// a rail button, snaps to the grid, shows by its tint whether it may be laid there (white: a
// piece, white over the bridge look: a bridge only, dark red: not here) and its price, and drops
// a project when released over the field. There are two ghosts in the level scene, "quarter rail"
// and "straight rail"; each serves every button of its kind.
//
// The ghost's children: "rail" and "bridge" (the two looks, whose materials the ghost fades) and
// "price" (a world text, Drag2::price). Idle, it waits off the field at (-200, 0.0889, -200).
// The hint objects panel1 and panel2 (the two side strips, where a release drops nothing) are
// shown while the pointer is over the field during a drag.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "track/list_of_rails.h"

namespace engine {
class Material;
class TextMesh;
}  // namespace engine

namespace game {

class ButtonScript;
class INeedRailStick;
class RailProjectManager;

class Drag2 : public engine::Component {
  public:
    engine::Prefab prefabRailProject, prefabRailProjectBridge;
    engine::Ref<RailProjectManager> railProjectManager;
    float width_panel = 0;  // screen pixels: the width of each side strip
    engine::Ref<engine::TextMesh> price;
    engine::Ref<ButtonScript> parentButton;
    bool bMove = false;
    bool isQuarter = false;
    engine::Vector3 dis{0};
    int32_t ceilz = kIdleCell, ceilx = kIdleCell;
    int32_t m_rotation = 0;
    // Allowed range of the reference cell during the current drag (inclusive).
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    engine::Ref<engine::GameObject> panel1, panel2;
    bool bExited = false;
    static inline const engine::Plane XZPlane{engine::Vector3(0, 1, 0),
                                              engine::Vector3(0, 1.0889006f, 0)};
    engine::Ref<INeedRailStick> needRailStick;
    int32_t ceilxnew = 0, ceilznew = 0;
    engine::Tween movingTween;
    static constexpr engine::Color clrAllow{1, 1, 1, 1};
    static constexpr engine::Color clrDisallow{0.5f, 0, 0, 1};
    static constexpr engine::Color clrTransparent{1, 1, 1, 0};
    ListOfRails::TypeOfRails bCurrentType = ListOfRails::TypeOfRails::rail;
    ListOfRails::TypeOfRails newType = ListOfRails::TypeOfRails::rail;
    // The looks of the children "rail" and "bridge"; the ghost's own copies.
    std::shared_ptr<engine::Material> materialObj, materialObjBridge;
    engine::RoutineHandle crPrice = 0;  // 0: no price update pending

    static constexpr int32_t kIdleCell = -10;
    static constexpr float kPlaneY = 1.0889006f;
    static inline const engine::Vector3 kIdlePosition{-200, 0.08890057f, -200};

    // World X of grid column inCeilx and world Z of grid row inCeilz. The pitch is 14.14, a little
    // less than the 20-unit cell diagonal over sqrt(2), so piece ends meet within 0.003.
    static float GetXFromCeilNum(int32_t inCeilx) {
        return 14.14f * static_cast<float>(inCeilx) - 1.91f;
    }
    static float GetZFromCeilNum(int32_t inCeilz) {
        return 14.14f * static_cast<float>(inCeilz) - 6.56f;
    }

    // Measures the side strips, takes the two looks and hides the bridge look.
    void Start() override;
    // Follows the held pointer; on release drops a project or returns the ghost to idle.
    void Update() override;

    // Begins a drag of this ghost's kind with the given rotation (degrees). Set parentButton
    // first.
    void StartDrag(int32_t rotation);
    // One step of the drag: the pointer's cell, the verdict and the glide there.
    void dragMouse();
    // Tint and price for the verdict at the current cell.
    void CheckAllowed();
    // Writes the price label after 0.1 s of real time; -1 clears it.
    engine::Routine ChangePrice(int32_t iPrice);

    // The snapping rule: the nearest cell with an odd ceilx + ceilz to the fractional cell
    // (xf, zf), by the sum of the distances along both axes; a tie goes to the lower column.
    static void SnapToOddCell(float xf, float zf, int32_t& cx, int32_t& cz);
    // Where on the drag plane the pointer must be for the ghost of that kind to sit on the
    // reference cell (x, z); nullopt when a drag can never put it there (outside the kind's
    // range, or a cell the grid skips).
    static std::optional<engine::Vector3> PointerWorldForCell(bool quarter, int32_t rotation,
                                                              int32_t x, int32_t z);
    // The side-strip width in screen pixels: "PanelInterfaceRight"'s width times the canvas
    // scale; 0 when the scene has no such panel.
    static float MeasureSidePanel();
    // The price label's text: "-$N.000", or empty for -1.
    static std::string PriceText(int32_t iPrice);

  private:
    void Release();
    void Fade(const std::shared_ptr<engine::Material>& m, engine::Tween& tween, engine::Color to);
    engine::Tween fadeRail_, fadeBridge_;
};

}  // namespace game
