#include "track/rail_destroyer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "track/list_of_rails.h"
#include "track/rail.h"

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

}  // namespace

void RailDestroyer::Start() {
    SetEnabled(false);
    bDestroyerOn = false;
}

void RailDestroyer::DestroyRail(Rail* D) {
    if (!D) return;
    if (D->railCatcher) D->railCatcher->SetActive(false);
    UnlinkSide(D, D->beg1.get(), D->beg2.get());
    UnlinkSide(D, D->end1.get(), D->end2.get());
    ListOfRails* reg = ListOfRails::GetInstance();
    reg->RemoveRail(D);
    reg->AppendOrRemoveSvetofor(D);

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
