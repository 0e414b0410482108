/*
 * Merges many placed sub-meshes into one mesh, and uses that to replace the renderers under an
 * object with one renderer per material. CombineChildren collects every sub-mesh with its matrix
 * into root's space, grouped by material, and hands each group to CombineMeshes. The results
 * become new children of root, and the source renderers are disabled rather than removed.
 */
#include "engine/render/mesh_combiner.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& instances,
                                    bool mergeSubMeshes) {
    auto out = std::make_shared<Mesh>();
    size_t verts = 0, idx = 0;
    // A first pass to reserve memory. The vertex total is an upper bound, since unused vertices
    // are not copied later.
    for (const auto& ci : instances)
        if (ci.mesh) {
            verts += ci.mesh->vertexCount();
            idx += ci.mesh->GetSubMesh(ci.subMesh).indexCount;
        }
    out->vertices.reserve(verts);
    out->normals.reserve(verts);
    out->colors.reserve(verts);
    out->uv.reserve(verts);
    out->indices.reserve(idx);
    for (const auto& ci : instances) {
        if (!ci.mesh) continue;
        const Mesh& m = *ci.mesh;
        // A sub-mesh number out of range gives an empty range, so the instance adds no geometry.
        const Mesh::SubMesh sm = m.GetSubMesh(ci.subMesh);
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(ci.transform)));
        // A mirroring transform turns faces inside out unless the winding turns with it.
        const bool mirrored = glm::determinant(glm::mat3(ci.transform)) < 0;
        // Only the vertices this sub-mesh uses are copied, renumbered in first-use order.
        std::vector<uint32_t> remap(m.vertexCount(), UINT32_MAX);
        const auto first = static_cast<uint32_t>(out->indices.size());
        for (uint32_t k = 0; k < sm.indexCount; ++k) {
            const uint32_t src = m.indices[sm.firstIndex + k];
            if (src >= m.vertexCount()) continue;
            // UINT32_MAX marks a vertex not copied yet. Source indices 5, 7, 5 become 0, 1, 0 in
            // an empty output, with two vertices copied.
            if (remap[src] == UINT32_MAX) {
                remap[src] = static_cast<uint32_t>(out->vertices.size());
                out->vertices.push_back(Vector3(ci.transform * Vector4(m.vertices[src], 1.0f)));
                // Sources may lack normals, colours or uvs, but the output always gets all of
                // them, so its arrays stay the same length.
                Vector3 n = src < m.normals.size() ? nm * m.normals[src] : Vector3(0, 1, 0);
                float len = glm::length(n);
                out->normals.push_back(len > 1e-12f ? n / len : Vector3(0, 1, 0));
                out->colors.push_back(src < m.colors.size() ? m.colors[src] : Color::White());
                out->uv.push_back(src < m.uv.size() ? m.uv[src] : Vector2(0));
            }
            out->indices.push_back(remap[src]);
        }
        // Starts at first, so only this instance's triangles are turned.
        if (mirrored)
            for (size_t k = first; k + 2 < out->indices.size(); k += 3)
                std::swap(out->indices[k + 1], out->indices[k + 2]);
        const auto count = static_cast<uint32_t>(out->indices.size()) - first;
        if (!mergeSubMeshes) out->subMeshes.push_back({first, count});
    }
    out->RecalculateBounds();
    return out;
}

int CombineChildren(GameObject* root) {
    if (!root) return 0;
    // Vertices are baked relative to root, so the combined objects keep following it when it
    // moves.
    const Matrix4 toRoot = root->transform()->worldToLocalMatrix();
    std::vector<const Material*> order;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::vector<CombineInstance>> groups;
    std::vector<MeshRenderer*> used;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh) continue;
        const Matrix4 m = toRoot * r->transform()->localToWorldMatrix();
        for (int s = 0; s < r->mesh->subMeshCount(); ++s) {
            // Sub-meshes beyond the last material reuse it: 3 sub-meshes with 2 materials take 0,
            // 1, 1. Renderers without materials form a group under null.
            std::shared_ptr<Material> mat =
                r->sharedMaterials.empty()
                    ? nullptr
                    : r->sharedMaterials[std::min(static_cast<size_t>(s),
                                                  r->sharedMaterials.size() - 1)];
            size_t g = 0;
            // Materials are matched by address, so two equal but separate ones stay apart. Groups
            // are numbered in the order they are first met.
            while (g < order.size() && order[g] != mat.get())
                ++g;
            if (g == order.size()) {
                order.push_back(mat.get());
                materials.push_back(mat);
                groups.emplace_back();
            }
            // Holds a plain pointer; the renderer's own reference keeps the mesh alive until the
            // groups are combined.
            groups[g].push_back({r->mesh.get(), s, m});
        }
        used.push_back(r);
    }
    Scene* scene = root->scene();
    for (size_t g = 0; g < groups.size(); ++g) {
        GameObject* child = scene->CreateObject("Combined " + std::to_string(g), root->transform());
        // The vertices are already in root's space, so any other local transform would be applied
        // on top of it.
        child->transform()->SetLocalPosition(Vector3(0));
        child->transform()->SetLocalRotation({1, 0, 0, 0});
        child->transform()->SetLocalScale(Vector3(1));
        child->AddComponent<MeshRenderer>(CombineMeshes(groups[g]), materials[g]);
    }
    // The list was filled before the new children were created, so they stay enabled.
    for (MeshRenderer* r : used)
        r->SetEnabled(false);
    return static_cast<int>(groups.size());
}

}  // namespace engine
