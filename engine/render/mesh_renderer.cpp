/*
 * Keeps the list of enabled renderers, picks the material each sub-mesh draws with, and caches a
 * renderer's box in world space. OnEnable and OnDisable move a renderer in and out of the list
 * that AllMeshRenderers returns. sharedMaterials and instanced_ run in parallel: instanced_ marks
 * the slots holding a private copy, made by material() and given up by SetSharedMaterial.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace engine {

namespace {
ComponentRegistry<MeshRenderer>& Renderers() {
    static ComponentRegistry<MeshRenderer> r;
    return r;
}
}  // namespace

const std::vector<MeshRenderer*>& AllMeshRenderers() {
    return Renderers().items();
}

// The centre moves as a point. Each new half-size sums the old ones weighted by the absolute
// matrix entries, so the result encloses all eight corners without visiting them. A quarter turn
// about z makes extents (2, 1, 1) into (1, 2, 1).
Bounds TransformBounds(const Bounds& b, const Matrix4& m) {
    Bounds out;
    out.center = Vector3(m * Vector4(b.center, 1.0f));
    const glm::mat3 a(m);
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::fabs(a[0][i]) * b.extents.x + std::fabs(a[1][i]) * b.extents.y +
                         std::fabs(a[2][i]) * b.extents.z;
    return out;
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
    : mesh(std::move(m)) {
    if (mat) sharedMaterials.push_back(std::move(mat));
}

MeshRenderer::~MeshRenderer() {
    Renderers().Remove(this);
}
void MeshRenderer::OnEnable() {
    Renderers().Add(this);
}
void MeshRenderer::OnDisable() {
    Renderers().Remove(this);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // The slot holds a shared material again, so the next material(0) must copy it afresh instead
    // of handing out the shared object.
    if (!instanced_.empty()) instanced_[0] = false;
}

Material* MeshRenderer::material(int subMesh) {
    if (subMesh < 0 || sharedMaterials.empty()) return nullptr;
    auto i = std::min(static_cast<size_t>(subMesh), sharedMaterials.size() - 1);
    if (static_cast<size_t>(subMesh) >= sharedMaterials.size()) {
        // The repeated last material becomes this sub-mesh's own slot.
        sharedMaterials.resize(static_cast<size_t>(subMesh) + 1, sharedMaterials[i]);
        i = static_cast<size_t>(subMesh);
    }
    if (instanced_.size() < sharedMaterials.size())
        instanced_.resize(sharedMaterials.size(), false);
    if (!instanced_[i] && sharedMaterials[i]) {
        sharedMaterials[i] = std::make_shared<Material>(*sharedMaterials[i]);
        instanced_[i] = true;
    }
    return sharedMaterials[i].get();
}

const Material& MeshRenderer::MaterialFor(int subMesh) const {
    static const std::shared_ptr<Material> missing = Material::MakeMissing("(no material)");
    if (sharedMaterials.empty()) return *missing;
    size_t i = std::min(static_cast<size_t>(std::max(0, subMesh)), sharedMaterials.size() - 1);
    return sharedMaterials[i] ? *sharedMaterials[i] : *missing;
}

Bounds MeshRenderer::worldBounds() const {
    const Transform* t = transform();
    if (!mesh) return {t->position(), Vector3(0)};
    // Recomputed when the mesh pointer, the mesh's version or the transform's version differs from
    // the cached one. boundsMesh_ starts null, so the first call with a mesh always computes.
    if (boundsMesh_ != mesh.get() || boundsMeshVersion_ != mesh->version() ||
        boundsTransformVersion_ != t->version()) {
        worldBounds_ = TransformBounds(mesh->bounds(), t->localToWorldMatrix());
        boundsMesh_ = mesh.get();
        boundsMeshVersion_ = mesh->version();
        boundsTransformVersion_ = t->version();
    }
    return worldBounds_;
}

}  // namespace engine
