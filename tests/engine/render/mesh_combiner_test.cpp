/*
 * Checks that meshes are merged with their transforms baked into the vertices, first from an
 * explicit list of instances and then from the children of an object. CombineMeshes takes a mesh,
 * a sub-mesh index and a matrix for each instance and appends them in list order, which the tests
 * use to tell the blocks apart. CombineChildren groups renderers by material, and its result is
 * read back through the list of all mesh renderers.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

TEST(MeshCombiner, CopiesEachInstancesSubMeshMovedByItsTransform) {
    MeshBuilder b;
    b.Box({0, 0, 0}, {2, 2, 2});
    b.NextSubMesh();
    b.Sphere({0, 3, 0}, 1, 6, 4);
    auto two = b.Build();
    const auto box = two->GetSubMesh(0), ball = two->GetSubMesh(1);
    // A quarter turn maps the cube onto itself, so its corners stay 1 away from the new centre on
    // each axis.
    const Matrix4 a = TRS({10, 0, 0}, Euler(0, 90, 0), Vector3(1));
    const Matrix4 c = TRS({0, 0, -5}, {1, 0, 0, 0}, Vector3(2));
    // The entry with a null mesh must be skipped: the counts below include only the box and the
    // ball.
    auto m = CombineMeshes({{two.get(), 0, a}, {two.get(), 1, c}, {nullptr, 0, a}});
    // Each instance brings the corners its sub-mesh uses, once each.
    auto corners = [&](Mesh::SubMesh sm) {
        // Triangles share corners, so the indices are gathered in a set to count each vertex once.
        std::set<uint32_t> used(two->indices.begin() + sm.firstIndex,
                                two->indices.begin() + sm.firstIndex + sm.indexCount);
        return used.size();
    };
    EXPECT_EQ(m->vertexCount(), corners(box) + corners(ball));
    EXPECT_EQ(m->indices.size(), static_cast<size_t>(box.indexCount + ball.indexCount));
    // Positions: the first block is the box moved to x = 10, the second the ball scaled by 2.
    for (uint32_t i = 0; i < box.indexCount; ++i) {
        const Vector3 p = m->vertices[m->indices[i]];
        EXPECT_NEAR(std::fabs(p.x - 10), 1.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(p.y), 1.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(p.z), 1.0f, 1e-4f);
    }
    for (uint32_t i = box.indexCount; i < m->indices.size(); ++i) {
        const Vector3 p = m->vertices[m->indices[i]];
        // The ball's centre (0, 3, 0) doubles to (0, 6, 0) and then moves to (0, 6, -5), while its
        // radius grows from 1 to 2.
        EXPECT_NEAR(glm::distance(p, Vector3(0, 6, -5)), 2.0f, 1e-3f);
    }
    EXPECT_EQ(m->subMeshCount(), 1);
    // The box reaches 10 + 1 = 11 in x and the ball 6 + 2 = 8 in y, so the bounds must cover both
    // instances.
    EXPECT_NEAR(m->bounds().max().x, 11.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().max().y, 8.0f, 1e-3f);
    // Kept apart, each instance is a sub-mesh of its own.
    auto split = CombineMeshes({{two.get(), 0, a}, {two.get(), 1, c}}, false);
    ASSERT_EQ(split->subMeshCount(), 2);
    EXPECT_EQ(split->GetSubMesh(1).firstIndex, box.indexCount);
}

TEST(MeshCombiner, NormalsTurnWithTheInstanceAndMirroringKeepsFacesOutward) {
    MeshBuilder b;
    b.Box({0, 0, 0}, {2, 2, 2});
    auto box = b.Build();
    // A negative scale on one axis reverses the winding, so the combiner must flip the triangles
    // to keep it in step with the normals.
    const Matrix4 mirror = TRS({0, 0, 0}, Euler(0, 30, 0), {-1, 1, 1});
    auto m = CombineMeshes({{box.get(), 0, mirror}});
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        const Vector3 p0 = m->vertices[m->indices[t]], p1 = m->vertices[m->indices[t + 1]],
                      p2 = m->vertices[m->indices[t + 2]];
        const Vector3 n = m->normals[m->indices[t]];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), n), 0.0f);
        // The box stays centred on the origin, so a triangle's midpoint also serves as its outward
        // direction.
        EXPECT_GT(glm::dot((p0 + p1 + p2) / 3.0f, n), 0.0f);
    }
}

// A forest in three draw calls: trunks, dark crowns and light crowns.
TEST(MeshCombiner, CombineChildrenMakesOneMeshPerMaterialAndSwitchesTheTreesOff) {
    TestApp app;
    MeshBuilder tb, cb;
    tb.Cylinder({0, 0, 0}, 0.3f, 2, 6);
    cb.Cone({0, 2, 0}, 1.5f, 3, 6);
    auto trunk = tb.Build(), crown = cb.Build();
    auto bark = std::make_shared<Material>(), dark = std::make_shared<Material>(),
         light = std::make_shared<Material>();
    Scene& s = app.scene();
    GameObject* forest = s.CreateObject("Forest");
    forest->transform()->SetPosition({100, 0, 0});
    for (int i = 0; i < 10; ++i) {
        GameObject* t = s.CreateObject("Tree", forest->transform());
        // World positions: with the forest at 100, the trees stand at 0 to 45 in its own space.
        t->transform()->SetPosition({100.0f + static_cast<float>(i) * 5, 0, 0});
        s.CreateObject("Trunk", t->transform())->AddComponent<MeshRenderer>(trunk, bark);
        s.CreateObject("Crown", t->transform())
            ->AddComponent<MeshRenderer>(crown, i % 2 ? dark : light);
    }
    // Ten trunks share bark and the crowns alternate between light and dark, five each, so three
    // meshes result.
    EXPECT_EQ(CombineChildren(forest), 3);
    app.Frames(1);
    int enabled = 0;
    size_t trunkVerts = 0;
    for (MeshRenderer* r : AllMeshRenderers()) {
        ++enabled;
        if (r->sharedMaterial() == bark) {
            trunkVerts = r->mesh->vertexCount();
            // In the forest's own space: the last trunk stands 45 to the right of the first.
            const float trunkWidth = 2 * 0.3f * std::sin(60 * kDeg2Rad);  // six sides
            // A six-sided trunk reaches 0.3 * sin 60 = 0.26 to each side, so the width is about 45
            // + 0.52.
            EXPECT_NEAR(r->mesh->bounds().max().x - r->mesh->bounds().min().x, 45 + trunkWidth,
                        1e-3f);
            // The mesh is in forest space, so the renderer must add the forest's position: 100 +
            // 45 / 2 = 122.5.
            EXPECT_NEAR(r->worldBounds().center.x, 122.5f, 1e-3f);
        }
    }
    // The 20 source renderers must be gone from the list, leaving just the combined ones.
    EXPECT_EQ(enabled, 3);
    EXPECT_EQ(trunkVerts, trunk->vertexCount() * 10);
}
