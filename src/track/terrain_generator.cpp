#include "track/terrain_generator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/terrain.h"
#include "progress/game_money.h"
#include "track/drag2.h"
#include "track/forest_combine.h"
#include "track/list_of_rails.h"

namespace game {

namespace {

// Ken Perlin's reference permutation, repeated.
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180,
};

int Perm(int i) {
    return kPermutation[static_cast<size_t>(i & 255)];
}
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

constexpr int32_t kMaxTreeDraws = 1000;

}  // namespace

float TerrainGenerator::PerlinNoise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    const int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    const float x1 = engine::LerpF(Grad(aa, dx, dy), Grad(ba, dx - 1, dy), u);
    const float x2 = engine::LerpF(Grad(ab, dx, dy - 1), Grad(bb, dx - 1, dy - 1), u);
    // The 2D gradient noise lies within about +-1; shift it into 0..1.
    return std::clamp(0.5f + 0.5f * engine::LerpF(x1, x2, v), 0.0f, 1.0f);
}

float TerrainGenerator::MountainHeight(int32_t i, int32_t j, int32_t s) {
    const float n =
        PerlinNoise(static_cast<float>(i + s) / 20.0f, static_cast<float>(j + s) / 20.0f);
    return static_cast<float>(j - 490) * n / 1500.0f + 0.01f;
}

void TerrainGenerator::GeneratedWeights(float height, float out[4]) {
    out[1] = std::min((height - 0.01f) / 0.005f, 1.0f);
    out[0] = 1.0f - out[1];
    out[2] = 0;
    out[3] = 0;
}

TerrainGenerator::TerrainGenerator() {
    levelTerrainSettings = {
        {4, "level_mount1"},        {5, "level_river2"},       {7, "level_river_wide1"},
        {8, "level_center_lake1"},  {9, "level_river1"},       {10, "level_mount1"},
        {11, "level_river2"},       {12, "level_river_wide1"}, {13, "level_river1"},
        {14, "level_river_wide1"},  {15, "level_river_wide2"}, {16, "level_river1"},
        {17, "level_river_wide2"},  {18, "level_river_wide1"}, {19, "level_river3_2rivers"},
        {23, "level_center_lake1"}, {25, "level_mount1"},      {28, "level_river_wide2"},
        {29, "level_river2"},       {30, "level_mount1"},
    };
}

TerrainGenerator::~TerrainGenerator() = default;

void TerrainGenerator::Start() {
    if (!TD) TD = GetComponent<engine::Terrain>();
    const int32_t level = GameMoney::GetInstance().level;
    auto named = levelTerrainSettings.find(level);
    if (named != levelTerrainSettings.end()) InitResctrictionOfTerrrain(named->second);
    // The terrains of their own arrive with their data files; until then every level is played
    // on the default ground.
    SetupAllTerrainToDefault();

    std::vector<engine::Matrix4> trees = RandomTrees();
    if (engine::GameObject* forest = scene()->Find("Forest")) {
        if (auto* fc = forest->GetComponent<forestCombine>()) fc->CombineTrees(mesh_tree, trees);
    }
    SetEnabled(false);
}

void TerrainGenerator::InitResctrictionOfTerrrain(const std::string& /*terrain_name*/) {
    // The restriction data of the named terrains are made with their terrain data.
    if (t) ListOfRails::GetInstance()->SetAdditionalCheckRailsBuild(t.get());
}

std::vector<engine::Matrix4> TerrainGenerator::RandomTrees() {
    std::vector<engine::Matrix4> trees;
    trees.reserve(forestCombine::siTreeCount);
    for (int32_t k = 0; k < forestCombine::siTreeCount; ++k) {
        const engine::Vector3 p = GetRandomPointForTree2();
        const float yaw = static_cast<float>(engine::Random::Range(0, 359));
        trees.push_back(glm::translate(engine::Matrix4(1.0f), p) *
                        glm::mat4_cast(engine::Euler(0, yaw, 0)));
    }
    return trees;
}

engine::Vector3 TerrainGenerator::GetRandomPointForTree2() {
    int32_t ceilx = 0, ceilz = 0;
    // Bounded: a check that refused every cell must not hang the level start.
    for (int32_t draw = 0; draw < kMaxTreeDraws; ++draw) {
        ceilx = engine::Random::Range(-1, 11);
        ceilz = engine::Random::Range(1, 7);
        if (ceilx % 2 == ceilz % 2) ceilx += ceilx > 10 ? -1 : 1;
        if (!t || !t->TreeNeedReplace(ceilx, ceilz)) break;
    }
    const float x = Drag2::GetXFromCeilNum(ceilx) + 10.9f;
    const float z = Drag2::GetZFromCeilNum(ceilz);
    return {engine::Random::Range(x, x + 6.5f), 0, engine::Random::Range(z - 3.25f, z + 3.25f)};
}

void TerrainGenerator::SetupAllTerrainToDefault() {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    seed_ = engine::Random::Range(1, 2999);
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    std::vector<float> heights(static_cast<size_t>(W) * static_cast<size_t>(H));
    AlphaMapColor.assign(heights.size() * 4, 0.0f);
    for (int32_t i = 0; i < W; ++i) {
        for (int32_t j = 0; j < H; ++j) {
            float h;
            if (j >= kFirstMountainRow) {
                h = MountainHeight(i, j, seed_);
            } else {
                const float n = PerlinNoise(static_cast<float>(i + seed_) / 20.0f,
                                            static_cast<float>(j + seed_) / 20.0f);
                h = n / 1000.0f + 0.01f;
            }
            const size_t at =
                static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(j);
            heights[at] = h;
            GeneratedWeights(h, &AlphaMapColor[at * 4]);
        }
    }
    BuildWhiteLook();
    ApplyHeightsAndColour(heights);
}

void TerrainGenerator::BuildWhiteLook() {
    AlphaMapWhite.assign(AlphaMapColor.size(), 0.0f);
    for (size_t s = 0; s + 3 < AlphaMapColor.size(); s += 4) {
        AlphaMapWhite[s + 0] = 0;
        AlphaMapWhite[s + 1] = AlphaMapColor[s + 1];
        AlphaMapWhite[s + 2] = AlphaMapColor[s + 2];
        AlphaMapWhite[s + 3] = AlphaMapColor[s + 0];
    }
}

void TerrainGenerator::ApplyHeightsAndColour(const std::vector<float>& heights) {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    // The engine's grids are [z][x]: z is our i, x our j.
    terrain->SetHeights(0, 0, H, W, heights);
    if (terrain->alphamapWidth() == H && terrain->alphamapLength() == W)
        terrain->SetAlphamaps(0, 0, H, W, AlphaMapColor);
}

void TerrainGenerator::SetWhite(bool bWhite) {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    const std::vector<float>& look = bWhite ? AlphaMapWhite : AlphaMapColor;
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    if (look.size() == static_cast<size_t>(W) * static_cast<size_t>(H) * 4)
        terrain->SetAlphamaps(0, 0, H, W, look);
}

}  // namespace game
