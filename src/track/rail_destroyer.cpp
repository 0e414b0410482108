#include "track/rail_destroyer.h"

#include <cmath>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/event_system.h"
#include "flow/main_camera_script.h"
#include "track/list_of_rails.h"
#include "track/rail.h"
#include "track/tap_areas.h"
#include "track/terrain_generator.h"

namespace game {

namespace {

// D leaves the side of its neighbours that faces it. first is D's link 1 at one of its sides,
// second its link 2 there (or none).
void UnlinkSide(Rail* D, IRailForMovement* first, IRailForMovement* second) {
    Rail* n = Rail::AsRail(first);
    if (!n) return;
    const IRailForMovement* d = D;
    // Does n hold D as its only link at the side facing D? Then n and D's second link become
    // dead ends; otherwise they lose one branch of a junction.
    const bool only = (n->beg1.get() == d && !n->beg2) || (n->end1.get() == d && !n->end2);
    for (Rail* x : {Rail::AsRail(second), n}) {
        if (!x) continue;
        if (only)
            x->SetSwitcherOffAndPutBreak(D);
        else
            x->ClearRail1to2(D);
    }
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// The press of this frame landed on a UI element (every pointer that went down is asked).
bool PressTakenByUi() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if (!es) return false;
    if (engine::Input::touchCount() == 0) return es->IsPointerOverGameObject(-1);
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch& t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Began && es->IsPointerOverGameObject(t.fingerId))
            return true;
    }
    return es->IsPointerOverGameObject(-1);
}

}  // namespace

void RailDestroyer::Start() {
    SetEnabled(false);
    bDestroyerOn = false;
    Rail::InitStaticMaterialsForDestroing();
}

void RailDestroyer::Update() {
    if (!bBlock && engine::Input::GetMouseButtonDown(0) && !PressTakenByUi()) {
        std::string button;
        Rail* picked = PickAt(engine::Input::mousePosition(), button);
        if (!button.empty())
            OnClickDialogButton(button);
        else if (picked)
            SetRailSelected(picked);
    }
    Rail* r = selectedRail.get();
    if (!r) {
        // The selected piece's object went some other way: nothing is left to confirm.
        if (dialogDestroy && dialogDestroy->activeSelf()) HideDialog();
        return;
    }
    const bool isLocked = r->m_iCountBlockedTrains > 0;
    if (isLocked != bSelectedRailIsLocked) ShowLockState(r, isLocked);
}

Rail* RailDestroyer::PickAt(engine::Vector2 screen, std::string& buttonName) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    Rail* best = nullptr;
    int32_t bestLength = 0;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(cam->ScreenPointToRay(screen))) {
        engine::GameObject* g = hit.collider->gameObject();
        if (g->tag == "ButtonDestroy") {
            buttonName = g->name;
            return nullptr;
        }
        if (g->tag != "RailCatcher") continue;
        engine::Transform* parent = g->transform()->parent();
        Rail* candidate = parent ? parent->gameObject()->GetComponent<Rail>() : nullptr;
        if (!candidate) continue;
        const int32_t length = candidate->GetLengthFromIndex(prevRailIndex);
        // On equal distance the nearer hit stays.
        if (!best || length < bestLength) {
            best = candidate;
            bestLength = length;
        }
    }
    return best;
}

void RailDestroyer::InvertDestroyerState() {
    bDestroyerOn = !bDestroyerOn;
    // Switching the mode on ends the speed-up mode: its signs would take the taps meant for rails.
    if (MainCameraScript* m = mainCameraScript.get(); m && bDestroyerOn && m->bSpeedUpState)
        m->InvertSpeedUpState();

    if (TerrainGenerator* t = terrain.get()) t->SetWhite(bDestroyerOn);
    Show(forest, !bDestroyerOn);
    Show(panelDestroyMode1, bDestroyerOn);
    Show(panelDestroyMode2, bDestroyerOn);

    engine::Scene* s = scene();
    SetTapAreasOfTagged(*s, "Svetofor", !bDestroyerOn);
    if (bDestroyerOn) SetTapAreasOfTagged(*s, "Switch", false);
    const std::vector<engine::GameObject*> pieces = s->FindGameObjectsWithTag("Rail");
    for (engine::GameObject* g : pieces) {
        Rail* t = g->GetComponent<Rail>();
        if (!t) continue;
        if (!bDestroyerOn) {
            // Every junction's arrows become tappable again, shown or hidden as they were.
            for (auto side : {std::pair{t->beg1.get(), t->beg2.get()},
                              std::pair{t->end1.get(), t->end2.get()}}) {
                if (!side.first || !side.second) continue;
                for (IRailForMovement* branch : {side.first, side.second})
                    if (Rail* b = Rail::AsRail(branch)) b->EnableSwitchTapArea(t);
            }
        }
        t->SetRailcatcher(bDestroyerOn);
    }

    SetEnabled(bDestroyerOn);
    HideDialog();
    Deselect();
}

bool RailDestroyer::PressEsc() {
    if (!bDestroyerOn) return false;
    InvertDestroyerState();
    return true;
}

void RailDestroyer::ShowLockState(Rail* p, bool isLocked) {
    bSelectedRailIsLocked = isLocked;
    p->SetRailSelected(isLocked ? TypeOfRail::railDestroyLocked : TypeOfRail::railDestroyUnlocked);
    for (const engine::Ref<engine::MeshRenderer>& r : {btnOk1, btnOk2})
        if (engine::MeshRenderer* m = r.get())
            if (engine::Material* mat = m->material()) mat->color = isLocked ? locked : unlocked;
}

void RailDestroyer::SetRailSelected(Rail* p) {
    if (!p) return;
    if (Rail* old = selectedRail.get()) old->SetRailSelected(TypeOfRail::railDestroyUnselected);
    selectedRail = p;
    ShowLockState(p, p->m_iCountBlockedTrains > 0);

    // The sign stands by the piece's middle: on the arc of a quarter, half-way along a straight.
    const float bearing = (p->rotateAngle + (p->b_isQuarter ? 225.0f : 180.0f)) * engine::kDeg2Rad;
    const float r = p->b_isQuarter ? 20.28f : 10.0f;
    engine::Vector3 at =
        p->transform()->position() + engine::Vector3(std::sin(bearing), 0, std::cos(bearing)) * r;
    if (p->bBridge) at.y += 4;
    if (engine::GameObject* d = dialogDestroy.get()) {
        d->transform()->SetPosition(at);
        // Turned like the camera, so that the sign faces the player on every screen.
        if (engine::Camera* cam = engine::Camera::main())
            d->transform()->SetRotation(cam->transform()->rotation());
        d->SetActive(true);
    }
    prevRailIndex = p->GetIndexForDelete();
}

void RailDestroyer::OnClickDialogButton(const std::string& szName) {
    Rail* r = selectedRail.get();
    if (szName == "OK" && r) {
        // The count may have risen since the look was last brought up to date this frame.
        const bool isLocked = r->m_iCountBlockedTrains > 0;
        if (isLocked != bSelectedRailIsLocked) ShowLockState(r, isLocked);
    }
    if (szName == "OK" && bSelectedRailIsLocked && r) return;
    HideDialog();
    Deselect();
    if (szName == "OK" && r) DestroyRail(r);
}

engine::GameObject* RailDestroyer::TapSignButton(const std::string& name) {
    engine::GameObject* sign = dialogDestroy.get();
    engine::Camera* cam = engine::Camera::main();
    if (!bDestroyerOn || bBlock || !isActiveAndEnabled() || !sign || !sign->activeInHierarchy() ||
        !cam)
        return nullptr;
    engine::Transform* button = sign->transform()->Find(name);
    if (!button || !button->gameObject()->activeInHierarchy()) return nullptr;
    const engine::Vector3 p = cam->WorldToScreenPoint(button->position());
    const engine::Vector2 at(p.x, p.y);
    if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(engine::Screen::width) ||
        at.y >= static_cast<float>(engine::Screen::height))
        return nullptr;
    if (engine::ui::EventSystem* es = engine::ui::EventSystem::current(); es && es->RaycastUi(at))
        return nullptr;
    std::string hit;
    PickAt(at, hit);
    if (hit != name) return nullptr;
    OnClickDialogButton(name);
    return button->gameObject();
}

void RailDestroyer::RecheckDestroyerOn(Rail* p) {
    if (!bDestroyerOn) return;
    DisableLightAndSwitchTaps();
    if (p) p->SetRailcatcher(true);
}

void RailDestroyer::DisableLightAndSwitchTaps() {
    for (const char* tag : {"Svetofor", "Switch"})
        SetTapAreasOfTagged(*scene(), tag, false);
}

void RailDestroyer::Deselect() {
    if (Rail* old = selectedRail.get()) old->SetRailSelected(TypeOfRail::railDestroyUnselected);
    selectedRail.Reset();
    bSelectedRailIsLocked = false;
}

void RailDestroyer::HideDialog() {
    Show(dialogDestroy, false);
}

void RailDestroyer::DestroyRail(Rail* D) {
    ListOfRails* reg = ListOfRails::GetInstance();
    if (!reg->IsRegistered(D)) return;
    if (selectedRail.get() == D) {
        // Removed from under the open sign (a new city took its cell): nothing to confirm.
        HideDialog();
        Deselect();
    }
    if (D->railCatcher) D->railCatcher->SetActive(false);
    UnlinkSide(D, D->beg1.get(), D->beg2.get());
    UnlinkSide(D, D->end1.get(), D->end2.get());
    reg->RemoveRail(D);
    reg->AppendOrRemoveSvetofor(D);
    // Unlinking and the lights may have made arrows and lights tappable again.
    if (bDestroyerOn) DisableLightAndSwitchTaps();

    // The piece falls through the ground on real time, so it also goes while the game is paused.
    engine::Scene* s = D->scene();
    engine::GameObject* container = s->CreateObject("RailContainer");
    D->transform()->SetParent(container->transform(), true);
    engine::Ref<engine::GameObject> doomed = container;
    engine::Sequence::Create()
        .Append(engine::DOShakePosition(D->transform(), kFallSeconds, engine::Vector3(2, 0, 2), 15,
                                        90, true))
        .Join(engine::DOMoveY(container->transform(), -10, kFallSeconds)
                  .SetRelative()
                  .SetEase(engine::Ease::InCubic))
        .SetUpdate(true)
        .SetTarget(container)
        .OnComplete([doomed] {
            if (doomed) doomed->scene()->Destroy(doomed.get());
        });
}

bool RailDestroyer::ExternalDestroyRail(Rail* D) {
    if (!D || D->m_iCountBlockedTrains > 0) return false;
    DestroyRail(D);
    return true;
}

}  // namespace game
