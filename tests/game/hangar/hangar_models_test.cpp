// The hangar's models: every detail of the catalogue has its rusty and restored looks (or a
// hidden part that appears), and each model keeps to its triangle budget.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "prefabs/hangar_prefabs.h"
#include "prefabs/quest_models.h"
#include "support/hangar_fixture.h"
#include "support/test_app.h"

namespace {

// Triangles drawn by the active renderers under g.
size_t ShownTriangles(engine::GameObject* g) {
    size_t n = 0;
    for (auto* r : g->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->mesh) n += r->mesh->triangleCount();
    return n;
}

TEST(HangarModels, DetailsHaveTwoLooksAndModelsKeepTheirBudgets) {
    hangar_testing::HangarStatics statics;
    testing_support::TestApp app;
    for (int q = 2; q <= 5; ++q) {
        SCOPED_TRACE(q);
        engine::GameObject* m = app.scene().Instantiate(
            engine::Resources::LoadPrefab("questModels/Quest" + std::to_string(q)));
        ASSERT_NE(m, nullptr);
        for (const std::string& d : game::QuestModelDetails(q)) {
            engine::Transform* t = m->transform()->Find(d);
            ASSERT_NE(t, nullptr) << d;
            engine::Transform* add = t->Find("Add");
            if (add) {
                EXPECT_FALSE(add->gameObject()->activeSelf()) << d;
            } else {
                ASSERT_TRUE(t->Find("bad") && t->Find("good")) << d;
                EXPECT_TRUE(t->Find("bad")->gameObject()->activeSelf()) << d;
                EXPECT_FALSE(t->Find("good")->gameObject()->activeSelf()) << d;
            }
        }
        const size_t rusty = ShownTriangles(m);
        game::QuestTrainInfo::InitAllGoodTrain(m->transform());
        const size_t restored = ShownTriangles(m);
        EXPECT_GT(restored, rusty);  // the missing parts appear
        EXPECT_LE(restored, game::kQuestModelTriangleBudget) << "restored";
    }
    engine::GameObject* room =
        app.scene().Instantiate(engine::Resources::LoadPrefab(game::kWorkshopPrefab));
    EXPECT_LE(ShownTriangles(room), game::kWorkshopTriangleBudget);
}

}  // namespace
