// Each level's ground in the real level scene: the terrain or the default one, the terrain check
// in the registry, the forest; the levels' fixed bridges over water and their cities and track
// on buildable land; trees never on track or houses; the registry's verdicts; a broken terrain
// file.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain.h"
#include "engine/resources/binary_asset.h"
#include "engine/resources/resources.h"
#include "level/list_of_cities.h"
#include "level/startup.h"
#include "level/station.h"
#include "levels/forest_tables.h"
#include "prefabs/terrain_prefabs.h"
#include "progress/game_money.h"
#include "scenes/level_scene.h"
#include "support/level_fixture.h"
#include "support/test_app.h"
#include "track/c_additional_check_rails_build.h"
#include "track/drag2.h"
#include "track/forest_combine.h"
#include "track/i_additional_check_rails_build_level.h"
#include "track/list_of_rails.h"
#include "track/rail_save_records.h"
#include "track/terrain_generator.h"
#include "track/terrain_restrictions.h"
#include "trains/list_of_trains.h"

namespace {

using game::GameMoney;
using game::ListOfCities;
using game::ListOfRails;
using game::TerrainGenerator;
using Type = ListOfRails::TypeOfRails;

// Builds the real level scene for one level after another and checks the ground, the terrain
// check, the fixed track, the cities and the forest against each other. Open picks the level and
// reloads the scene; the builder given to the app then fills the scene member, through which the
// tests reach the terrain generator. Weight reads the painted ground at a world point and Along
// turns a piece's cell record into world points, so the checks on water, rock and trees compare
// the same coordinates. The registries of trains, cities and rails are shared statics, so they
// have to be emptied before each load.
class TerrainLevels : public ::testing::Test {
  protected:
    TerrainLevels()
        : app(
              [this](engine::Scene& s) {
                  // The level number goes into GameMoney before the scene is built, because the
                  // build takes its level from there. Every later load of the scene runs these
                  // same lines.
                  game::RegisterLevelScenePrefabs();
                  GameMoney::GetInstance().level = level;
                  scene = game::BuildLevelScene(s);
              },
              1280, 720, 3) {
        app.Frames(2);
    }
    // Changes to another level inside one test. The number is set before the load since the
    // builder reads it, and the registries are emptied first so that pieces and cities of the
    // previous level cannot be counted as this one's.
    void Open(int l) {
        level = l;
        game::ListOfTrains::Clear();
        ListOfCities::Clear();
        ListOfRails::Clear();
        GameMoney::GetInstance().ResetGoal();
        engine::SceneManager::LoadScene("Test");
        app.Frames(3);
        ASSERT_EQ(GameMoney::GetInstance().level, l);
        ASSERT_NE(scene.terrain, nullptr);
    }
    TerrainGenerator& gen() { return *scene.terrain; }
    // The applied look's weight of a layer at a world point.
    float Weight(float x, float z, int layer) {
        // Turns the point into a fraction of the terrain's size and then into the nearest sample:
        // halfway along x on a map of 257 samples gives 0.5 * 256 = 128. The point has to lie over
        // the terrain, as nothing clamps the indices.
        engine::Terrain* t = gen().TD.get();
        const engine::Vector3 local = engine::Vector3(x, 0, z) - t->transform()->position();
        const int W = t->heightmapLength(), H = t->heightmapWidth();
        const int j =
            static_cast<int>(std::lround(local.x / t->size.x * static_cast<float>(H - 1)));
        const int i =
            static_cast<int>(std::lround(local.z / t->size.z * static_cast<float>(W - 1)));
        // Samples are stored row by row, z choosing the row and x the place in it, with four layer
        // weights side by side for each. The tests read layer 1 as rock and layer 2 as water.
        return gen()
            .AlphaMapColor[(static_cast<size_t>(i * H + j)) * 4 + static_cast<size_t>(layer)];
    }
    bool AnyWater() {
        // Starts at the water weight of the first sample and steps over four weights at a time, so
        // it visits that one layer over the whole map.
        for (size_t k = 2; k < gen().AlphaMapColor.size(); k += 4)
            if (gen().AlphaMapColor[k] > 0.5f) return true;
        return false;
    }
    // World (x, z) of a point along a piece: f = 0 its beg, 0.5 its middle, 1 its end.
    static engine::Vector2 Along(const game::RailInfo& r, float f = 0.5f) {
        float cx = static_cast<float>(r.ceilx), cz = static_cast<float>(r.ceilz);
        // A curve is a quarter circle round its cell point with a radius of sqrt(2) cells, about
        // 20 units, and mid is the direction of its middle. Rotation 45 at f = 0 gives 180 + 45 =
        // 225 degrees, which is one cell back on both axes; f = 1 gives 135 degrees, one cell back
        // in x and one forward in z.
        if (r.isQuarter) {
            const float mid = r.rotation == 45    ? 180.0f
                              : r.rotation == 135 ? 90.0f
                              : r.rotation == 225 ? 0.0f
                                                  : -90.0f;
            const float deg = mid + 45.0f - 90.0f * f;
            cx += std::sqrt(2.0f) * std::cos(glm::radians(deg));
            cz += std::sqrt(2.0f) * std::sin(glm::radians(deg));
        } else {
            // A straight runs from its cell point to a diagonal neighbour: z always falls by one
            // cell, and x falls for rotation 45 and grows otherwise.
            cx += r.rotation == 45 ? -f : f;
            cz -= f;
        }
        // Cells are 14.14 units apart, so a straight is about 20 units long. The cell numbers are
        // kept as floats until here because points along a piece fall between cells.
        return {game::Drag2::GetXFromCeilNum(0) + cx * 14.14f,
                game::Drag2::GetZFromCeilNum(0) + cz * 14.14f};
    }
    static engine::Vector2 Middle(const game::RailInfo& r) { return Along(r); }
    // Takes the wettest of 13 points along the piece, both ends included. One wet point is enough,
    // so a bridge with its ends on dry banks still counts as standing over water.
    float MostWater(const game::RailInfo& r) {
        float most = 0;
        for (int k = 0; k <= 12; ++k) {
            const engine::Vector2 p = Along(r, static_cast<float>(k) / 12.0f);
            most = std::max(most, Weight(p.x, p.y, 2));
        }
        return most;
    }
    std::vector<game::RailInfo> Pieces() {
        std::vector<game::RailInfo> list;
        ListOfRails::GetInstance()->GetListRails(list);
        return list;
    }
    // No tree stands on a piece or a house.
    void ExpectTreesClear(int l) {
        // The fourth column of a tree's matrix holds its position. Points on a curve are about
        // 31.4 / 12 = 2.6 units apart, so a tree more than 4.5 from each of them is also more than
        // 4.2 from the line between them.
        for (const engine::Matrix4& m : gen().trees()) {
            const engine::Vector2 tree(m[3].x, m[3].z);
            for (const game::RailInfo& r : Pieces())
                for (int k = 0; k <= 12; ++k)
                    EXPECT_GT(glm::distance(tree, Along(r, static_cast<float>(k) / 12.0f)), 4.5f)
                        << "level " << l << ": a tree on the piece at " << r.ceilx << ","
                        << r.ceilz;
            for (const auto& [colour, city] : ListOfCities::GetInstance()->listCities) {
                // An entry of the city list may be empty or have no station object yet, and then
                // there is no house to measure from.
                if (!city || !city->station) continue;
                const engine::Vector3 h = city->station->transform()->position();
                EXPECT_GT(glm::distance(tree, engine::Vector2(h.x, h.z)), 8.0f)
                    << "level " << l << ": a tree on a house";
            }
        }
    }

    // Static, so it keeps the last level opened from one test to the next; a test therefore calls
    // Open before it looks at anything.
    static inline int level = 3;
    // Refilled at each scene build, so pointers taken from it before an Open must not be used
    // after it. It stands before app so that it exists whenever the builder runs.
    game::LevelScene scene;
    level_testing::LevelStatics statics;
    testing_support::TestApp app;
};

// What one level is expected to have. A level can have the default ground and still have a check,
// as 6 and 24 do, so the two are separate fields.
struct SetUpCase {
    int level;
    const char* terrain;  // nullptr: the default ground
    bool check;           // a terrain check installed
    size_t planted;       // trees planted before any piece cleared some
    bool lakeForest;      // level 8's fixed forest
};

TEST_F(TerrainLevels, EachLevelGetsItsGroundItsCheckAndItsForest) {
    const SetUpCase cases[] = {
        {3, nullptr, false, 60, false},
        {4, "level_mount1", true, 60, false},
        {5, "level_river2", true, 60, false},
        {6, nullptr, true, 114, false},
        {7, "level_river_wide1", true, 60, false},
        {8, "level_center_lake1", true, 60, true},
        {9, "level_river1", true, 60, false},
        {15, "level_river_wide2", true, 60, false},
        {19, "level_river3_2rivers", true, 60, false},
        {23, "level_center_lake1", true, 60, true},
        {24, nullptr, true, 114, false},
    };
    for (const SetUpCase& c : cases) {
        Open(c.level);
        ListOfRails* reg = ListOfRails::GetInstance();
        EXPECT_EQ(reg->additionalCheckRailsBuild.get() != nullptr, c.check) << c.level;
        if (c.check) {
            // The registry has to ask the very object the generator owns. An equal copy would not
            // do, since the other tests read the tables through the generator.
            EXPECT_EQ(reg->additionalCheckRailsBuild.get(), gen().t.get()) << c.level;
        }
        if (c.terrain) {
            // Built afresh from the name alone, so equal tables show that the level chose the
            // right terrain and not just some terrain.
            auto expected = game::MakeTerrainRestrictions(c.terrain);
            ASSERT_TRUE(gen().t);
            EXPECT_EQ(gen().t->settings_simple, expected->GetMassSimple()) << c.level;
            // Read from its file: water on the river and lake levels, rock on the mountain's.
            if (std::string(c.terrain) == "level_mount1") {
                EXPECT_FALSE(AnyWater()) << c.level;
            } else {
                EXPECT_TRUE(AnyWater()) << c.level;
            }
        } else {
            EXPECT_FALSE(AnyWater()) << c.level;
        }
        // These two levels keep the default ground and differ in where trees may stand, so each is
        // compared with its own table.
        if (c.level == 6 || c.level == 24) {
            game::TerrainForestRestrictions f6;
            game::TerrainForestRestrictions24 f24;
            EXPECT_EQ(gen().t->settings_refuse_tree,
                      c.level == 6 ? f6.GetMassTree() : f24.GetMassTree());
        }
        // Trees near the fixed pieces and houses are cleared, so the count may fall but not below
        // half: 60 planted leaves 30 to 60, and 114 leaves 57 to 114.
        const size_t n = gen().trees().size();
        EXPECT_LE(n, c.planted) << c.level;
        EXPECT_GE(n * 2, c.planted) << c.level << ": too many trees cleared";
        if (c.lakeForest) {
            for (const engine::Matrix4& m : gen().trees()) {
                // Clearing only removes trees, so each one left must still match an entry of the
                // fixed table. The small tolerance allows for rounding on the way through the
                // matrix.
                bool found = false;
                for (const auto& t : game::forest::kLevel8Trees)
                    found = found ||
                            (std::fabs(t.x - m[3].x) < 1e-3f && std::fabs(t.z - m[3].z) < 1e-3f);
                EXPECT_TRUE(found) << c.level;
            }
        } else {
            // Random trees stay off the water and the rocks.
            for (const engine::Matrix4& m : gen().trees())
                EXPECT_LT(Weight(m[3].x, m[3].z, 2), 0.5f) << c.level;
        }
        ExpectTreesClear(c.level);
    }
}

TEST_F(TerrainLevels, FixedBridgesStandOverWaterAndEverythingElseOnBuildableLand) {
    // Level -> its fixed pieces that run through the rocks in tunnels.
    const std::map<int, std::set<std::pair<int, int>>> tunnels = {
        {4, {{8, 3}, {3, 4}}}, {10, {{8, 3}, {2, 5}}}, {25, {{11, 4}}}, {30, {{11, 4}}}};
    for (int l : {4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 25, 28, 29, 30}) {
        Open(l);
        auto* check = gen().t.get();
        ASSERT_NE(check, nullptr) << l;
        for (const game::RailInfo& r : Pieces()) {
            // Asks the terrain check itself and not the registry, whose answer also depends on
            // whether the level allows bridges.
            const Type v = check->CanRailBuild(r.ceilx, r.ceilz, r.rotation, r.isQuarter);
            const std::string at = "level " + std::to_string(l) + " piece " +
                                   std::to_string(r.ceilx) + "," + std::to_string(r.ceilz) + " " +
                                   std::to_string(r.rotation);
            // The verdict comes from the restriction table and the water from the painted ground,
            // two separate sources, so a table that has drifted from its terrain shows up here.
            if (r.iType == static_cast<int32_t>(Type::bridge)) {
                EXPECT_EQ(v, Type::bridge) << at;
                EXPECT_GT(MostWater(r), 0.5f) << at << ": a bridge over dry land";
            } else if (tunnels.count(l) && tunnels.at(l).count({r.ceilx, r.ceilz})) {
                EXPECT_EQ(v, Type::disabled) << at << ": a tunnel through open ground";
            } else if (v != Type::bridge) {  // level 9's old bridges are plain pieces
                EXPECT_EQ(v, Type::rail) << at;
                EXPECT_LT(MostWater(r), 0.5f) << at;
            }
        }
        for (const auto& [colour, city] : ListOfCities::GetInstance()->listCities) {
            if (!city || !city->station) continue;
            const engine::Vector3 h = city->station->transform()->position();
            // Stricter than the 0.5 used for track, so a house may not stand even on a
            // half-painted shore.
            EXPECT_LT(Weight(h.x, h.z, 2), 0.3f) << "level " << l << ": a city on water";
            // (Houses at the far edge stand at the foot of the mountain band.)
            if (h.x < 170) {
                EXPECT_LT(Weight(h.x, h.z, 1), 0.5f) << "level " << l << ": a city on rock";
            }
        }
    }
}

// A level that lets bridges be built, as the levels with bridges do.
class AcceptBridges : public engine::Component, public game::IAdditionalCheckRailsBuildLevel {
  public:
    // Says yes to each place and type, which leaves the terrain's table as the only thing that can
    // still refuse a piece.
    bool CanRailBuild(int32_t, int32_t, int32_t, bool, Type) override { return true; }
};

TEST_F(TerrainLevels, TheRegistryRefusesTheRiverAndBuildsBridgesOnlyWhereTheLevelAllows) {
    Open(7);
    ListOfRails* reg = ListOfRails::GetInstance();
    // The wide river: a bridge place (quarter 315 at (7, 8)) and a refused one.
    const auto& simple = gen().t->settings_simple;
    ASSERT_FALSE(simple.empty());
    // A table entry packs a place into one number: 1'000'000 for a curve, plus rotation * 1000,
    // plus x * 10, plus z. Curve 315 at (7, 8) would be 1'315'078, which unpacks to 315, 78 / 10 =
    // 7 and 78 % 10 = 8.
    const int32_t refused = *simple.begin() % 1'000'000;
    const bool refusedQuarter = *simple.begin() >= 1'000'000;
    const int32_t rx = (refused % 1000) / 10, rz = refused % 10, rrot = refused / 1000;
    EXPECT_EQ(reg->CheckAppendRail2(rx, rz, rrot, refusedQuarter), Type::disabled);
    // Without a level hook a bridge place is refused like any other blocked one, while plain land
    // at (3, 4) stays open.
    reg->SetAdditionalCheckRailsBuildLevel(nullptr);
    EXPECT_EQ(reg->CheckAppendRail2(7, 8, 315, true), Type::disabled) << "no level allows bridges";
    EXPECT_EQ(reg->CheckAppendRail2(3, 4, 45, false), Type::rail);

    auto* hook = app.scene().CreateObject("bridges allowed")->AddComponent<AcceptBridges>();
    reg->SetAdditionalCheckRailsBuildLevel(hook);
    EXPECT_EQ(reg->CheckAppendRail2(7, 8, 315, true), Type::bridge);
    // The hook opens bridge places only; a place the terrain refuses outright stays refused.
    EXPECT_EQ(reg->CheckAppendRail2(rx, rz, rrot, refusedQuarter), Type::disabled);
}

TEST_F(TerrainLevels, ATreeUnderANewPieceIsGoneWhenItIsBuilt) {
    Open(3);
    // A tree on the field, and a curve that passes within 3 units of it (the random trees
    // stand between the straights, but the curves sweep close to them).
    auto nearest = [](const game::RailInfo& r, engine::Vector2 tree) {
        float d = 1e9f;
        for (int k = 0; k <= 12; ++k)
            d = std::min(d, glm::distance(tree, Along(r, static_cast<float>(k) / 12.0f)));
        return d;
    };
    std::optional<game::RailInfo> piece;
    for (const engine::Matrix4& m : gen().trees()) {
        const engine::Vector2 tree(m[3].x, m[3].z);
        for (int cx = 2; cx <= 11 && !piece; ++cx)
            for (int cz = 2; cz <= 6 && !piece; ++cz)
                for (int rot : {45, 135, 225, 315}) {
                    const game::RailInfo r{cx, cz, rot, true, 1};
                    // The cheap tests come before the registry's. Being under 3 units away puts
                    // the tree well inside the 4.5 that ExpectTreesClear demands, so building this
                    // curve has to remove it.
                    if ((cx + cz) % 2 == 1 && !piece && nearest(r, tree) < 3.0f &&
                        ListOfRails::GetInstance()->CheckAppendRail2(cx, cz, rot, true) ==
                            Type::rail)
                        piece = r;
                }
        if (piece) break;
    }
    ASSERT_TRUE(piece);
    const int x = piece->ceilx, z = piece->ceilz, rot = piece->rotation;
    // Counted just before the piece is built, so the drop can come only from this piece and not
    // from the clearing at the level's start.
    const size_t before = gen().trees().size();
    ASSERT_NE(scene.runtime->AppendRail(x, z, rot, true, Type::rail), nullptr);
    EXPECT_LT(gen().trees().size(), before);
    ExpectTreesClear(3);
    // The forest shows what is left.
    engine::GameObject* forest = app.scene().Find("Forest");
    auto* fc = forest->GetComponent<game::forestCombine>();
    const auto trunk = game::TreeMesh()->GetSubMesh(0);
    // All trunks are merged into one mesh, so its index count must be the trees left times the
    // indices of one trunk. A mesh that was not rebuilt would still hold the removed tree.
    EXPECT_EQ(fc->tree->mesh->indices.size(), gen().trees().size() * trunk.indexCount);
}

TEST_F(TerrainLevels, AShortOrMissingTerrainFileGivesTheDefaultGroundAndKeepsTheRestrictions) {
    for (bool missing : {false, true}) {
        // Drops what the pass before put in, and any real file already loaded, so that the level
        // reads the entry placed here.
        engine::Resources::ClearCache();
        auto shortFile = std::make_shared<engine::BinaryAsset>();
        shortFile->bytes.assign(1000, 0);
        engine::Resources::Put<engine::BinaryAsset>("TerrainData/level_river_wide1",
                                                    missing ? nullptr : shortFile);
        // Capturing starts before the load because the message about the damaged file is written
        // while the scene is being built.
        testing::internal::CaptureStderr();
        Open(7);
        const std::string err = testing::internal::GetCapturedStderr();
        if (!missing) {
            EXPECT_NE(err.find("damaged terrain data (shorter than the terrain) "
                               "TerrainData/level_river_wide1"),
                      std::string::npos)
                << err;
        }
        EXPECT_FALSE(AnyWater());
        ASSERT_TRUE(gen().t);
        EXPECT_EQ(ListOfRails::GetInstance()->additionalCheckRailsBuild.get(), gen().t.get());
        // The bridge places do not come from the terrain file, so they remain when the ground
        // falls back to the default.
        EXPECT_EQ(gen().t->settings_bridge.size(), 32u);
    }
    // The cache outlives the test; left as it is, the damaged entry would be handed to the next
    // test that opens level 7.
    engine::Resources::ClearCache();
}

}  // namespace
