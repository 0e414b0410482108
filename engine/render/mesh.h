#pragma once
// Triangle geometry: per-vertex positions, normals, colours and uvs, and sub-meshes that are
// index ranges (one material each).
//
// The arrays are public and may be edited; call MarkChanged() afterwards so the device uploads
// them again (and RecalculateBounds() when positions moved). normals, colors and uv are either
// empty or as long as vertices; empty colours mean white, empty uvs mean (0, 0).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/change_count.h"
#include "engine/math/math.h"

namespace engine {

class Mesh {
  public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    ~Mesh();
    // A copy is a new mesh with no device copy yet.
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    // Triangles, clockwise seen from the front: in the left-handed world the face normal is then
    // cross(b - a, c - a).
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh of every index

    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // The index range of sub-mesh i (the whole index list when there are no sub-meshes).
    SubMesh GetSubMesh(int i) const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Normals from the triangles: smooth averages the faces around each shared vertex; flat
    // gives every triangle its face normal, on corners of its own except where triangles of one
    // flat face meet (same point, colour, uv and normal), which share theirs.
    void RecalculateNormals(bool smooth);
    void MarkChanged() {
        ++version_;
        ChangeCount::Bump();
    }
    uint64_t version() const { return version_; }

    // Device-side handle, owned by the device (which may set it on a const object).
    mutable uint32_t deviceHandle = 0;
    mutable uint64_t deviceVersion = 0;

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
