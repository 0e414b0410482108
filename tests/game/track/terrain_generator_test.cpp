// The default terrain (bumps, mountain band, weights, white look), the terrain check's
// verdicts, where trees may stand and the forest in three meshes.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain.h"
#include "prefabs/terrain_prefabs.h"
#include "progress/game_money.h"
#include "support/test_app.h"
#include "track/c_additional_check_rails_build.h"
#include "track/drag2.h"
#include "track/forest_combine.h"
#include "track/list_of_rails.h"
#include "track/terrain_generator.h"

namespace {

using game::CAdditionalCheckRailsBuild;
using game::TerrainGenerator;
using Type = game::ListOfRails::TypeOfRails;

// Hand-filled restriction sets, so a test decides exactly which keys the check finds. The sets are
// public and each getter returns a copy, so what a caller does to its result leaves the fixture's
// own set as it was.
class FixedSets : public game::ITerrainRestrictionsData {
  public:
    std::set<int32_t> simple, bridge, tree;
    std::set<int32_t> GetMassSimple() override { return simple; }
    std::set<int32_t> GetMassBridge() override { return bridge; }
    std::set<int32_t> GetMassTree() override { return tree; }
};

// A placement key is (rotation, plus 1000 for a quarter) * 1000 + x * 10 + z, so quarter 225 at
// (9,2) gives 1225 * 1000 + 92 = 1225092. That key is in both sets and the bridge verdict must
// win. Changing only the quarter flag gives 225092, which is in neither set, so the same cell is
// plain rail. Tree keys are just x * 10 + z: 65 is (6,5) and -9 is (-1,1), while (5,6) would be
// 56.
TEST(TerrainCheck, BridgeBeatsForbiddenAndKeysFollowTheirFormat) {
    FixedSets d;
    d.bridge = {1225092, 45054};  // quarter 225 at (9,2); straight 45 at (5,4)
    d.simple = {1225092, 1045125};
    d.tree = {65, -9};
    CAdditionalCheckRailsBuild check(d);
    EXPECT_EQ(check.CanRailBuild(9, 2, 225, true), Type::bridge);
    EXPECT_EQ(check.CanRailBuild(5, 4, 45, false), Type::bridge);
    EXPECT_EQ(check.CanRailBuild(5, 4, 45, true), Type::rail);
    EXPECT_EQ(check.CanRailBuild(12, 5, 45, true), Type::disabled);
    EXPECT_EQ(check.CanRailBuild(9, 2, 225, false), Type::rail);
    EXPECT_TRUE(check.TreeNeedReplace(6, 5));
    EXPECT_TRUE(check.TreeNeedReplace(-1, 1));
    EXPECT_FALSE(check.TreeNeedReplace(5, 6));
}

TEST(PerlinNoise, SmoothAndWithinZeroToOne) {
    // The bounds start the wrong way round so that the first sample replaces both of them.
    float lo = 1, hi = 0, jump = 0;
    float prev = TerrainGenerator::PerlinNoise(0, 0.37f);
    for (int k = 1; k < 4000; ++k) {
        const float x = static_cast<float>(k) * 0.01f;
        // Both coordinates move, 0.01 in x and 0.003 in y per step, so the walk crosses many
        // lattice cells slantwise. The limit on jump therefore also catches a break at a cell
        // border.
        const float n = TerrainGenerator::PerlinNoise(x, 0.37f + x * 0.3f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        jump = std::max(jump, std::fabs(n - prev));
        prev = n;
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.4f);  // it does vary
    EXPECT_LT(jump, 0.03f);    // and without steps
}

class TerrainTest : public ::testing::Test {
  protected:
    TerrainTest()
        : app([this](engine::Scene& s) { gen = game::BuildLevelTerrain(s); }, 1280, 720, 7) {
        app.Frames(1);
    }
    // The rail list is static and would carry over into the next test. The body of the destructor
    // runs before the members go, so the scene still exists while the list is cleared.
    ~TerrainTest() override { game::ListOfRails::Clear(); }
    engine::Terrain* terrain() { return gen->TD.get(); }
    TerrainGenerator* gen = nullptr;  // set by the scene builder, so declared first
    testing_support::TestApp app;
};

TEST_F(TerrainTest, DefaultTerrainHasBumpsTheMountainBandAndTheirWeights) {
    engine::Terrain* t = terrain();
    ASSERT_NE(t, nullptr);
    const int W = t->heightmapLength(), H = t->heightmapWidth();
    // The mountain band starts at column 491, so at least 492 columns are needed before the band
    // index below is valid.
    ASSERT_GE(H, 492);
    const int s = gen->seed();
    ASSERT_GE(s, 1);
    ASSERT_LE(s, 2999);
    const std::vector<float> heights = t->GetHeights(0, 0, H, W);
    const std::vector<float> weights = t->GetAlphamaps(0, 0, H, W);
    // Repeats the generator's sampling: the seed shifts both indices and 20 samples span one noise
    // cell. The expected values can then be worked out for whatever seed the terrain drew.
    auto noise = [s](int i, int j) {
        return TerrainGenerator::PerlinNoise(static_cast<float>(i + s) / 20.0f,
                                             static_cast<float>(j + s) / 20.0f);
    };
    // Samples lie row by row, i * H + j, with four layer weights each. With noise 0.6 the band's
    // first column has height 0.6 / 1500 + 0.01 = 0.0104 and rock weight 0.6 / 7.5 = 0.08.
    for (int i : {0, 17, W / 2, W - 1}) {
        // The first row of the band: height n / 1500 + 0.01, rock weight min(n / 7.5, 1).
        const size_t band = static_cast<size_t>(i * H + 491);
        EXPECT_NEAR(heights[band], noise(i, 491) / 1500 + 0.01f, 1e-6f) << i;
        EXPECT_NEAR(weights[band * 4 + 1], std::min(noise(i, 491) / 7.5f, 1.0f), 1e-4f) << i;
        EXPECT_NEAR(weights[band * 4 + 0] + weights[band * 4 + 1], 1, 1e-5f);
        // Deep in the band the rock takes over; on the ground it shows at most 0.2.
        const size_t far = static_cast<size_t>(i * H + H - 1);
        EXPECT_NEAR(heights[far], static_cast<float>(H - 1 - 490) * noise(i, H - 1) / 1500 + 0.01f,
                    1e-5f);
        for (int j : {0, 100, 490}) {
            const size_t g = static_cast<size_t>(i * H + j);
            EXPECT_NEAR(heights[g], noise(i, j) / 1000 + 0.01f, 1e-6f);
            EXPECT_LE(weights[g * 4 + 1], 0.2f + 1e-5f);
            EXPECT_EQ(weights[g * 4 + 2], 0);
            EXPECT_EQ(weights[g * 4 + 3], 0);
        }
    }
    // The white look: the base layer moves to the fourth, rock stays.
    const std::vector<float> white = gen->WhiteLook();
    ASSERT_EQ(white.size(), gen->AlphaMapColor.size());
    // Here k counts samples, not floats: the first, one in the middle and the last, hence the
    // division by four.
    for (size_t k : {size_t{0}, size_t{12345}, gen->AlphaMapColor.size() / 4 - 1}) {
        EXPECT_EQ(white[k * 4 + 0], 0);
        EXPECT_EQ(white[k * 4 + 1], gen->AlphaMapColor[k * 4 + 1]);
        EXPECT_EQ(white[k * 4 + 3], gen->AlphaMapColor[k * 4 + 0]);
    }
    // Switching on and off again must give back exactly the coloured map, so the white look may
    // not overwrite AlphaMapColor.
    gen->SetWhite(true);
    EXPECT_EQ(t->GetAlphamaps(0, 0, H, W), white);
    gen->SetWhite(false);
    EXPECT_EQ(t->GetAlphamaps(0, 0, H, W), gen->AlphaMapColor);
    // The ground stays within a unit of the track's foot.
    const float y = t->transform()->position().y;
    // Ground heights are fractions of size.y between 0.01 and 0.011, since the noise adds at most
    // 1 / 1000. The highest ground is held under 0.3 and the lowest above -1.
    EXPECT_LT(y + 0.011f * t->size.y, 0.3f);
    EXPECT_GT(y + 0.01f * t->size.y, -1.0f);
}

TEST_F(TerrainTest, TreesStandBetweenTheTrackAndOffRefusedCells) {
    for (int k = 0; k < 300; ++k) {
        const engine::Vector3 p = gen->GetRandomPointForTree2();
        // Back to the cell: x in X(c) + 10.9 .. + 17.4, z within 3.25 of Z(r).
        const int c = static_cast<int>(std::floor((p.x - 10.9f + 1.91f) / 14.14f + 1e-4f));
        const int r = static_cast<int>(std::lround((p.z + 6.56f) / 14.14f));
        EXPECT_GE(c, -1);
        EXPECT_LE(c, 11);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 7);
        EXPECT_NE(c % 2, r % 2) << c << "," << r;
        EXPECT_LE(p.x - game::Drag2::GetXFromCeilNum(c) - 10.9f, 6.5f + 1e-3f);
        EXPECT_LE(std::fabs(p.z - game::Drag2::GetZFromCeilNum(r)), 3.25f + 1e-3f);
        EXPECT_EQ(p.y, 0);
    }
    // Every cell but (4, 3) refused: every tree goes there.
    FixedSets d;
    // The ranges match the bounds checked above, 13 columns by 7 rows, so 90 cells are refused and
    // one is left. A point anywhere else means that a refused cell was used.
    for (int x = -1; x <= 11; ++x)
        for (int z = 1; z <= 7; ++z)
            if (!(x == 4 && z == 3)) d.tree.insert(x * 10 + z);
    gen->t = std::make_unique<CAdditionalCheckRailsBuild>(d);
    for (int k = 0; k < 20; ++k) {
        const engine::Vector3 p = gen->GetRandomPointForTree2();
        EXPECT_NEAR(p.z, game::Drag2::GetZFromCeilNum(3), 3.26f);
        EXPECT_GE(p.x, game::Drag2::GetXFromCeilNum(4) + 10.9f - 1e-3f);
    }
}

// Index counts show that nothing was dropped or doubled in combining: one trunk per tree in the
// first mesh, and the crowns split evenly between the green and the yellow one.
TEST_F(TerrainTest, TheForestIsThreeMeshes) {
    engine::GameObject* forest = app.scene().Find("Forest");
    ASSERT_NE(forest, nullptr);
    auto* fc = forest->GetComponent<game::forestCombine>();
    ASSERT_TRUE(fc->tree && fc->leaves && fc->leaves_yellow);
    const auto tree = game::TreeMesh();
    const auto trunk = tree->GetSubMesh(0), crown = tree->GetSubMesh(1);
    ASSERT_TRUE(fc->tree->mesh && fc->leaves->mesh && fc->leaves_yellow->mesh);
    const size_t n = game::forestCombine::siTreeCount;
    EXPECT_EQ(fc->tree->mesh->indices.size(), n * trunk.indexCount);
    EXPECT_EQ(fc->leaves->mesh->indices.size(), n / 2 * crown.indexCount);
    EXPECT_EQ(fc->leaves_yellow->mesh->indices.size(), n / 2 * crown.indexCount);
    // Trees are drawn at half the model's size, standing on the ground.
    const engine::Bounds b = fc->leaves->mesh->bounds();
    // The bounds cover every green crown at once. They stay within half a tree's height only if
    // the crowns are scaled down and stand at one level; a single raised tree would stretch them.
    EXPECT_LT(b.size().y, tree->bounds().size().y * 0.5f + 0.01f);
}

}  // namespace
