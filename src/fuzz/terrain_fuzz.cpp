// libFuzzer target for the terrain data files ("TerrainData/" + name) on the level terrain's own
// grid: whatever the bytes, reading gives every sample in range or refuses the file with a reason.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "track/terrain_data.h"

namespace {
constexpr const char* kName = "terrain_fuzz";
// The level terrain: 61 samples along Z, 491 rows of ground, the weights on the same grid.
constexpr game::TerrainDataGrid kGrid{61, 491, 61, 600};

void ExpectInRange(const std::vector<float>& values, const char* what) {
    for (float v : values)
        if (!(v >= 0.0f && v <= 1.0f)) fuzz::Fail(kName, what, std::to_string(v));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto terrain = game::ReadTerrainData(std::span(data, size), kGrid, error);
    if (!terrain) {
        if (error.empty()) fuzz::Fail(kName, "refused without a reason");
        if (size >= kGrid.FileBytes() && error.find("shorter") != std::string::npos)
            fuzz::Fail(kName, "a file long enough called short");
        return 0;
    }
    if (size < kGrid.FileBytes()) fuzz::Fail(kName, "a short file accepted");
    const size_t samples = static_cast<size_t>(kGrid.length) * static_cast<size_t>(kGrid.rows);
    if (terrain->heights.size() != samples || terrain->weights.size() != samples * 4)
        fuzz::Fail(kName, "the samples do not fill the grid");
    ExpectInRange(terrain->heights, "a height out of range");
    ExpectInRange(terrain->weights, "a weight out of range");
    return 0;
}
