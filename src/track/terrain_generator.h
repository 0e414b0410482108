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
// Terrains of their own (rivers, lakes, mountains) are read from "TerrainData/" + name: no
// header, little-endian float32; for i = 0..W-1 (outer) and j = 0..490 (inner) the height of
// [i, j], then its four layer weights (track/terrain_data.h). A file that is missing, shorter
// than that or holds values out of 0..1 is reported once and the level gets the default terrain
// (its restrictions stay installed).
//
// Trees never stand on track or houses: every piece laid in the registry and every city's house
// clears the trees under it and in a strip in front of it (towards the camera, where their
// crowns would hide the rails).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "track/c_additional_check_rails_build.h"
#include "track/terrain_data.h"

namespace engine {
class Mesh;
class Terrain;
}  // namespace engine

namespace game {

class TerrainGenerator : public engine::Component {
  public:
    std::vector<float> AlphaMapColor;  // the normal look
    // The removal mode's look, made from the normal one when it is asked for (it is only ever
    // shown for a while, so it is not kept beside it).
    std::vector<float> WhiteLook() const;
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
    // A terrain data file (see the file comment): rows j <= 490 from it, the mountain band
    // generated with a fresh seed, the white look; applied to TD. False, and nothing changed
    // (why in error), when the data is shorter than the terrain needs or out of range.
    bool LoadTerrainWithoutMountainFromResourceAndChangeMountain(const std::vector<uint8_t>& bytes,
                                                                 std::string* error = nullptr);
    // The data file's grid and size for this terrain, in bytes.
    TerrainDataGrid DataGrid() const;
    size_t TerrainDataSize() const;
    // The default terrain: a fresh seed, bumps on the ground, the mountain band, weights, white
    // look; applied to TD.
    void SetupAllTerrainToDefault();
    // Applies the white look (true) or the normal one.
    void SetWhite(bool bWhite);
    // A random spot for a tree: between the track's cells, never on a cell the terrain keeps
    // free of trees.
    engine::Vector3 GetRandomPointForTree2();

    // Authoring: writes TD's ground (rows j <= 490) in the data file format; false when the
    // file cannot be written.
    bool SaveTerrainWithoutMountainToFile(const std::string& szFileName) const;
    // Authoring: keeps TD's ground, regenerates the mountain band and builds the white look
    // without the water layer.
    void SetupOnlyMountainsAndWhite();

    // Takes out the trees under a piece laid at that placement and in front of it; the forest
    // is combined again when any went.
    void ClearTreesUnderPiece(int32_t ceilx, int32_t ceilz, int32_t rotation, bool isQuarter);
    // The same round a city's house standing at pos.
    void ClearTreesAround(const engine::Vector3& pos, float radius);
    const std::vector<engine::Matrix4>& trees() const { return trees_; }

    // Smooth 2D gradient noise with values in 0..1.
    static float PerlinNoise(float x, float y);
    // The mountain band: the height of sample [i, j] (j >= 491) for seed s.
    static float MountainHeight(int32_t i, int32_t j, int32_t s);
    // The texture weights of a generated sample of that height (layers 0..3).
    static void GeneratedWeights(float height, float out[4]);

    int32_t seed() const { return seed_; }

  private:
    void ApplyHeightsAndColour(const std::vector<float>& heights);
    // Whether the removal mode's look keeps the normal look's water (a loaded level's does).
    bool whiteKeepsWater_ = true;
    void FillMountainBand(std::vector<float>& heights);
    std::vector<engine::Matrix4> RandomTrees();
    // True where the applied look has water or rock at world (x, z).
    bool OnWaterOrRock(float x, float z) const;
    // Drops the trees for which cleared(x, z) holds, and combines the forest again.
    template <class F>
    void RemoveTrees(F cleared);
    void CombineForest();
    int32_t seed_ = 0;
    std::vector<engine::Matrix4> trees_;
};

}  // namespace game
