#pragma once
// A height-map terrain with four texture layers mixed by an alphamap.
//
// The terrain spans from its object's position to position + (size.x, 0, size.z); rotation and
// scale of the object are not used. Heights are normalised (0..1, times size.y) on a grid of
// heightmapWidth x heightmapLength samples, sample (0, 0) at the origin corner, x along +X and
// z along +Z. The alphamap has its own grid of alphamapWidth x alphamapLength samples of four
// weights each (layers 0..3). Arrays are row-major: index z * w + x for heights,
// (z * w + x) * 4 + layer for weights. Out-of-range parts of a Set are ignored; Get reads
// clamp to the edge.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Terrain : public Component {
  public:
    Terrain();
    ~Terrain() override;

    // World size; size.y is the height of a sample of value 1.
    Vector3 size{100, 20, 100};
    // Off for ground whose own bumps throw no shadow worth its triangles in the shadow map; it
    // still receives the shadows of everything on it.
    bool castShadows = true;

    // Resizes both grids: heights become 0 and every alphamap sample weighs layer 0 only.
    // Each side is at least 2 height samples and 1 alphamap sample.
    void SetResolution(int heightmapWidth, int heightmapLength, int alphamapWidth,
                       int alphamapLength);
    int heightmapWidth() const { return hw_; }
    int heightmapLength() const { return hl_; }
    int alphamapWidth() const { return aw_; }
    int alphamapLength() const { return al_; }

    // Values are clamped to 0..1.
    void SetHeights(int xBase, int zBase, int width, int length, const std::vector<float>& heights);
    std::vector<float> GetHeights(int xBase, int zBase, int width, int length) const;
    void SetAlphamaps(int xBase, int zBase, int width, int length,
                      const std::vector<float>& weights);
    std::vector<float> GetAlphamaps(int xBase, int zBase, int width, int length) const;

    // The surface mesh leaves out grid lines where the heights beside them lie within this
    // many world units of the line between their neighbours, up to triangles kMaxTriangleSide
    // long: a fine grid costs triangles only where the shape needs them.
    static constexpr float kMeshTolerance = 0.3f;
    static constexpr float kMaxTriangleSide = 8.0f;

    // Height of the surface through the samples below a world point, two triangles per grid
    // cell, in world units above the terrain's own y (so the world height is that plus
    // transform()->position().y); the drawn mesh keeps within kMeshTolerance of it. Points
    // outside take the nearest edge.
    float SampleHeight(const Vector3& worldPos) const;

    // The layers' colours and textures live in the material (kind Terrain).
    std::array<TerrainLayer, 4>& layers() { return material_->layers; }
    const std::shared_ptr<Material>& material() const { return material_; }
    // The surface mesh, rebuilt when heights or size changed.
    const Mesh& mesh();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float H(int x, int z) const;
    void RebuildMesh();
    void UploadControl();

    int hw_ = 0, hl_ = 0, aw_ = 0, al_ = 0;
    std::vector<float> heights_;
    std::vector<float> alpha_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> mesh_;
    bool meshDirty_ = true;
    Vector3 meshSize_{0};
};

const std::vector<Terrain*>& AllTerrains();

}  // namespace engine
