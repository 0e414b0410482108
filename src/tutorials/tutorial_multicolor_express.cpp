/*
 * Runs the express lesson as a switch on curStep, one case per press. Init ties it to a locomotive
 * and starts the wait, StartTutorial opens it once the shared overlay is free, and ClickNext
 * clears the last holes, draws the new ones and speaks.
 */
#include "tutorials/tutorial_multicolor_express.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "tutorials/tutorial_overlay.h"

namespace game {

bool TutorialMulticolorExpress::NeedToShow() {
    return engine::PlayerPrefs::GetInt(kPref, 0) == 0 && !s_attached;
}

void TutorialMulticolorExpress::Init(float timeout, engine::Transform* in_loco) {
    // Set before the wait begins, so NeedToShow already refuses a second lesson while this one has
    // yet to open.
    s_attached = this;
    loco = in_loco ? in_loco->gameObject() : nullptr;
    InitCommon(timeout, true);
}

void TutorialMulticolorExpress::StartTutorial() {
    if (!loco) {
        Abandon();
        return;
    }
    if (OverlayBusy(this)) {
        ScheduleStart(kBusyRetrySeconds);
        return;
    }
    StartCommon();
}

void TutorialMulticolorExpress::DrawCircle(const engine::Vector3& world) {
    TutorialOverlay* o = overlay.get();
    if (!o) return;
    const float half = static_cast<float>(o->diameter / 2);
    const engine::Vector2 p = ScreenOf(world);
    // Compared as lower-left corners, the form drawedPoint holds. With diameter 100, a corner at
    // (460, 390) is left out beside one at (400, 300), being 60 and 90 away; one at (500, 300) is
    // exactly 100 away in x and is drawn.
    tmp_point2 = engine::Vector2(p.x - half, p.y - half);
    for (const engine::Vector3& c : o->drawedPoint) {
        tmp_point3 = engine::Vector2(c.x, c.y);
        const float d = static_cast<float>(o->diameter);
        if (std::abs(tmp_point3.x - tmp_point2.x) < d && std::abs(tmp_point3.y - tmp_point2.y) < d)
            return;
    }
    FeatureTutorial::DrawCircle(world);
}

void TutorialMulticolorExpress::ClickNext(engine::Vector2 /*pos*/) {
    engine::GameObject* express = loco.get();
    if (!express) {
        EndCommon();
        return;
    }
    engine::Scene* s = scene();
    if (curStep > 0) ClearAll();
    switch (curStep) {
        case 0:
            FirstStep(kPref);
            DrawCircle(express->transform()->position());
            break;
        case 1:
            for (engine::GameObject* g : s->FindGameObjectsWithTag("Svetofor"))
                if (engine::Transform* head = g->transform()->Find("traffLite"))
                    DrawCircle(head->position());
            break;
        case 2:
            for (engine::GameObject* g : s->FindGameObjectsWithTag("Switch")) {
                auto* r = g->GetComponent<engine::MeshRenderer>();
                auto* c = g->GetComponent<engine::SphereCollider>();
                // The collider's centre is in the arrow's own space, so it goes through the
                // transform.
                if (r && c && r->enabled()) DrawCircle(g->transform()->TransformPoint(c->center));
            }
            break;
        case 3:
            for (engine::GameObject* g : s->FindGameObjectsWithTag("StationBuild"))
                DrawCircle(g->transform()->position());
            break;
        // Draws nothing but still reaches Say, unlike the default case.
        case 4:
            break;
        default:
            EndCommon();
            return;
    }
    Say(kPrefix);
}

}  // namespace game
