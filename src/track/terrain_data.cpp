/*
 * Decodes a terrain file into height and weight arrays. FileBytes works out the size the grid
 * needs, and ReadTerrainData checks it once before walking the bytes with a single pointer, so the
 * loop needs no further bounds checks. The layout rule is therefore stated twice, in FileBytes and
 * in the loop, and both must change together.
 */
#include "track/terrain_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {

// Builds the value byte by byte, so the result does not depend on the machine's byte order or on
// the alignment of p.
float ReadFloatLE(const uint8_t* p) {
    const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

bool InUnitRange(float v) {
    return v >= 0.0f && v <= 1.0f;  // false for NaN too
}

// A negative size counts as 0, so it cannot turn into a huge unsigned number.
size_t Count(int32_t n) {
    return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace

size_t TerrainDataGrid::FileBytes() const {
    const size_t L = Count(length), R = Count(rows);
    // For length 3, rows 2 and a 2 by 2 weight grid: 6 heights plus 2 * 2 * 4 = 16 weights, 22
    // floats or 88 bytes.
    return (L * R + std::min(L, Count(alphaLength)) * std::min(R, Count(alphaWidth)) * 4) *
           sizeof(float);
}

std::optional<TerrainData> ReadTerrainData(std::span<const uint8_t> bytes,
                                           const TerrainDataGrid& grid, std::string& error) {
    if (bytes.size() < grid.FileBytes()) {
        error = "shorter than the terrain";
        return std::nullopt;
    }
    const size_t L = Count(grid.length), R = Count(grid.rows);
    TerrainData out;
    out.heights.assign(L * R, 0.0f);
    out.weights.assign(L * R * 4, 0.0f);
    const uint8_t* p = bytes.data();
    for (size_t i = 0; i < L; ++i) {
        for (size_t j = 0; j < R; ++j) {
            const size_t at = i * R + j;
            const float h = ReadFloatLE(p);
            p += 4;
            if (!InUnitRange(h)) {
                error = "a height out of range";
                return std::nullopt;
            }
            out.heights[at] = h;
            // The file holds no weights for this sample, so p stays put and already points at the
            // next height.
            if (i >= Count(grid.alphaLength) || j >= Count(grid.alphaWidth)) continue;
            for (size_t l = 0; l < 4; ++l, p += 4) {
                const float w = ReadFloatLE(p);
                if (!InUnitRange(w)) {
                    error = "a texture weight out of range";
                    return std::nullopt;
                }
                out.weights[at * 4 + l] = w;
            }
        }
    }
    return out;
}

}  // namespace game
