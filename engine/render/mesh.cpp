/*
 * Releases a mesh's device handle when it dies and derives sub-mesh ranges, bounds and normals
 * from the public arrays. The triangle loops use indices to address vertices without a check, so
 * every index must be below vertices.size() before normals are recalculated. Flat normals rebuild
 * all the vertex arrays and the index list, while smooth normals replace only the normals; both
 * end in MarkChanged().
 */
#include "engine/render/mesh.h"

#include <unordered_map>

#include "engine/render/device_resource.h"

namespace engine {

Mesh::~Mesh() {
    ReleaseDeviceResource(DeviceResourceKind::Mesh, deviceHandle);
}

// The handle and both version numbers keep their defaults. The destructor releases the handle, so
// a copy that shared it would release it a second time.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      colors(o.colors),
      uv(o.uv),
      indices(o.indices),
      subMeshes(o.subMeshes),
      bounds_(o.bounds_) {}

Mesh::SubMesh Mesh::GetSubMesh(int i) const {
    // Without sub-meshes any i, even a negative one, gives the whole list. Otherwise an i out of
    // range gives the empty range {0, 0}.
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(i)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
    ++version_;
}

void Mesh::RecalculateNormals(bool smooth) {
    // Rounds down, so an incomplete last triangle is ignored: 7 indices make 2 triangles.
    const size_t tris = indices.size() / 3;
    if (!smooth) {
        std::vector<Vector3> v, n;
        std::vector<Color> c;
        std::vector<Vector2> t;
        std::vector<uint32_t> out;
        v.reserve(tris * 2);
        n.reserve(tris * 2);
        out.reserve(tris * 3);
        // A corner is shared by the triangles of one flat face (the same point, colour, uv and
        // face normal): a quad draws with four vertices, not six.
        struct Key {
            Vector3 p;
            glm::ivec3 n;
            Color c;
            Vector2 t;
            bool operator==(const Key& o) const {
                return p == o.p && n == o.n && c.r == o.c.r && c.g == o.c.g && c.b == o.c.b &&
                       c.a == o.c.a && t == o.t;
            }
        };
        struct KeyHash {
            // Colour takes no part in the hash, only in operator==. Corners that differ just by
            // colour collide but still stay separate.
            size_t operator()(const Key& k) const {
                size_t h = 1469598103934665603ull;
                auto mix = [&h](float f) { h = (h ^ std::hash<float>{}(f)) * 1099511628211ull; };
                mix(k.p.x), mix(k.p.y), mix(k.p.z), mix(k.t.x), mix(k.t.y);
                for (int c : {k.n.x, k.n.y, k.n.z})
                    h = (h ^ static_cast<size_t>(static_cast<uint32_t>(c))) * 1099511628211ull;
                return h;
            }
        };
        std::unordered_map<Key, uint32_t, KeyHash> seen;
        seen.reserve(tris * 2);
        for (size_t k = 0; k < tris * 3; k += 3) {
            const uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
            Vector3 fn = glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
            float len = glm::length(fn);
            fn = len > 1e-12f ? fn / len : Vector3(0, 1, 0);
            // Rounding to steps of 1/4096 lets triangles of one plane match despite small float
            // errors; a component of 0.7071 becomes 2896.
            const glm::ivec3 qn(glm::round(fn * 4096.0f));
            for (uint32_t i : {i0, i1, i2}) {
                const Key key{vertices[i], qn, colors.empty() ? Color::White() : colors[i],
                              uv.empty() ? Vector2(0) : uv[i]};
                // The offered index is the slot the corner would take if pushed now. For a known
                // corner emplace keeps the earlier index.
                auto [it, fresh] = seen.emplace(key, static_cast<uint32_t>(v.size()));
                if (fresh) {
                    v.push_back(vertices[i]);
                    n.push_back(fn);
                    if (!colors.empty()) c.push_back(colors[i]);
                    if (!uv.empty()) t.push_back(uv[i]);
                }
                out.push_back(it->second);
            }
        }
        // Index k still belongs to the same triangle corner as before, so the ranges in subMeshes
        // stay valid. Empty colours and uvs stay empty.
        vertices = std::move(v);
        normals = std::move(n);
        colors = std::move(c);
        uv = std::move(t);
        indices = std::move(out);
    } else {
        normals.assign(vertices.size(), Vector3(0));
        for (size_t k = 0; k < tris * 3; k += 3) {
            const uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
            // Area-weighted: the unnormalised cross product.
            Vector3 fn = glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
            normals[i0] += fn;
            normals[i1] += fn;
            normals[i2] += fn;
        }
        // Vertices that no triangle uses, or whose face normals cancel out, would divide by zero;
        // they point up instead.
        for (Vector3& n : normals) {
            float len = glm::length(n);
            n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
        }
    }
    MarkChanged();
}

}  // namespace engine
