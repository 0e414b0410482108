/*
 * Turns a held pointer into a grid cell, tints and prices a ghost piece for that cell, and drops a
 * project there when the button is let go. StartDrag sets the rotation and the allowed range;
 * after that Update runs dragMouse while the button is held and Release in the first frame without
 * it. The cell in ceilx and ceilz links the steps: dragMouse writes it, CheckAllowed asks
 * ListOfRails for a verdict on it, and Release asks once more before dropping. While the cell is
 * still kIdleCell, the drag has taken no place on the field.
 */
#include "track/drag2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/localization/localization.h"
#include "track/button_script.h"
#include "track/i_need_rail_stick.h"
#include "track/rail_project.h"
#include "track/rail_project_manager.h"

namespace game {

namespace {

using Type = ListOfRails::TypeOfRails;

constexpr float kCell = 14.14f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kGlideSeconds = 0.1f;

// Per kind and rotation: the reference cell's range, the price label's pose, and the offsets
// that put the pointer on the visible middle of the piece.
struct DragKind {
    bool quarter;
    int32_t rotation;
    float minX, maxX, minZ, maxZ;
    engine::Vector3 labelPos;
    float labelYaw;
    float offX, offZ;  // X' = (px + offX) / 14.14, Z' = (pz + offZ) / 14.14
};
// Rotation alone does not pick a row: 45 and 315 occur for both quarter and straight pieces, with
// different ranges. The drag and PointerWorldForCell read the same rows, so a changed row moves
// both alike.
constexpr DragKind kKinds[] = {
    {true, 45, 2, 13, 2, 6, {-15.35f, 5.22f, -15.35f}, 45, 18, 16.56f},
    {true, 135, 2, 11, 0, 6, {-21.4f, 3.51f, -2.5f}, -45, 1.91f, 0},
    {true, 225, 0, 11, 2, 6, {-15.35f, 3.51f, -15.35f}, 225, -14.23f, 16.56f},
    {true, 315, 2, 11, 2, 8, {-2.5f, 3.51f, -21.4f}, 135, 1.91f, 34},
    {false, 45, 2, 12, 2, 7, {-15.8f, 3.5f, -18.8f}, 45, 7, 24},
    {false, 315, 1, 11, 2, 7, {-15.9f, 3.5f, -0.9f}, 135, -7, 24},
};

const DragKind* FindKind(bool quarter, int32_t rotation) {
    for (const DragKind& k : kKinds)
        if (k.quarter == quarter && k.rotation == rotation) return &k;
    return nullptr;
}

engine::GameObject* ChildObject(engine::GameObject* g, const char* name) {
    engine::Transform* t = g->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Gives the child's renderer a material of its own and returns it.
std::shared_ptr<engine::Material> OwnLook(engine::GameObject* child) {
    auto* r = child ? child->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) return nullptr;
    // The copy keeps the fades from recolouring other renderers that share the source material.
    // Without a source the child gets a default material; without a child or renderer the result
    // is null, which Fade skips.
    auto own = std::make_shared<engine::Material>(r->sharedMaterial() ? *r->sharedMaterial()
                                                                      : engine::Material());
    r->SetSharedMaterial(own);
    return own;
}

void SetShown(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

void Drag2::SnapToOddCell(float xf, float zf, int32_t& cx, int32_t& cz) {
    const int32_t fx = static_cast<int32_t>(std::floor(xf));
    const int32_t fz = static_cast<int32_t>(std::floor(zf));
    // The upper candidates are one above the lower ones even on a whole number, so that both
    // candidates always have an odd sum.
    const int32_t ix = fx + 1;
    const int32_t iz = fz + 1;
    int32_t ax, az, bx, bz;
    // Of the four corners around the point, two on one diagonal have an odd sum. For (3.4, 5.3)
    // the floors 3 and 5 differ by an even number, so the candidates are (3, 6) at distance 1.1
    // and (4, 5) at 0.9, and (4, 5) wins. The test is against 0 because a negative odd difference
    // leaves -1, not 1.
    if ((fx - fz) % 2 != 0) {
        ax = fx, az = fz, bx = ix, bz = iz;
    } else {
        ax = fx, az = iz, bx = ix, bz = fz;
    }
    const float da =
        std::fabs(xf - static_cast<float>(ax)) + std::fabs(zf - static_cast<float>(az));
    const float db =
        std::fabs(xf - static_cast<float>(bx)) + std::fabs(zf - static_cast<float>(bz));
    const bool takeA = da < db || (da == db && ax <= bx);
    cx = takeA ? ax : bx;
    cz = takeA ? az : bz;
}

std::optional<engine::Vector3> Drag2::PointerWorldForCell(bool quarter, int32_t rotation, int32_t x,
                                                          int32_t z) {
    const DragKind* k = FindKind(quarter, rotation);
    if (!k) return std::nullopt;
    // The same clamp and snap as dragMouse, so the answer is exactly what a drag does.
    const float xf = std::clamp(static_cast<float>(x), k->minX + 0.01f, k->maxX - 0.01f);
    const float zf = std::clamp(static_cast<float>(z), k->minZ + 0.01f, k->maxZ - 0.01f);
    int32_t cx = 0, cz = 0;
    SnapToOddCell(xf, zf, cx, cz);
    // A cell outside the range has been clamped to another one, and a cell with an even sum such
    // as (4, 4) is never a candidate, so both come back as a different cell.
    if (cx != x || cz != z) return std::nullopt;
    return engine::Vector3(xf * kCell - k->offX, kPlaneY, zf * kCell - k->offZ);
}

float Drag2::MeasureSidePanel() {
    engine::Scene* s = engine::Scene::Active();
    engine::GameObject* panel = s ? s->Find("PanelInterfaceRight") : nullptr;
    engine::GameObject* canvasObject = s ? s->Find("Canvas") : nullptr;
    auto* rt = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return 0;
    auto* canvas = canvasObject ? canvasObject->GetComponent<engine::ui::Canvas>() : nullptr;
    return rt->rect().width * (canvas ? canvas->scaleFactor() : 1.0f);
}

std::string Drag2::PriceText(int32_t iPrice) {
    if (iPrice == -1) return {};
    return Localization::Format("-${0}.000", {std::to_string(iPrice)});
}

void Drag2::Start() {
    width_panel = MeasureSidePanel();
    materialObj = OwnLook(ChildObject(gameObject(), "rail"));
    materialObjBridge = OwnLook(ChildObject(gameObject(), "bridge"));
    // Matches bCurrentType, which begins as rail: the bridge look stays hidden until a bridge
    // verdict fades it in.
    if (materialObjBridge) materialObjBridge->color = clrTransparent;
}

void Drag2::Update() {
    if (!bMove) return;
    if (engine::Input::GetMouseButton(0)) {
        dragMouse();
    } else {
        Release();
    }
}

void Drag2::Release() {
    bMove = false;
    const float x = engine::Input::mousePosition().x;
    const float screenW = static_cast<float>(engine::Screen::width);
    ListOfRails* reg = ListOfRails::GetInstance();
    // A release before the ghost ever took a cell (a hook kept it off the field) drops nothing.
    const bool onField = ceilx != kIdleCell && x > width_panel && x < screenW - width_panel;
    // Asked afresh, because CheckAllowed runs only when the cell changes, and the registry may
    // have changed while the ghost stood still.
    const Type verdict =
        onField ? reg->CheckAppendRail2(ceilx, ceilz, m_rotation, isQuarter) : Type::disabled;
    if (verdict != Type::disabled) {
        const engine::Prefab& prefab =
            verdict == Type::rail ? prefabRailProject : prefabRailProjectBridge;
        const engine::Vector3 pos(GetXFromCeilNum(ceilx), kPlaneY, GetZFromCeilNum(ceilz));
        engine::GameObject* g =
            prefab ? scene()->Instantiate(prefab, pos,
                                          engine::Euler(0, static_cast<float>(m_rotation), 0))
                   : nullptr;
        RailProject* rp = g ? g->GetComponent<RailProject>() : nullptr;
        if (rp) {
            // The button and the cell are set before registration, because AppendRailProject hands
            // the project to the drag hook before it returns.
            rp->parentButton = parentButton;
            rp->SetPosition(ceilx, ceilz, m_rotation, isQuarter);
            reg->AppendRailProject(rp, ceilx, ceilz, m_rotation, isQuarter);
            if (RailProjectManager* m = railProjectManager.get()) m->SetEnabled(true);
            ButtonScript* b = parentButton.get();
            if (b && b->virtualRestrictions >= 0) {
                b->virtualRestrictions -= 1;
                b->ShowVisualRestriction();
            }
        }
    }
    // The glide has to end before the ghost is moved away, or it could carry the ghost back over
    // the field. The empty tween also makes the next drag jump to its first cell instead of
    // gliding in from the idle position.
    movingTween.Kill();
    movingTween = engine::Tween();
    transform()->SetPosition(kIdlePosition);
    // No range reaches -10, so the first cell of the next drag always counts as a change.
    ceilx = ceilz = kIdleCell;
    SetShown(panel1, false);
    SetShown(panel2, false);
    bExited = false;
}

void Drag2::StartDrag(int32_t rotation) {
    // The window may have been resized since the ghost started.
    width_panel = MeasureSidePanel();
    bMove = true;
    m_rotation = rotation;
    // A rotation without a row keeps the old ranges. dragMouse then finds no row either and takes
    // no cell, so the release drops nothing.
    if (const DragKind* k = FindKind(isQuarter, rotation)) {
        minX = k->minX, maxX = k->maxX, minZ = k->minZ, maxZ = k->maxZ;
        if (engine::TextMesh* label = price.get()) {
            label->transform()->SetLocalPosition(k->labelPos);
            label->transform()->SetLocalRotation(engine::Euler(0, k->labelYaw, 0));
        }
    }
    transform()->SetRotation(engine::Euler(0, static_cast<float>(rotation), 0));
}

void Drag2::dragMouse() {
    const engine::Vector2 pointer = engine::Input::mousePosition();
    // Happens once per drag, when the pointer is first left of the right strip. The hints then
    // stay until Release, even if the pointer goes back.
    if (!bExited && pointer.x < static_cast<float>(engine::Screen::width) - width_panel) {
        SetShown(panel1, true);
        SetShown(panel2, true);
        bExited = true;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(pointer);
    float enter = 0;
    if (!XZPlane.Raycast(ray, enter)) return;
    const engine::Vector3 hit = ray.GetPoint(enter);

    const DragKind* k = FindKind(isQuarter, m_rotation);
    if (!k) return;
    // dis holds the fractional cell here and the ghost's world position further down. For a
    // quarter at 45, a hit at (24.42, 40) gives (42.42 / 14.14, 56.56 / 14.14) = (3, 4), and the
    // ghost goes to X 40.51, Z 50.
    dis.x = (hit.x + k->offX) / kCell;
    dis.z = (hit.z + k->offZ) / kCell;
    // The margin keeps the floor below the maximum, so snapping cannot leave the range: with 2 to
    // 13 the value stops at 12.99, which can still snap up to 13.
    dis.x = std::clamp(dis.x, minX + 0.01f, maxX - 0.01f);
    dis.z = std::clamp(dis.z, minZ + 0.01f, maxZ - 0.01f);
    SnapToOddCell(dis.x, dis.z, ceilxnew, ceilznew);

    if (ceilxnew == ceilx && ceilznew == ceilz) return;
    // The old cell is still kIdleCell when the hook is asked about the first cell. After a refusal
    // ceilx and ceilz stay unchanged, so the hook is asked again on the next step.
    if (INeedRailStick* hook = needRailStick.get();
        hook && hook->NeedRailStick(ceilx, ceilz, ceilxnew, ceilznew))
        return;
    ceilx = ceilxnew;
    ceilz = ceilznew;
    CheckAllowed();

    dis = engine::Vector3(GetXFromCeilNum(ceilx), kPlaneY, GetZFromCeilNum(ceilz));
    // The tween is not killed when it finishes, so one tween serves the whole drag and is aimed at
    // each new cell.
    if (movingTween.IsActive()) {
        movingTween.ChangeEndValue(dis, true);
        movingTween.Restart();
    } else {
        transform()->SetPosition(dis);
        movingTween =
            engine::DOMove(transform(), dis, kGlideSeconds).SetUpdate(true).SetAutoKill(false);
    }
}

void Drag2::Fade(const std::shared_ptr<engine::Material>& m, engine::Tween& tween,
                 engine::Color to) {
    tween.Kill();
    if (!m) return;
    // The getter and setter hold this bare pointer, so the material must outlive the fade; the
    // ghost's shared pointers own it.
    engine::Material* mat = m.get();
    // A new verdict replaces a fade still under way.
    tween = engine::Tween::To<engine::Color>([mat] { return mat->color; },
                                             [mat](const engine::Color& c) { mat->color = c; }, to,
                                             kFadeSeconds)
                .SetTarget(this)
                .SetUpdate(true);
}

void Drag2::CheckAllowed() {
    newType = ListOfRails::GetInstance()->CheckAppendRail2(ceilx, ceilz, m_rotation, isQuarter);
    // The price depends only on the verdict and the ghost's kind, so moving between cells with the
    // same verdict needs no new fade or label.
    if (newType == bCurrentType) return;
    if (bCurrentType == Type::bridge) Fade(materialObjBridge, fadeBridge_, clrTransparent);
    int32_t iPrice = -1;
    if (newType == Type::bridge) {
        Fade(materialObj, fadeRail_, clrTransparent);
        Fade(materialObjBridge, fadeBridge_, clrAllow);
        iPrice = isQuarter ? 15 : 10;
    } else {
        const bool allowed = newType == Type::rail;
        Fade(materialObj, fadeRail_, allowed ? clrAllow : clrDisallow);
        if (allowed) iPrice = isQuarter ? 2 : 1;
    }
    // Drops a label update still waiting, so that after several quick changes of verdict only the
    // last one is written.
    if (crPrice) StopCoroutine(crPrice);
    crPrice = 0;
    crPrice = StartCoroutine(ChangePrice(iPrice));
    bCurrentType = newType;
}

engine::Routine Drag2::ChangePrice(int32_t iPrice) {
    co_await engine::WaitRealSeconds(0.1f);
    if (engine::TextMesh* label = price.get()) label->text = PriceText(iPrice);
    crPrice = 0;
}

}  // namespace game
