/*
 * Builds the level's ground, its building restrictions and its forest. Start takes heights and
 * texture weights from the level's terrain file or from noise, adds a random mountain band on the
 * far rows, then places the trees. The ground must come first, because random trees are tested
 * against AlphaMapColor and the restrictions in t. AlphaMapColor keeps the normal look, from which
 * SetWhite derives the white one. Later, pieces and other objects clear trees from trees_, and the
 * forest is combined again.
 */
#include "track/terrain_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/terrain.h"
#include "engine/resources/binary_asset.h"
#include "engine/resources/resources.h"
#include "levels/forest_tables.h"
#include "progress/game_money.h"
#include "track/drag2.h"
#include "track/forest_combine.h"
#include "track/list_of_rails.h"
#include "track/terrain_restrictions.h"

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

// The mask wraps the index, so sums above 255 and negative cells work too: -1 becomes 255.
int Perm(int i) {
    return kPermutation[static_cast<size_t>(i & 255)];
}
// Smooth step from 0 to 1 with zero slope at both ends, so that neighbouring noise cells join
// without a visible crease; Fade(0.5) is 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
// The low three bits of the hash pick one of eight directions; the result is the dot product of
// that direction with the offset from the cell corner.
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

// Limit for both tree loops below; when it is reached, the last point or cell drawn is used as it
// is.
constexpr int32_t kMaxTreeDraws = 1000;

}  // namespace

// Blends the gradients of the four corners of the cell around (x, y), first along x, then along y.
// At whole coordinates the offsets are zero and the result is exactly 0.5, so callers divide their
// sample index to land between them.
float TerrainGenerator::PerlinNoise(float x, float y) {
    // Rounding down, not towards zero, keeps dx and dy within 0..1 for negative coordinates too.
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

// The noise is scaled by the distance from row 490, so the mountains rise with j. For j = 640 and
// noise 0.5 the height is 150 * 0.5 / 1500 + 0.01 = 0.06. The shift s moves the noise window,
// giving each seed other mountains.
float TerrainGenerator::MountainHeight(int32_t i, int32_t j, int32_t s) {
    const float n =
        PerlinNoise(static_cast<float>(i + s) / 20.0f, static_cast<float>(j + s) / 20.0f);
    return static_cast<float>(j - 490) * n / 1500.0f + 0.01f;
}

// Blends layer 0 into layer 1 over heights 0.010 to 0.015: 0.012 gives 0.6 and 0.4, and anything
// from 0.015 up is all layer 1. The height must be at least 0.01, or the weight of layer 1 turns
// negative.
void TerrainGenerator::GeneratedWeights(float height, float out[4]) {
    out[1] = std::min((height - 0.01f) / 0.005f, 1.0f);
    out[0] = 1.0f - out[1];
    out[2] = 0;
    out[3] = 0;
}

// Maps a level number to a terrain name. The name selects both the data file and the building
// restrictions, and several levels may share one; a level not listed gets the default ground.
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
    ListOfRails::GetInstance()->terrain = this;
    auto named = levelTerrainSettings.find(level);
    if (named != levelTerrainSettings.end()) {
        // Set before the data is loaded, so the restrictions hold even if the file is missing or
        // damaged.
        InitResctrictionOfTerrrain(named->second);
        const std::string path = "TerrainData/" + named->second;
        std::shared_ptr<engine::BinaryAsset> data = engine::BinaryAsset::Load(path);
        // A broken file is never read past its end: the level is played on the default ground,
        // with its restrictions.
        if (!data) {
            SetupAllTerrainToDefault();
        } else if (std::string why;
                   !LoadTerrainWithoutMountainFromResourceAndChangeMountain(data->bytes, &why)) {
            engine::Resources::ReportMissing("damaged terrain data (" + why + ")", path);
            SetupAllTerrainToDefault();
        }
    } else {
        SetupAllTerrainToDefault();
    }
    // These two levels are not in the table: they get the default ground above, but with
    // restrictions of their own.
    if (level == 6 || level == 24) {
        TerrainForestRestrictions forest6;
        TerrainForestRestrictions24 forest24;
        t = std::make_unique<CAdditionalCheckRailsBuild>(
            level == 6 ? static_cast<ITerrainRestrictionsData&>(forest6) : forest24);
        ListOfRails::GetInstance()->SetAdditionalCheckRailsBuild(t.get());
    }

    // The level script is not attached yet: the fixed forests are the scripts' static tables.
    std::optional<std::vector<engine::Matrix4>> fixed = forest::ForLevel(level);
    // A fixed forest is used as it stands, without the water and rock test that random trees go
    // through.
    trees_ = fixed ? std::move(*fixed) : RandomTrees();
    CombineForest();
    SetEnabled(false);
}

// A name without restrictions leaves t as it was. The registry receives a plain pointer while t
// keeps ownership, so after t is replaced the new check must be registered again.
void TerrainGenerator::InitResctrictionOfTerrrain(const std::string& terrain_name) {
    if (std::unique_ptr<ITerrainRestrictionsData> data = MakeTerrainRestrictions(terrain_name))
        t = std::make_unique<CAdditionalCheckRailsBuild>(*data);
    if (t) ListOfRails::GetInstance()->SetAdditionalCheckRailsBuild(t.get());
}

// Hands the whole of trees_ to the "Forest" object, so it has to be called after each change to
// the list. A scene without that object or component is left alone.
void TerrainGenerator::CombineForest() {
    if (engine::GameObject* forest = scene()->Find("Forest")) {
        if (auto* fc = forest->GetComponent<forestCombine>()) fc->CombineTrees(mesh_tree, trees_);
    }
}

std::vector<engine::Matrix4> TerrainGenerator::RandomTrees() {
    std::vector<engine::Matrix4> trees;
    trees.reserve(forestCombine::siTreeCount);
    for (int32_t k = 0; k < forestCombine::siTreeCount; ++k) {
        engine::Vector3 p = GetRandomPointForTree2();
        // The tree-free cells keep the trees off most of the water and rock; this keeps them off
        // the banks and rocks between those cells too.
        for (int32_t draw = 0; draw < kMaxTreeDraws && OnWaterOrRock(p.x, p.z); ++draw)
            p = GetRandomPointForTree2();
        // Translation times rotation turns the tree about its own foot and leaves its position in
        // the matrix's fourth column, where RemoveTrees reads it.
        const float yaw = static_cast<float>(engine::Random::Range(0, 359));
        trees.push_back(glm::translate(engine::Matrix4(1.0f), p) *
                        glm::mat4_cast(engine::Euler(0, yaw, 0)));
    }
    return trees;
}

// Draws a cell until the restrictions accept it, then a random point near it. Without restrictions
// the first cell is taken.
engine::Vector3 TerrainGenerator::GetRandomPointForTree2() {
    int32_t ceilx = 0, ceilz = 0;
    // Bounded: a check that refused every cell must not hang the level start.
    for (int32_t draw = 0; draw < kMaxTreeDraws; ++draw) {
        ceilx = engine::Random::Range(-1, 11);
        ceilz = engine::Random::Range(1, 7);
        // A cell with two equal remainders is moved one step along X: (4, 2) becomes (5, 2). Above
        // 10 the step goes down instead, so (11, 3) becomes (10, 3).
        if (ceilx % 2 == ceilz % 2) ceilx += ceilx > 10 ? -1 : 1;
        if (!t || !t->TreeNeedReplace(ceilx, ceilz)) break;
    }
    // The point falls in a 6.5 by 6.5 square that begins 10.9 past the cell's X and is centred on
    // its Z.
    const float x = Drag2::GetXFromCeilNum(ceilx) + 10.9f;
    const float z = Drag2::GetZFromCeilNum(ceilz);
    return {engine::Random::Range(x, x + 6.5f), 0, engine::Random::Range(z - 3.25f, z + 3.25f)};
}

// Overwrites heights and weights from kFirstMountainRow to the last row and leaves the nearer rows
// alone. The caller must have set TD and seed_ and sized heights to W * H and AlphaMapColor to
// four times that.
void TerrainGenerator::FillMountainBand(std::vector<float>& heights) {
    const int32_t W = TD->heightmapLength(), H = TD->heightmapWidth();
    for (int32_t i = 0; i < W; ++i) {
        for (int32_t j = kFirstMountainRow; j < H; ++j) {
            const size_t at =
                static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(j);
            heights[at] = MountainHeight(i, j, seed_);
            GeneratedWeights(heights[at], &AlphaMapColor[at * 4]);
        }
    }
}

// Makes gently uneven ground for the rows before the mountains, then adds the band. Each call
// draws a new seed, so the ground differs from one start to the next.
void TerrainGenerator::SetupAllTerrainToDefault() {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    seed_ = engine::Random::Range(1, 2999);
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    std::vector<float> heights(static_cast<size_t>(W) * static_cast<size_t>(H));
    AlphaMapColor.assign(heights.size() * 4, 0.0f);
    for (int32_t i = 0; i < W; ++i) {
        for (int32_t j = 0; j < std::min(H, kFirstMountainRow); ++j) {
            const float n = PerlinNoise(static_cast<float>(i + seed_) / 20.0f,
                                        static_cast<float>(j + seed_) / 20.0f);
            const size_t at =
                static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(j);
            // Noise of 0..1 gives heights of 0.010 to 0.011, so layer 1 gets a weight of at most
            // 0.2 here.
            heights[at] = n / 1000.0f + 0.01f;
            GeneratedWeights(heights[at], &AlphaMapColor[at * 4]);
        }
    }
    FillMountainBand(heights);
    whiteKeepsWater_ = true;
    ApplyHeightsAndColour(heights);
}

// The grid stops at the first mountain row, since the file holds no mountains. Without a terrain
// it is all zeros and its size is 0 bytes.
TerrainDataGrid TerrainGenerator::DataGrid() const {
    const engine::Terrain* terrain = TD.get();
    if (!terrain) return {};
    return {terrain->heightmapLength(), kFirstMountainRow, terrain->alphamapLength(),
            terrain->alphamapWidth()};
}

size_t TerrainGenerator::TerrainDataSize() const {
    return DataGrid().FileBytes();
}

namespace {

// Low byte first, the order in which ReadFloatLE puts the value together again.
void WriteFloatLE(std::ostream& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out.write(b, 4);
}

}  // namespace

// Takes the near rows from the file and generates the mountains afresh. The data is fully read and
// checked before any member changes, so after a false return the caller can still set up the
// default ground.
bool TerrainGenerator::LoadTerrainWithoutMountainFromResourceAndChangeMountain(
    const std::vector<uint8_t>& bytes, std::string* error) {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return false;
    std::string why;
    std::optional<TerrainData> data = ReadTerrainData(bytes, DataGrid(), why);
    if (!data) {
        if (error) *error = why;
        return false;
    }
    seed_ = engine::Random::Range(1, 2999);
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    std::vector<float> heights(static_cast<size_t>(W) * static_cast<size_t>(H));
    AlphaMapColor.assign(heights.size() * 4, 0.0f);
    const size_t rows = static_cast<size_t>(kFirstMountainRow);
    for (int32_t i = 0; i < W; ++i) {
        for (int32_t j = 0; j < std::min(kFirstMountainRow, H); ++j) {
            // The two arrays have different strides: sample [2, 5] is read from 2 * rows + 5 but
            // stored at 2 * H + 5.
            const size_t from = static_cast<size_t>(i) * rows + static_cast<size_t>(j);
            const size_t at =
                static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(j);
            heights[at] = data->heights[from];
            for (size_t l = 0; l < 4; ++l)
                AlphaMapColor[at * 4 + l] = data->weights[from * 4 + l];
        }
    }
    FillMountainBand(heights);
    whiteKeepsWater_ = true;
    ApplyHeightsAndColour(heights);
    return true;
}

// Writes the layout that ReadTerrainData expects: for each sample its height, followed by four
// weights where the weight grid reaches. The weights are those the terrain shows at the moment,
// not those in AlphaMapColor.
bool TerrainGenerator::SaveTerrainWithoutMountainToFile(const std::string& szFileName) const {
    const engine::Terrain* terrain = TD.get();
    if (!terrain) return false;
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    const int32_t AW = terrain->alphamapLength(), AH = terrain->alphamapWidth();
    const std::vector<float> heights = terrain->GetHeights(0, 0, H, W);
    const std::vector<float> weights = terrain->GetAlphamaps(0, 0, AH, AW);
    std::ofstream out(szFileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (int32_t i = 0; i < W; ++i) {
        for (int32_t j = 0; j < kFirstMountainRow; ++j) {
            // On a terrain with fewer rows than the file keeps, the last row is repeated, so the
            // number of heights still matches DataGrid.
            const int32_t jj = std::min(j, H - 1);
            WriteFloatLE(
                out,
                heights[static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(jj)]);
            if (i < AW && j < AH) {
                const size_t at =
                    (static_cast<size_t>(i) * static_cast<size_t>(AH) + static_cast<size_t>(j)) * 4;
                for (size_t l = 0; l < 4; ++l)
                    WriteFloatLE(out, weights[at + l]);
            }
        }
    }
    // Flushing first brings out errors of writes still held in the buffer, so a full disk also
    // gives false.
    return static_cast<bool>(out.flush());
}

// Keeps the terrain's present heights and weights on the near rows and replaces only the mountain
// band with a new random one. It also makes later white looks drop layer 2.
void TerrainGenerator::SetupOnlyMountainsAndWhite() {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    seed_ = engine::Random::Range(1, 2999);
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    std::vector<float> heights = terrain->GetHeights(0, 0, H, W);
    AlphaMapColor = terrain->GetAlphamaps(0, 0, H, W);
    // FillMountainBand writes four weights for each height sample, so the array must have that
    // size even if the terrain returned fewer.
    AlphaMapColor.resize(heights.size() * 4, 0.0f);
    FillMountainBand(heights);
    whiteKeepsWater_ = false;
    ApplyHeightsAndColour(heights);
}

// Moves layer 0 to layer 3 and keeps layer 1: weights (0.6, 0.4, 0, 0) become (0, 0.4, 0, 0.6).
// Layer 2 stays only while whiteKeepsWater_ is set. AlphaMapColor itself is not changed, so the
// normal look can be restored.
std::vector<float> TerrainGenerator::WhiteLook() const {
    std::vector<float> white(AlphaMapColor.size(), 0.0f);
    for (size_t s = 0; s + 3 < AlphaMapColor.size(); s += 4) {
        white[s + 1] = AlphaMapColor[s + 1];
        white[s + 2] = whiteKeepsWater_ ? AlphaMapColor[s + 2] : 0.0f;
        white[s + 3] = AlphaMapColor[s + 0];
    }
    return white;
}

void TerrainGenerator::ApplyHeightsAndColour(const std::vector<float>& heights) {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    // The engine's grids are [z][x]: z is our i, x our j.
    terrain->SetHeights(0, 0, H, W, heights);
    // AlphaMapColor has one entry per height sample, so it is applied only when the weight grid
    // has the same dimensions.
    if (terrain->alphamapWidth() == H && terrain->alphamapLength() == W)
        terrain->SetAlphamaps(0, 0, H, W, AlphaMapColor);
}

// Changes only the texture weights shown, not the heights. Nothing happens if the look does not
// match the terrain's size, as before any ground has been set up.
void TerrainGenerator::SetWhite(bool bWhite) {
    engine::Terrain* terrain = TD.get();
    if (!terrain) return;
    const std::vector<float> white = bWhite ? WhiteLook() : std::vector<float>();
    const std::vector<float>& look = bWhite ? white : AlphaMapColor;
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    if (look.size() == static_cast<size_t>(W) * static_cast<size_t>(H) * 4)
        terrain->SetAlphamaps(0, 0, H, W, look);
}

}  // namespace game

namespace game {

// Finds the sample nearest to a world point and tests its weights. It reads AlphaMapColor, so the
// answer is the same while the white look is on. Points off the terrain count as free.
bool TerrainGenerator::OnWaterOrRock(float x, float z) const {
    const engine::Terrain* terrain = TD.get();
    if (!terrain || AlphaMapColor.empty()) return false;
    const engine::Vector3 local = engine::Vector3(x, 0, z) - terrain->transform()->position();
    const int32_t W = terrain->heightmapLength(), H = terrain->heightmapWidth();
    // Spreads the terrain's width over H - 1 steps: with width 100 and H 513, a local x of 25
    // gives 0.25 * 512 = 128.
    const int32_t j =
        static_cast<int32_t>(std::lround(local.x / terrain->size.x * static_cast<float>(H - 1)));
    const int32_t i =
        static_cast<int32_t>(std::lround(local.z / terrain->size.z * static_cast<float>(W - 1)));
    if (i < 0 || j < 0 || i >= W || j >= H) return false;
    const size_t at =
        (static_cast<size_t>(i) * static_cast<size_t>(H) + static_cast<size_t>(j)) * 4;
    if (at + 3 >= AlphaMapColor.size()) return false;
    // The default ground carries up to 0.2 of rock; a real rock or the water carries more.
    return AlphaMapColor[at + 2] > 0.25f || AlphaMapColor[at + 1] > 0.5f;
}

// Erases each tree for whose X and Z the test returns true. If none goes, the forest is not
// combined again.
template <class F>
void TerrainGenerator::RemoveTrees(F cleared) {
    const size_t before = trees_.size();
    std::erase_if(trees_, [&](const engine::Matrix4& m) { return cleared(m[3].x, m[3].z); });
    if (trees_.size() == before) return;
    // The forest combines trees in pairs (green and yellow crowns).
    if (trees_.size() % 2 == 1) trees_.pop_back();
    CombineForest();
}

namespace {

// A tree is cleared within this distance of a piece's line, and in front of it (towards the
// camera, lower X) as far as its crown would hide the rails from the level camera.
constexpr float kTreeClearance = 5.0f;
constexpr float kCrownShadow = 8.0f;

}  // namespace

// Lays nine points along the piece and removes the trees close to any of them or in front of it.
// Both shapes are measured from the cell's position in units of the X distance between
// neighbouring cells, on both axes.
void TerrainGenerator::ClearTreesUnderPiece(int32_t ceilx, int32_t ceilz, int32_t rotation,
                                            bool isQuarter) {
    // Points along the piece, as the drag and the registry lay it out.
    std::array<engine::Vector2, 9> path;
    const float cx = Drag2::GetXFromCeilNum(ceilx), cz = Drag2::GetZFromCeilNum(ceilz);
    const float cell = Drag2::GetXFromCeilNum(1) - Drag2::GetXFromCeilNum(0);
    for (size_t k = 0; k < path.size(); ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(path.size() - 1);
        if (isQuarter) {
            // The arc's middle faces -X (45), +Z (135), +X (225) or -Z (315).
            const float mid = rotation == 45    ? 180.0f
                              : rotation == 135 ? 90.0f
                              : rotation == 225 ? 0.0f
                                                : -90.0f;
            // Runs from 45 degrees after the middle to 45 before it. For rotation 45 that is 225
            // down to 135, so with radius cell * sqrt(2) the arc goes from (-cell, -cell) to
            // (-cell, +cell) around the cell.
            const float a = glm::radians(mid + 45.0f - 90.0f * f);
            path[k] = {cx + cell * std::sqrt(2.0f) * std::cos(a),
                       cz + cell * std::sqrt(2.0f) * std::sin(a)};
        } else {
            // A straight piece runs from its cell one step down in Z, and one step down in X for
            // rotation 45 or up for any other.
            const float dx = rotation == 45 ? -1.0f : 1.0f;
            path[k] = {cx + dx * cell * f, cz - cell * f};
        }
    }
    RemoveTrees([&](float x, float z) {
        for (const engine::Vector2& p : path) {
            // The path is two-dimensional, so p.y holds a world Z.
            const float dx = x - p.x, dz = z - p.y;
            if (dx * dx + dz * dz < kTreeClearance * kTreeClearance) return true;
            // A tree 7 lower in X and 3 aside is beyond the clearance (49 + 9 is more than 25) but
            // is cleared here, being within 8 in front and 5 to the side.
            if (dx < 0 && dx > -kCrownShadow && std::fabs(dz) < kTreeClearance) return true;
        }
        return false;
    });
}

// Clears a circle and a strip in front of it as wide as the circle. With radius 4 the strip
// reaches 12 towards lower X and covers less than 4 to either side.
void TerrainGenerator::ClearTreesAround(const engine::Vector3& pos, float radius) {
    RemoveTrees([&](float x, float z) {
        const float dx = x - pos.x, dz = z - pos.z;
        if (dx * dx + dz * dz < radius * radius) return true;
        return dx < 0 && dx > -radius - kCrownShadow && std::fabs(dz) < radius;
    });
}

}  // namespace game
