/*
 * Turns tap areas on or off by enabling or disabling colliders, for one object or for each object
 * found by tag; the objects themselves stay active.
 */
#include "track/tap_areas.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace game {

void SetTapAreas(engine::GameObject* g, bool on) {
    if (!g) return;
    for (engine::Collider* c : g->GetComponents<engine::Collider>())
        c->SetEnabled(on);
}

void SetTapAreasOfTagged(engine::Scene& s, const char* tag, bool on) {
    for (engine::GameObject* g : s.FindGameObjectsWithTag(tag))
        SetTapAreas(g, on);
}

}  // namespace game
