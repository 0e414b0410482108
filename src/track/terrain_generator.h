#pragma once
// Sets the level's terrain up when the level scene starts: the ground with gentle bumps, a band
// of generated mountains along the far edge (high world X), the texture weights of both and the
// white look of the removal mode; the level's build restrictions; and the forest.
//
// Samples are addressed [i, j] as the terrain data files do: i runs along world Z (the terrain's
// heightmapLength, W samples), j along world X (heightmapWidth, H samples, at least 491). Rows
// j >= 491 are the mountain band, j <= 490 the playing ground. Heights are normalised 0..1 of the
// terrain's height range. The texture-weight maps have the same sample grid as the heights here;
// arrays are [i][j][layer] flattened, index (i * H + j) * 4 + layer.
//
// Terrains of their own (rivers, lakes, mountains) are read from "TerrainData/" + name; a level
// whose terrain data is not there gets the default terrain.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "track/c_additional_check_rails_build.h"

namespace engine {
class Mesh;
class Terrain;
}  // namespace engine

namespace game {

class TerrainGenerator : public engine::Component {
  public:
    std::vector<float> AlphaMapColor;  // the normal look
    std::vector<float> AlphaMapWhite;  // the removal mode's look
    engine::Ref<engine::Terrain> TD;
    std::map<int32_t, std::string> levelTerrainSettings;
    std::unique_ptr<CAdditionalCheckRailsBuild> t;  // the installed terrain check, or none
    std::shared_ptr<engine::Mesh> mesh_tree;        // sub-mesh 0 the trunk, 1 the crown

    static constexpr int32_t kFirstMountainRow = 491;

    TerrainGenerator();
    ~TerrainGenerator() override;

    // The set-up (see the file comment); then no per-frame work.
    void Start() override;

    // Installs the build restrictions of a named terrain in the rail registry; an unknown name
    // creates none (an existing check is still installed).
    void InitResctrictionOfTerrrain(const std::string& terrain_name);
    // The default terrain: a fresh seed, bumps on the ground, the mountain band, weights, white
    // look; applied to TD.
    void SetupAllTerrainToDefault();
    // Applies the white look (true) or the normal one.
    void SetWhite(bool bWhite);
    // A random spot for a tree: between the track's cells, never on a cell the terrain keeps
    // free of trees.
    engine::Vector3 GetRandomPointForTree2();

    // Smooth 2D gradient noise with values in 0..1.
    static float PerlinNoise(float x, float y);
    // The mountain band: the height of sample [i, j] (j >= 491) for seed s.
    static float MountainHeight(int32_t i, int32_t j, int32_t s);
    // The texture weights of a generated sample of that height (layers 0..3).
    static void GeneratedWeights(float height, float out[4]);

    int32_t seed() const { return seed_; }

  private:
    void ApplyHeightsAndColour(const std::vector<float>& heights);
    void BuildWhiteLook();
    std::vector<engine::Matrix4> RandomTrees();
    int32_t seed_ = 0;
};

}  // namespace game
