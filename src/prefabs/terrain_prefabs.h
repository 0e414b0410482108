#pragma once
// The level's ground and forest: the terrain object ("Terrain": the engine's height-map terrain
// and TerrainGenerator, which shapes it when the scene starts) and "Forest" (forestCombine with
// its three renderers for trunks, green crowns and yellow crowns), plus the tree model.
//
// The terrain spans world X from -40 to 219 and Z from -40 to 140: the field (columns 0 to 13,
// rows 0 to 8) with a margin, and from X = 172 on the mountain band. Its ground lies about the
// track's foot (heights -0.8 to 0.2).

#include <cstddef>
#include <memory>

#include "engine/core/scene.h"

namespace engine {
class Mesh;
}

namespace game {

class TerrainGenerator;

// A tree about 8 to 14 units tall (drawn at half size): sub-mesh 0 the trunk, 1 the crown.
std::shared_ptr<engine::Mesh> TreeMesh();
// Triangles of one tree: the forest combines a few hundred of them into three meshes.
inline constexpr size_t kTreeBudget = 60;

// Builds "Terrain" and "Forest" into the scene; returns the generator.
TerrainGenerator* BuildLevelTerrain(engine::Scene& scene);

}  // namespace game
