/*
 * Sets up a river level whose two fixed rails are made to look like old bridges. They are placed
 * as ordinary track, and OnEveryStart then finds them again and changes their look and their
 * colliders, so the rails must exist by then. Cities follow by the year from a table.
 */
#include "levels/level9.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "prefabs/level_feature_prefabs.h"
#include "track/list_of_rails.h"
#include "track/rail.h"

namespace game {

namespace {

using namespace catalogue;

// The first two rows must match kOldBridges in cell and rotation, because OnEveryStart looks the
// rails up by those values.
constexpr Piece kPlacement[] = {
    Track(S, 315, 2, 3),
    Track(S, 315, 9, 6),
    City(T, S, 315, 7, 8),
    City(F, S, 45, 12, 1),
};
// The old bridges: the fixed straights at (2,3) and (9,6).
constexpr Piece kOldBridges[] = {Track(S, 315, 2, 3), Track(S, 315, 9, 6)};
constexpr YearCity kCities[] = {
    {1810, 2, {F, S, 315, 4, 1}, 3, 5},
    {1830, 3, {T, Q, 45, 4, 7}, 4, 3},
    {1860, 4, {F, Q, 45, 8, 1}, 5, 5},
};

LevelSetup Setup() {
    LevelSetup s;
    s.level = 9;
    s.intro = "Rosa";
    s.placement = kPlacement;
    s.goal = {Goal::Kind::Trains, 30, 1890};
    s.cityBound = 4;
    s.blocked = kOldBridges;
    return s;
}

}  // namespace

Level9::Level9() : CampaignLevel(Setup(), 30, 60) {}

void Level9::OnEveryStart(startup& /*s*/) {
    // Each old bridge stands in for its piece's own model, and the removal tool cannot pick it.
    const bool hasBridge = engine::Resources::HasPrefab(kBridgeStraightPrefab);
    for (const Piece& p : kOldBridges) {
        Rail* r = ListOfRails::GetInstance()->GetRail(p.at.x, p.at.z, p.at.rotation, false);
        // A rail that is not found is passed over, and the other one is still handled.
        if (!r) continue;
        if (engine::MeshRenderer* model = r->rndrForSelecting.get())
            model->gameObject()->SetActive(false);
        if (engine::GameObject* catcher = r->railCatcher.get())
            for (engine::Collider* c : catcher->GetComponentsInChildren<engine::Collider>(true))
                c->SetEnabled(false);
        if (hasBridge) {
            // The bridge takes its place and turn from the rail, so it needs no coordinates of its
            // own.
            engine::Transform* t = r->transform();
            scene()->Instantiate(engine::Resources::LoadPrefab(kBridgeStraightPrefab),
                                 t->position(), t->rotation());
        }
    }
}

void Level9::GrowCities(startup& s) {
    GrowByYear(s, kCities, "Rosa");
}

}  // namespace game
