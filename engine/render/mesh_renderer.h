#pragma once
// Draws a mesh with one material per sub-mesh, at its object's transform, while enabled on an
// active object.
//
// sharedMaterials are shared with everything else that uses them (changing one's colour changes
// them all); material() gives this renderer a private copy on first use, as when one train is
// tinted on its own. When there are fewer materials than sub-meshes the last one repeats; with
// none the sub-meshes draw with the magenta stand-in.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;  // transparent sub-meshes never cast
    // Drawn into the shadow map in place of mesh when set: a simpler shape with the same
    // outline (see shadow_proxy.h), in the same frame.
    std::shared_ptr<Mesh> shadowMesh;

    // The material of sub-mesh 0 (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the material of sub-mesh 0 (the renderer's own copy is dropped).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // This renderer's own copy of the material of sub-mesh i, made on first use; later changes
    // to the shared material no longer reach it. Null when there is no material.
    Material* material(int subMesh = 0);
    // The material sub-mesh i draws with (never null: the stand-in when there is none).
    const Material& MaterialFor(int subMesh) const;

    // The mesh's bounds in world space (the box around the transformed box).
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<bool> instanced_;
    mutable Bounds worldBounds_;
    mutable uint64_t boundsTransformVersion_ = 0;
    mutable uint64_t boundsMeshVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
};

// Enabled renderers on active objects, in creation order.
const std::vector<MeshRenderer*>& AllMeshRenderers();

// The box around a box transformed by m.
Bounds TransformBounds(const Bounds& b, const Matrix4& m);

}  // namespace engine
