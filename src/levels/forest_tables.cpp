/*
 * Turns tables of tree positions into world matrices for the levels with a fixed forest. ForLevel
 * picks a builder by level number; the builders read the constant tables and draw from the random
 * generator. Table positions are the same on each call, but the turns and the scattered trees of
 * levels 6 and 24 are drawn anew, so a caller that needs one stable forest must keep the vector it
 * got.
 */
#include "levels/forest_tables.h"

#include <algorithm>

#include "engine/core/random.h"
#include "track/drag2.h"
#include "track/forest_combine.h"

namespace game::forest {

namespace {

// The order matters: MovedWest picks trees by their position in this list, so inserting or sorting
// entries would move other trees on level 24.
constexpr std::array<TreeXZ, kGroveTrees> kGrove6 = {
    {{121.004f, 70.189f}, {114.792f, 79.661f}, {112.87f, 69.4f},    {105.772f, 75.751f},
     {95.933f, 63.276f},  {124.317f, 66.64f},  {64.01f, 15.864f},   {79.318f, 14.9f},
     {67.27f, 27.34f},    {64.3f, 16.983f},    {76.534f, 34.726f},  {68.364f, 18.11f},
     {72.348f, 26.452f},  {64.94f, 22.048f},   {78.541f, 17.158f},  {64.902f, 33.133f},
     {76.573f, 25.571f},  {106.054f, 52.889f}, {115.197f, 57.712f}, {100.817f, 61.07f},
     {96.773f, 81.525f},  {101.653f, 74.026f}, {115.961f, 72.506f}, {119.592f, 56.931f},
     {101.849f, 54.028f}, {110.077f, 83.073f}, {123.101f, 78.652f}, {118.85f, 52.593f},
     {110.664f, 65.583f}, {112.574f, 75.992f}, {125.1f, 62.076f},   {99.129f, 83.73f},
     {95.44f, 57.25f},    {104.584f, 67.247f}, {118.807f, 81.71f},  {94.57f, 71.358f},
     {92.86f, 53.885f},   {92.573f, 77.79f},   {112.083f, 52.115f}, {104.891f, 81.179f},
     {108.404f, 60.803f}, {116.808f, 63.587f}, {108.803f, 78.95f},  {124.665f, 50.401f},
     {123.315f, 83.376f}, {118.454f, 76.011f}, {69.849f, 22.15f},   {70.509f, 33.344f},
     {75.793f, 21.118f},  {80.919f, 24.061f},  {74.988f, 29.785f},  {80.981f, 36.726f},
     {92.431f, 66.192f},  {98.364f, 77.141f}}};

constexpr float kTwoCellsWest = 28.28f;

// Works on its own copy, so level 6's table stays as it is, and changes x only. Tree 7, at index
// 6, goes from x 64.01 to 35.73 and keeps z 15.864.
constexpr std::array<TreeXZ, kGroveTrees> MovedWest(std::array<TreeXZ, kGroveTrees> t) {
    // Trees 7 to 17, 43 and 47 to 52, counted from 1.
    for (size_t i = 0; i < kGroveTrees; ++i) {
        const size_t n = i + 1;
        if ((n >= 7 && n <= 17) || n == 43 || (n >= 47 && n <= 52)) t[i].x -= kTwoCellsWest;
    }
    return t;
}

engine::Matrix4 Placed(engine::Vector3 at, int32_t yawDegrees) {
    return engine::TRS(at, engine::Euler(0, static_cast<float>(yawDegrees), 0), engine::Vector3(1));
}

}  // namespace

const std::array<TreeXZ, kGroveTrees> kLevel6Trees = kGrove6;
// Computed from constexpr data by a constexpr function, so it is filled before any dynamic
// initialiser elsewhere could read it.
const std::array<TreeXZ, kGroveTrees> kLevel24Trees = MovedWest(kGrove6);
const std::array<TreeXYZ, kLakeTrees> kLevel8Trees = {
    {{147.565f, 0.161f, 100.5f},   {96.965f, 0.261f, 38.54f},   {140.565f, -0.339f, 67.04f},
     {150.954f, -1.227f, 90.565f}, {21.88f, 0.194f, 74.918f},   {152.016f, -0.66f, 61.407f},
     {104.012f, -1.49f, 98.679f},  {-1.063f, -1.557f, 49.352f}, {132.511f, -0.583f, 98.885f},
     {113.419f, -0.766f, -1.237f}, {-2.94f, 0.563f, 74.013f},   {170.26f, -0.522f, 13.019f},
     {166.886f, -2.24f, 5.866f},   {160.714f, 1.56f, 95.81f},   {169.593f, 0.105f, -1.96f},
     {4.066f, 0.096f, 100.73f},    {81.121f, 0.196f, 1.355f},   {143.188f, 1.36f, 88.999f},
     {147.52f, 0.56f, 65.884f},    {164.877f, 1.106f, 75.677f}, {153.759f, -0.64f, 13.006f},
     {162.086f, -0.941f, 83.276f}, {167.963f, 0.915f, 12.168f}, {4.049f, -0.856f, 32.79f},
     {160.976f, 0.49f, 45.866f},   {2.28f, 1.34f, 7.837f},      {17.883f, -1.208f, 51.992f},
     {58.032f, -1.882f, 91.839f},  {6.114f, -1.443f, 2.505f},   {116.882f, -0.568f, 5.363f},
     {132.476f, -0.853f, 10.285f}, {2.564f, -0.704f, 84.669f},  {153.28f, -0.417f, 25.196f},
     {126.961f, -0.554f, 77.557f}, {70.352f, 0.955f, 79.353f},  {39.005f, -0.764f, 79.895f},
     {146.449f, 1.17f, 19.387f},   {138.591f, 0.748f, 92.499f}, {152.987f, -1.346f, 24.94f},
     {28.056f, -1.277f, 50.345f},  {105.964f, -0.309f, 4.283f}, {134.401f, -0.067f, 74.074f},
     {158.348f, -1.178f, 52.714f}, {55.604f, -1.932f, 13.38f},  {93.547f, 0.224f, 82.077f},
     {159.761f, 0.186f, 41.675f},  {14.806f, -0.488f, 90.156f}, {122.786f, 1.327f, 0.191f},
     {29.635f, -1.491f, 95.677f},  {47.27f, -0.125f, 18.59f},   {156.208f, 0.37f, 29.974f},
     {16.683f, 0.713f, 70.387f},   {63.003f, 0.547f, 75.904f},  {52.848f, 0.372f, 88.365f},
     {43.634f, -0.56f, 63.895f},   {81.856f, -0.652f, 4.785f},  {7.487f, -1.231f, 96.626f},
     {127.008f, -0.25f, 8.34f},    {97.833f, -1.21f, 86.764f},  {102.266f, -0.626f, 82.342f}}};

std::vector<engine::Matrix4> GroveWithRandomTrees(std::span<const TreeXZ> grove,
                                                  std::span<const int32_t> treeFree) {
    using engine::Random;
    std::vector<engine::Matrix4> out;
    out.reserve(static_cast<size_t>(forestCombine::siTreeCount) + grove.size());
    for (int32_t i = 0; i < forestCombine::siTreeCount; ++i) {
        int32_t cx = 0, cz = 0;
        // Draws again until the cell is allowed; an empty treeFree accepts the first draw, and a
        // list holding each reachable cell would loop forever. The test follows the parity step,
        // so it sees the cell really used: a draw of cx 5, cz 5 moves to cx 6, gives 5 + 60 = 65
        // and is refused on level 6. Trees already placed are not checked, so two may share a
        // cell.
        do {
            cx = Random::Range(-1, 11);
            cz = Random::Range(1, 7);
            // A cell of the same parity both ways moves one column.
            if ((cx & 1) == (cz & 1)) cx += cx > 10 ? -1 : 1;
        } while (std::find(treeFree.begin(), treeFree.end(), cz + 10 * cx) != treeFree.end());
        // The added offset runs from 10.9 to 17.4, centred on 14.15, about one cell width (half of
        // kTwoCellsWest), with 3.25 to either side as for z. Separate statements also fix the
        // order of the draws, which C++ leaves open within one argument list.
        const float x = Drag2::GetXFromCeilNum(cx) + 10.9f + Random::Range(0.0f, 6.5f);
        const float z = Drag2::GetZFromCeilNum(cz) + Random::Range(-3.25f, 3.25f);
        out.push_back(Placed(engine::Vector3(x, 0, z), Random::Range(0, 359)));
    }
    for (const TreeXZ& t : grove)
        out.push_back(Placed(engine::Vector3(t.x, 0, t.z), Random::Range(-20, 19)));
    return out;
}

// Only the turn is random here, and y comes from the table instead of being 0 as in the groves.
std::vector<engine::Matrix4> LakeTrees() {
    std::vector<engine::Matrix4> out;
    out.reserve(kLevel8Trees.size());
    for (const TreeXYZ& t : kLevel8Trees)
        out.push_back(Placed(engine::Vector3(t.x, t.y, t.z), engine::Random::Range(0, 359)));
    return out;
}

// An empty optional means the level has no fixed forest, which an empty vector could not tell
// apart from a forest without trees.
std::optional<std::vector<engine::Matrix4>> ForLevel(int32_t level) {
    switch (level) {
        case 6:
            return GroveWithRandomTrees(kLevel6Trees, kLevel6TreeFreeCells);
        case 8:
        case 23:
            return LakeTrees();
        case 24:
            return GroveWithRandomTrees(kLevel24Trees, kLevel24TreeFreeCells);
        default:
            return std::nullopt;
    }
}

}  // namespace game::forest
