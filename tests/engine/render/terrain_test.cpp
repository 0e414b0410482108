#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/terrain.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

Terrain* MakeTerrain(Scene& s) {
    GameObject* g = s.CreateObject("terrain");
    g->transform()->SetPosition({100, 5, -50});
    auto* t = g->AddComponent<Terrain>();
    t->size = {40, 10, 20};
    t->SetResolution(5, 3, 4, 2);  // cells of 10 x 10
    return t;
}

}  // namespace

TEST(Terrain, HeightsAndAlphamapsRoundTripClampedAndWithinBounds) {
    TestApp app;
    Terrain* t = MakeTerrain(app.scene());
    std::vector<float> h(15);
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = static_cast<float>(i) / 14.0f;
    h[3] = 1.7f;   // above the range
    h[4] = -0.2f;  // below it
    t->SetHeights(0, 0, 5, 3, h);
    auto back = t->GetHeights(0, 0, 5, 3);
    ASSERT_EQ(back.size(), 15u);
    for (size_t i = 0; i < h.size(); ++i)
        EXPECT_FLOAT_EQ(back[i], Clamp01(h[i])) << i;
    // A patch written at an offset lands there, and its part outside the grid is dropped.
    t->SetHeights(3, 1, 3, 2, {0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f});
    EXPECT_FLOAT_EQ(t->GetHeights(3, 1, 1, 1)[0], 0.5f);
    EXPECT_FLOAT_EQ(t->GetHeights(4, 2, 1, 1)[0], 0.25f);
    EXPECT_FLOAT_EQ(t->GetHeights(2, 1, 1, 1)[0], h[7]);
    // Reads outside clamp to the edge.
    EXPECT_FLOAT_EQ(t->GetHeights(-3, 0, 1, 1)[0], back[0]);

    std::vector<float> w(4 * 2 * 4, 0.0f);
    for (int i = 0; i < 8; ++i)
        w[static_cast<size_t>(i * 4 + i % 4)] = 1;
    t->SetAlphamaps(0, 0, 4, 2, w);
    EXPECT_EQ(t->GetAlphamaps(0, 0, 4, 2), w);
    // The control texture the shader reads carries the same weights.
    const Texture2D& control = *t->material()->control;
    EXPECT_EQ(control.width(), 4);
    EXPECT_EQ(control.GetPixel(2, 0), Color(0, 0, 1, 0));
    EXPECT_EQ(control.GetPixel(3, 1), Color(0, 0, 0, 1));
}

TEST(Terrain, SampleHeightFollowsTheDrawnTriangles) {
    TestApp app;
    Terrain* t = MakeTerrain(app.scene());
    // One raised corner: sample (1, 1) = 1.
    std::vector<float> h(15, 0.0f);
    h[1 * 5 + 1] = 1;
    t->SetHeights(0, 0, 5, 3, h);
    const Vector3 o = t->transform()->position();
    EXPECT_FLOAT_EQ(t->SampleHeight(o + Vector3(10, 0, 10)), 10.0f);  // on the sample
    EXPECT_FLOAT_EQ(t->SampleHeight(o + Vector3(30, 0, 10)), 0.0f);
    // Cell (0, 0) is split along its diagonal to (1, 1): halfway along it, half the height.
    EXPECT_NEAR(t->SampleHeight(o + Vector3(5, 0, 5)), 5.0f, 1e-4f);
    // Off the diagonal, the triangle (0,0)-(1,0)-(1,1): at (7.5, 2.5) it is 0.25 of the way up.
    EXPECT_NEAR(t->SampleHeight(o + Vector3(7.5f, 0, 2.5f)), 2.5f, 1e-4f);
    // The same height comes out of the mesh the renderer draws.
    const Mesh& m = t->mesh();
    EXPECT_EQ(m.vertexCount(), 15u);
    EXPECT_EQ(m.triangleCount(), 4u * 2 * 2);
    EXPECT_FLOAT_EQ(m.vertices[6].y, 10.0f);
    EXPECT_FLOAT_EQ(m.vertices[6].x, 10.0f);
    // Outside the terrain: the nearest edge.
    EXPECT_FLOAT_EQ(t->SampleHeight(o + Vector3(10, 0, -50)), 0.0f);
    EXPECT_FLOAT_EQ(t->SampleHeight(o + Vector3(-5, 0, 10)), 0.0f);
    h[2 * 5 + 4] = 0.5f;
    t->SetHeights(0, 0, 5, 3, h);
    EXPECT_FLOAT_EQ(t->SampleHeight(o + Vector3(400, 0, 400)), 5.0f);
    EXPECT_FLOAT_EQ(t->mesh().vertices[14].y, 5.0f);  // the mesh followed the change
}

// A finely sampled terrain is drawn with only the grid lines its shape needs, and the drawn
// surface stays within the tolerance of the samples' own surface everywhere.
TEST(Terrain, TheMeshLeavesOutFlatGridLinesButKeepsTheShape) {
    TestApp app;
    GameObject* g = app.scene().CreateObject("fine");
    auto* t = g->AddComponent<Terrain>();
    t->size = {100, 10, 60};
    const int W = 201, L = 31;  // 0.5 x 2 units apart
    t->SetResolution(W, L, 8, 8);
    // Flat, but for a ridge along Z at x = 30 and a gentle wave along X beyond x = 60.
    std::vector<float> h(static_cast<size_t>(W) * L, 0.2f);
    for (int z = 0; z < L; ++z)
        for (int x = 0; x < W; ++x) {
            const float wx = static_cast<float>(x) * 0.5f;
            float v = 0.2f;
            if (x == 60) v = 0.6f;
            if (wx > 60) v += 0.05f * std::sin(wx * 0.4f);
            h[static_cast<size_t>(z) * W + static_cast<size_t>(x)] = v;
        }
    t->SetHeights(0, 0, W, L, h);
    const Mesh& m = t->mesh();
    EXPECT_LT(m.triangleCount(), static_cast<size_t>((W - 1) * (L - 1) * 2) / 3);

    // The mesh is a grid of the kept lines: read the columns and rows back from its vertices.
    std::vector<float> xs, zs;
    for (const Vector3& v : m.vertices) {
        if (std::find(xs.begin(), xs.end(), v.x) == xs.end()) xs.push_back(v.x);
        if (std::find(zs.begin(), zs.end(), v.z) == zs.end()) zs.push_back(v.z);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    ASSERT_EQ(xs.size() * zs.size(), m.vertexCount());
    EXPECT_NE(std::find(xs.begin(), xs.end(), 30.0f), xs.end()) << "the ridge's line is kept";
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_LE(xs[i] - xs[i - 1], Terrain::kMaxTriangleSide + 1e-4f);
    auto meshHeight = [&](float x, float z) {
        const size_t c = std::min<size_t>(
            std::upper_bound(xs.begin(), xs.end(), x) - xs.begin() - 1, xs.size() - 2);
        const size_t r = std::min<size_t>(
            std::upper_bound(zs.begin(), zs.end(), z) - zs.begin() - 1, zs.size() - 2);
        const Vector3& a = m.vertices[r * xs.size() + c];
        const Vector3& b = m.vertices[r * xs.size() + c + 1];
        const Vector3& cc = m.vertices[(r + 1) * xs.size() + c];
        const Vector3& d = m.vertices[(r + 1) * xs.size() + c + 1];
        const float fx = (x - a.x) / (b.x - a.x), fz = (z - a.z) / (cc.z - a.z);
        // The same split as the samples' cells: along the diagonal a-d.
        return fz > fx ? a.y + fx * (d.y - cc.y) + fz * (cc.y - a.y)
                       : a.y + fx * (b.y - a.y) + fz * (d.y - b.y);
    };
    float worst = 0;
    for (int z = 0; z < L; ++z)
        for (int x = 0; x < W; ++x) {
            const float wx = static_cast<float>(x) * 0.5f, wz = static_cast<float>(z) * 2.0f;
            worst = std::max(worst, std::fabs(meshHeight(wx, wz) -
                                              h[static_cast<size_t>(z) * W + x] * t->size.y));
        }
    EXPECT_LE(worst, 2 * Terrain::kMeshTolerance);
}
