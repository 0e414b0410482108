#pragma once
// The reader of a terrain data file ("TerrainData/" + name): no header, little-endian float32;
// for i = 0..length-1 (outer) and j = 0..rows-1 (inner) the height of sample [i, j], then, where
// the texture-weight grid has that sample (i < alphaLength, j < alphaWidth), its four layer
// weights. Heights are normalised 0..1 of the terrain's height range and weights lie in 0..1:
// a value outside that (or not a number) is no terrain of ours, and the file is refused whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

struct TerrainDataGrid {
    int32_t length = 0;       // samples along i (the terrain's heightmapLength)
    int32_t rows = 0;         // samples along j kept in the file
    int32_t alphaLength = 0;  // the texture-weight grid's samples along i
    int32_t alphaWidth = 0;   // and along j
    // The file's size in bytes.
    size_t FileBytes() const;
};

struct TerrainData {
    std::vector<float> heights;  // [i * rows + j]
    std::vector<float> weights;  // [(i * rows + j) * 4 + layer]; 0 where the file has none
};

// The samples of a file of that grid, or none (and why in error) when the file is shorter than
// the grid needs or holds a value out of range. Bytes past the grid are ignored.
std::optional<TerrainData> ReadTerrainData(std::span<const uint8_t> bytes,
                                           const TerrainDataGrid& grid, std::string& error);

}  // namespace game
