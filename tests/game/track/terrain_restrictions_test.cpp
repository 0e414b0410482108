// The terrains' build restrictions and their data files: the nine data sets, the shipped files
// against the sets (water and rock exactly where building is refused or bridge-only), and the
// file format written and read back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/render/terrain.h"
#include "engine/resources/binary_asset.h"
#include "prefabs/terrain_prefabs.h"
#include "support/test_app.h"
#include "track/c_additional_check_rails_build.h"
#include "track/drag2.h"
#include "track/list_of_rails.h"
#include "track/terrain_generator.h"
#include "track/terrain_restrictions.h"

namespace {

using game::CAdditionalCheckRailsBuild;
using game::ITerrainRestrictionsData;
using game::TerrainGenerator;
using Type = game::ListOfRails::TypeOfRails;

// One row per data set: how to build it and how many keys each of its three sets must hold. A
// change to a set's size has to be made here as well.
struct DataSetCase {
    const char* name;  // the terrain, or the level of a wood
    std::unique_ptr<ITerrainRestrictionsData> (*make)();
    size_t simple, bridge, tree;
};

// Gives every restriction class a factory of the same signature, so that plain function pointers
// to them fit in one table.
template <class T>
std::unique_ptr<ITerrainRestrictionsData> Make() {
    return std::make_unique<T>();
}

const DataSetCase kDataSets[] = {
    {"level_river1", Make<game::TerrainLevelRiver1Restrictions>, 39, 7, 5},
    {"level_river2", Make<game::TerrainLevelRiver2Restrictions>, 31, 8, 7},
    {"level_river3_2rivers", Make<game::TerrainLevelRiver3Restrictions>, 54, 14, 10},
    {"level_river_wide1", Make<game::TerrainRiverWideRestrictions>, 15, 32, 6},
    {"level_river_wide2", Make<game::TerrainRiverWideRestrictions2>, 12, 36, 8},
    {"level_mount1", Make<game::TerrainLevelMount1Restrictions>, 56, 0, 3},
    {"level_center_lake1", Make<game::TerrainLake1>, 117, 0, 0},
    {"level 6", Make<game::TerrainForestRestrictions>, 36, 0, 7},
    {"level 24", Make<game::TerrainForestRestrictions24>, 37, 0, 7},
};

// Each row is built twice, directly through its factory and by name, and the two must agree. The
// sizes catch a lost key and also a key typed twice, since a set would swallow the duplicate and
// come out one short.
TEST(TerrainRestrictions, EverySetHasItsSizeAndEachCallBuildsANewSet) {
    for (const DataSetCase& c : kDataSets) {
        std::unique_ptr<ITerrainRestrictionsData> d = c.make();
        std::set<int32_t> simple = d->GetMassSimple();
        EXPECT_EQ(simple.size(), c.simple) << c.name;
        EXPECT_EQ(d->GetMassBridge().size(), c.bridge) << c.name;
        EXPECT_EQ(d->GetMassTree().size(), c.tree) << c.name;
        // A caller's changes stay its own.
        simple.clear();
        EXPECT_EQ(d->GetMassSimple().size(), c.simple) << c.name;
        // The named terrains come by name; the woods have no terrain of their own.
        std::unique_ptr<ITerrainRestrictionsData> byName = game::MakeTerrainRestrictions(c.name);
        // The underscore tells the two sorts of name apart: "level_river1" is a terrain that the
        // lookup must know, while "level 6", with a space, is a wood and must give null.
        if (std::string(c.name).starts_with("level_")) {
            ASSERT_NE(byName, nullptr) << c.name;
            EXPECT_EQ(byName->GetMassSimple(), d->GetMassSimple()) << c.name;
        } else {
            EXPECT_EQ(byName, nullptr);
        }
    }
    EXPECT_EQ(game::MakeTerrainRestrictions("level_unknown"), nullptr);
}

// Spot checks on particular keys, which the sizes alone can't vouch for. In river1, 315107 is
// straight 315 at (10,7); in wide1, 1135076 is quarter 135 at (7,6).
TEST(TerrainRestrictions, TellingRows) {
    game::TerrainLevelRiver1Restrictions river1;
    EXPECT_EQ(river1.GetMassBridge(),
              (std::set<int32_t>{45054, 315023, 315034, 315054, 315085, 315096, 315107}));
    EXPECT_TRUE(CAdditionalCheckRailsBuild(river1).TreeNeedReplace(-1, 1));

    game::TerrainRiverWideRestrictions wide1;
    const std::set<int32_t> wide = wide1.GetMassBridge();
    EXPECT_TRUE(wide.count(1135076) && wide.count(1315078));

    game::TerrainLake1 lake;
    const std::set<int32_t> lakeSet = lake.GetMassSimple();
    EXPECT_TRUE(lakeSet.count(1225092) && lakeSet.count(1045125));
    // All six kinds of piece are refused somewhere on the lake.
    std::set<int32_t> kinds;
    for (int32_t k : lakeSet)
        kinds.insert(k / 1000);
    // Dividing by 1000 drops the cell and leaves the kind: 1225092 becomes 1225, quarter 225, and
    // a value below 1000 is a straight piece.
    EXPECT_EQ(kinds, (std::set<int32_t>{45, 315, 1045, 1135, 1225, 1315}));

    game::TerrainForestRestrictions forest6;
    game::TerrainForestRestrictions24 forest24;
    EXPECT_EQ(forest6.GetMassTree(), (std::set<int32_t>{65, 76, 85, 74, 43, 52, 32}));
    EXPECT_EQ(forest24.GetMassTree(), (std::set<int32_t>{65, 76, 85, 74, 23, 32, 12}));
}

// The reference cells each kind of piece can be dragged to (the drag's own ranges).
struct TerrainKindRange {
    bool quarter;
    int32_t rotation, minX, maxX, minZ, maxZ;
};
constexpr TerrainKindRange kTerrainKinds[] = {{true, 45, 2, 13, 2, 6},  {true, 135, 2, 11, 0, 6},
                                              {true, 225, 0, 11, 2, 6}, {true, 315, 2, 11, 2, 8},
                                              {false, 45, 2, 12, 2, 7}, {false, 315, 1, 11, 2, 7}};

// Points along a piece, beg to end, in cells.
std::vector<engine::Vector2> PiecePoints(const TerrainKindRange& k, int32_t x, int32_t z) {
    std::vector<engine::Vector2> pts;
    for (int n = 0; n <= 12; ++n) {
        const float t = static_cast<float>(n) / 12.0f;
        if (k.quarter) {
            // The start angle is 270 minus the rotation. Quarter 225 at (9,2) starts at 45
            // degrees, which is (10,3), passes (10.41,2) at 0 degrees and ends at -45 degrees,
            // which is (10,1).
            const float from = k.rotation == 45    ? 225.0f
                               : k.rotation == 135 ? 135.0f
                               : k.rotation == 225 ? 45.0f
                                                   : -45.0f;
            const float a = glm::radians(from - 90.0f * t);
            pts.push_back({static_cast<float>(x) + std::sqrt(2.0f) * std::cos(a),
                           static_cast<float>(z) + std::sqrt(2.0f) * std::sin(a)});
        } else {
            // Both straight kinds go down in z and differ only in x: from (5,4), rotation 45 ends
            // at (4,3) and rotation 315 at (6,3).
            const float dx = k.rotation == 45 ? -1.0f : 1.0f;
            pts.push_back({static_cast<float>(x) + dx * t, static_cast<float>(z) - t});
        }
    }
    return pts;
}

// A shipped terrain file read as the terrain reads it: 61 rows along Z of 491 samples along X.
class TerrainFile {
  public:
    // Only a reference to the bytes is kept, so the asset's vector must outlive the reader.
    explicit TerrainFile(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    // Layer weight at a point in cells, between the four samples round it.
    float Weight(engine::Vector2 cell, int layer) const {
        // Cells become world units first, 14.14 to a cell, and then grid positions. The grid
        // starts at -40 on both axes, with steps of 3 along Z and 212 / 491, about 0.43, along X.
        // Cell (0,0) lies at X -1.91 and Z -6.56, which is row 11.15 and column 88.2, so rows 11
        // and 12 and columns 88 and 89 are blended.
        const float X = game::Drag2::GetXFromCeilNum(0) + cell.x * 14.14f;
        const float Z = game::Drag2::GetZFromCeilNum(0) + cell.y * 14.14f;
        const float gi = (Z + 40.0f) / 3.0f, gj = (X + 40.0f) / (212.0f / 491.0f);
        const int i = static_cast<int>(std::floor(gi)), j = static_cast<int>(std::floor(gj));
        const float fi = gi - static_cast<float>(i), fj = gj - static_cast<float>(j);
        auto at = [&](int a, int b) {
            // Each sample is five floats, its height and then four layer weights, hence the 1
            // before the layer: rock, layer 1, is the third float and water, layer 2, the fourth.
            return Float((static_cast<size_t>(a) * 491 + static_cast<size_t>(b)) * 5 + 1 +
                         static_cast<size_t>(layer));
        };
        return (at(i, j) * (1 - fj) + at(i, j + 1) * fj) * (1 - fi) +
               (at(i + 1, j) * (1 - fj) + at(i + 1, j + 1) * fj) * fi;
    }

  private:
    float Float(size_t k) const {
        float f;
        // Copied rather than read through a cast pointer, which would break the aliasing rules.
        // The value is taken in the machine's own byte order.
        std::memcpy(&f, bytes_.data() + k * 4, 4);
        return f;
    }
    const std::vector<uint8_t>& bytes_;
};

// Ties two things kept apart, the painted ground in the data file and the keys in code. Each
// possible placement is sampled along its length and the verdict compared with what lies
// underneath, so a river moved in only one of them shows up here.
TEST(TerrainRestrictions, EveryShippedFileHasItsWaterAndRockWhereBuildingIsRefused) {
    for (const DataSetCase& c : kDataSets) {
        if (!std::string(c.name).starts_with("level_")) continue;
        std::shared_ptr<engine::BinaryAsset> data =
            engine::BinaryAsset::Load(std::string("TerrainData/") + c.name);
        ASSERT_NE(data, nullptr) << c.name;
        // 61 rows * 491 columns * 5 floats * 4 bytes. This stops the test before the reader
        // indexes into a file of another size.
        ASSERT_EQ(data->bytes.size(), 599020u) << c.name;
        const TerrainFile file(data->bytes);
        std::unique_ptr<ITerrainRestrictionsData> d = c.make();
        CAdditionalCheckRailsBuild check(*d);
        // Water or rock counts once it holds more than half of the weight, so the blended edge of
        // a bank is not yet an obstacle.
        auto blocked = [&](engine::Vector2 p) {
            return file.Weight(p, 2) > 0.5f || file.Weight(p, 1) > 0.5f;
        };
        for (const TerrainKindRange& k : kTerrainKinds)
            for (int32_t x = k.minX; x <= k.maxX; ++x)
                for (int32_t z = k.minZ; z <= k.maxZ; ++z) {
                    // Reference cells have an odd sum of x and z, as the keys show: (9,2), (5,4),
                    // (10,7). The other cells of the rectangle never hold a piece.
                    if ((x + z) % 2 == 0) continue;
                    const std::vector<engine::Vector2> pts = PiecePoints(k, x, z);
                    const Type verdict = check.CanRailBuild(x, z, k.rotation, k.quarter);
                    int wet = 0;
                    for (const engine::Vector2& p : pts)
                        wet += file.Weight(p, 2) > 0.5f ? 1 : 0;
                    const std::string at = std::string(c.name) + " " +
                                           std::to_string(CAdditionalCheckRailsBuild::PlacementKey(
                                               x, z, k.rotation, k.quarter));
                    // One wet point of the thirteen is enough, because a bridge may begin and end
                    // on dry ground.
                    if (verdict == Type::bridge) {
                        EXPECT_GT(wet, 0) << at << ": a bridge place over dry land";
                    } else if (verdict == Type::rail) {
                        // A sample or two of the soft bank may reach a piece that only passes by.
                        int hard = 0;
                        for (const engine::Vector2& p : pts)
                            hard += blocked(p) ? 1 : 0;
                        EXPECT_LE(hard, 1) << at << ": a buildable piece over water or rock";
                    }
                }
        // Tree-free cells: the spot a tree would take lies by the water or the rocks.
        for (int32_t cell : d->GetMassTree()) {
            // Undoes x * 10 + z for negative keys too, where C++ division and remainder round
            // toward zero. For -9 the remainder is -9, which becomes z = 1 after adding 10, and x
            // = (-9 - 1) / 10 = -1. A plain split would give x = 0 and z = -9.
            const int32_t z = ((cell % 10) + 10) % 10, x = (cell - z) / 10;
            float near = 0;
            // A tree stands 10.9 to 17.4 units past its cell in x, which is about one cell, hence
            // the x + 1. The grid of five by five points reaches half a cell each way, and the
            // highest rock or water weight among them decides. The limit 0.51 keeps the last step
            // of 0.5 in the loop.
            for (float dx = -0.5f; dx <= 0.51f; dx += 0.25f)
                for (float dz = -0.5f; dz <= 0.51f; dz += 0.25f)
                    near = std::max({near, file.Weight({x + 1.0f + dx, z + dz}, 1),
                                     file.Weight({x + 1.0f + dx, z + dz}, 2)});
            EXPECT_GT(near, 0.5f) << c.name << " tree-free cell " << cell;
        }
    }
}

class TerrainFileTest : public ::testing::Test {
  protected:
    TerrainFileTest()
        : app([this](engine::Scene& s) { gen = game::BuildLevelTerrain(s); }, 1280, 720, 11) {
        app.Frames(1);
    }
    // Runs after failed assertions too, so no file stays behind. Removing a file that was never
    // written does no harm: the call just returns false.
    ~TerrainFileTest() override {
        game::ListOfRails::Clear();
        std::filesystem::remove(path);
    }
    // Must stay above app. Members are initialised in the order of declaration, and the scene
    // builder that runs inside app's constructor sets this pointer; declared below, it would be
    // reset to null afterwards.
    TerrainGenerator* gen = nullptr;
    testing_support::TestApp app;
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("rw-terrain-" + std::to_string(::getpid()) + ".bytes"))
                           .string();
};

// Goes the whole way round: paint a ditch, save, reset, load and compare. Columns 0 to 490 have to
// come back from the file, while those from 491 on are not stored and must be computed by the
// load.
TEST_F(TerrainFileTest, WrittenGroundReadsBackAndTheMountainsAreMadeAfresh) {
    engine::Terrain* t = gen->TD.get();
    const int W = t->heightmapLength(), H = t->heightmapWidth();
    // A ground of our own: a ditch of water across the field.
    std::vector<float> heights = t->GetHeights(0, 0, H, W);
    std::vector<float> weights = t->GetAlphamaps(0, 0, H, W);
    for (int i = 0; i < W; ++i)
        for (int j = 200; j < 210; ++j) {
            const size_t at = static_cast<size_t>(i * H + j);
            // Lower than the 0.01 that the default ground never goes below, so a value from the
            // generator can't be mistaken for the ditch.
            heights[at] = 0.009f;
            weights[at * 4 + 0] = 0;
            weights[at * 4 + 2] = 1;
        }
    t->SetHeights(0, 0, H, W, heights);
    t->SetAlphamaps(0, 0, H, W, weights);
    ASSERT_TRUE(gen->SaveTerrainWithoutMountainToFile(path));
    // The size on disk must equal what the generator reports, and that in turn the size of the
    // shipped files, so the saved layout can stand in for theirs.
    EXPECT_EQ(std::filesystem::file_size(path), gen->TerrainDataSize());
    EXPECT_EQ(gen->TerrainDataSize(), 599020u);

    // Wipes the ditch first. Otherwise the terrain would still hold the values compared below, and
    // a load that did nothing would pass.
    gen->SetupAllTerrainToDefault();
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    ASSERT_TRUE(gen->LoadTerrainWithoutMountainFromResourceAndChangeMountain(bytes));
    const std::vector<float> h2 = t->GetHeights(0, 0, H, W);
    const std::vector<float> w2 = t->GetAlphamaps(0, 0, H, W);
    for (int i : {0, 30, W - 1}) {
        // The first column, one inside the ditch and the last column that is stored.
        for (int j : {0, 205, 490}) {
            const size_t at = static_cast<size_t>(i * H + j);
            EXPECT_FLOAT_EQ(h2[at], heights[at]) << i << "," << j;
            for (size_t l = 0; l < 4; ++l)
                EXPECT_FLOAT_EQ(w2[at * 4 + l], weights[at * 4 + l]) << i << "," << j;
        }
        // The band is the formula's with the load's own seed.
        for (int j : {491, 560, H - 1})
            EXPECT_FLOAT_EQ(h2[static_cast<size_t>(i * H + j)],
                            TerrainGenerator::MountainHeight(i, j, gen->seed()));
    }
    // The water stays in the removal mode's look.
    EXPECT_EQ(gen->WhiteLook()[static_cast<size_t>(205) * 4 + 2], 1);

    // A short file, and one with a value that is no height or weight of ours (a NaN, a height
    // above the range, a negative weight), are refused before anything is changed.
    const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 4);
    // The position counts floats, not bytes. With five floats to a sample, 5 * 300 is the height
    // of sample 300 and 5 * 300 + 2 its rock weight.
    auto withFloat = [&](size_t at, float v) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + at * 4, &v, 4);
        return b;
    };
    const std::vector<uint8_t> bad[] = {shorter, withFloat(5 * 300, std::nanf("")),
                                        withFloat(5 * 300, 1.5f), withFloat(5 * 300 + 2, -0.1f)};
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(gen->LoadTerrainWithoutMountainFromResourceAndChangeMountain(b, &why));
        EXPECT_FALSE(why.empty());
        // Equal heights after each refusal show that the data is checked before the first sample
        // is written, so a bad value in the middle can't leave half a terrain loaded.
        EXPECT_EQ(t->GetHeights(0, 0, H, W), h2);
    }
}

// Counterpart to the load test: there the white look keeps the water, and after this setup it must
// drop it, though AlphaMapColor still has it.
TEST_F(TerrainFileTest, AuthoringKeepsTheGroundAndLeavesTheWaterOutOfTheWhiteLook) {
    engine::Terrain* t = gen->TD.get();
    const int W = t->heightmapLength(), H = t->heightmapWidth();
    std::vector<float> weights = t->GetAlphamaps(0, 0, H, W);
    // Puts full water on row 0, column 100, and leaves the cell's other layers alone. Base and
    // rock already sum to 1 there, so sharing the weight out would bring water to about 0.5; the
    // bound of 0.4 below allows for that.
    weights[static_cast<size_t>(100) * 4 + 2] = 1;
    t->SetAlphamaps(0, 0, H, W, weights);
    const std::vector<float> ground = t->GetHeights(0, 0, H, W);
    gen->SetupOnlyMountainsAndWhite();
    EXPECT_EQ(t->GetHeights(0, 0, H, W)[100], ground[100]);
    EXPECT_GT(gen->AlphaMapColor[static_cast<size_t>(100) * 4 + 2], 0.4f);
    EXPECT_EQ(gen->WhiteLook()[static_cast<size_t>(100) * 4 + 2], 0);
}

}  // namespace
