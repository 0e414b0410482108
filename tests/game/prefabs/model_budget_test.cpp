// Every model kind keeps within the triangle budget written next to its builder: the level
// frame's cost is the sum of these, many times over.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "prefabs/destroy_dialog.h"
#include "prefabs/rail_prefabs.h"
#include "prefabs/station_prefabs.h"
#include "prefabs/svetofor_prefab.h"
#include "prefabs/terrain_prefabs.h"
#include "prefabs/train_models.h"
#include "prefabs/train_prefabs.h"
#include "scenes/level_scene.h"
#include "support/test_app.h"

using testing_support::TestApp;

namespace {

// Triangles drawn for an object: every renderer under it that is switched on.
size_t DrawnTriangles(engine::GameObject* g) {
    size_t n = 0;
    // A renderer without a mesh adds nothing. Two renderers that share one mesh both count in
    // full, because the mesh is drawn for each of them.
    for (auto* r : g->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->isActiveAndEnabled() && r->mesh) n += r->mesh->triangleCount();
    return n;
}

// The same for a fresh copy of a template.
size_t DrawnTriangles(engine::Scene& s, const std::string& prefab) {
    // The copy stays in the scene, but the count starts from its own root, so copies made earlier
    // do not add to it.
    engine::GameObject* g = s.Instantiate(engine::Resources::LoadPrefab(prefab), engine::Vector3(0),
                                          engine::Quaternion(1, 0, 0, 0));
    // A template that gives no object fails here and counts as 0, so the caller's loop can go on
    // and report the other kinds too.
    EXPECT_TRUE(g) << prefab;
    return g ? DrawnTriangles(g) : 0;
}

}  // namespace

// Gathers the templates with their budgets first, then measures a fresh copy of each. The checks
// in the loop do not stop the test, so one run lists all the kinds that are over.
TEST(ModelBudgets, EveryKindKeepsWithinItsTriangles) {
    TestApp app;
    // Templates are asked for by name further down, so both registrations have to come first.
    game::RegisterLevelScenePrefabs();
    game::RegisterSvetoforPrefab();
    engine::Scene& s = app.scene();
    struct Kind {
        std::string prefab;
        size_t budget;
    };
    std::vector<Kind> kinds;
    // The loops run to the game's own counts, so a type added there is measured here without a
    // change.
    for (int i = 0; i < game::kLocomotiveTypeCount; ++i)
        kinds.push_back({game::LocomotivePrefabName(i), game::train_models::kLocomotiveBudget});
    kinds.push_back({game::kLocomotiveRepairPrefab, game::train_models::kLocomotiveBudget});
    for (int i = 0; i < game::kCarriageTypeCount; ++i)
        kinds.push_back({game::CarriagePrefabName(i), game::train_models::kCarriageBudget});
    for (int i = 0; i < game::kStationHouseCount; ++i)
        kinds.push_back({game::StationHousePrefabName(i), game::kStationHouseBudget});
    // Straight and quarter pieces, each with and without a bridge: four templates, whose budget
    // depends on the bridge alone.
    for (bool quarter : {false, true})
        for (bool bridge : {false, true})
            kinds.push_back({game::RailPrefabName(quarter, bridge),
                             bridge ? game::kBridgePieceBudget : game::kRailPieceBudget});
    kinds.push_back({game::kSvetoforPrefab, game::kSvetoforBudget});
    kinds.push_back({game::kCrashSitePrefab, game::train_models::kCrashSiteBudget});
    for (const Kind& k : kinds) {
        const size_t n = DrawnTriangles(s, k.prefab);
        // An empty or switched-off model has 0 triangles and would meet any budget, so it must
        // fail separately.
        EXPECT_GT(n, 0u) << k.prefab;
        EXPECT_LE(n, k.budget) << k.prefab;
    }
    // The tree is measured as a bare mesh, without a template or renderers.
    EXPECT_LE(game::TreeMesh()->triangleCount(), game::kTreeBudget);
}

TEST(ModelBudgets, TheRemovalSignKeepsWithinItsTriangles) {
    TestApp app;
    engine::Scene& s = app.scene();
    game::DestroyDialog d = game::BuildDestroyDialog(s, s.CreateObject("RailDestroyer"));
    // Only active renderers are counted, so a dialog left hidden would measure 0 whatever its
    // models cost.
    d.root->SetActive(true);
    const size_t n = DrawnTriangles(d.root);
    EXPECT_GT(n, 0u);
    EXPECT_LE(n, game::kDestroyDialogBudget);
}
