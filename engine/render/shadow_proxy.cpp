#include "engine/render/shadow_proxy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh_builder.h"

namespace engine {

std::shared_ptr<Mesh> SlicedShadowProxy(const std::vector<const Mesh*>& meshes, int slices,
                                        float inset) {
    slices = std::max(1, slices);
    float x0 = std::numeric_limits<float>::max(), x1 = std::numeric_limits<float>::lowest();
    for (const Mesh* m : meshes)
        for (const Vector3& v : m->vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
        }
    MeshBuilder mb;
    if (x1 < x0) return mb.Build();
    const float step = std::max(x1 - x0, 1e-4f) / static_cast<float>(slices);
    struct Span {
        Vector3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    };
    std::vector<Span> spans(static_cast<size_t>(slices));
    // Every triangle counts in each slice it crosses, with its whole height and width: a long
    // flat side has no vertices in the middle slices but covers them all the same.
    for (const Mesh* m : meshes)
        for (size_t k = 0; k + 2 < m->indices.size(); k += 3) {
            const Vector3& a = m->vertices[m->indices[k]];
            const Vector3& b = m->vertices[m->indices[k + 1]];
            const Vector3& c = m->vertices[m->indices[k + 2]];
            const Vector3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
            const int first = std::clamp(static_cast<int>((lo.x - x0) / step), 0, slices - 1);
            // A triangle that only touches a slice's edge stays out of it.
            const int last =
                std::clamp(static_cast<int>(std::ceil((hi.x - x0) / step)) - 1, first, slices - 1);
            for (int i = first; i <= last; ++i) {
                Span& s = spans[static_cast<size_t>(i)];
                s.lo = glm::min(s.lo, lo);
                s.hi = glm::max(s.hi, hi);
            }
        }
    for (int i = 0; i < slices; ++i) {
        Span s = spans[static_cast<size_t>(i)];
        if (s.hi.y < s.lo.y) continue;
        // Inside the model's own surface by `inset`, so that the surface the sun sees is not
        // darkened by its stand-in; the slice's full length, so that neighbours leave no gap.
        const float dy = std::min(inset, (s.hi.y - s.lo.y) * 0.25f);
        const float dz = std::min(inset, (s.hi.z - s.lo.z) * 0.25f);
        s.hi.y -= dy;
        s.lo.z += dz;
        s.hi.z -= dz;
        float a = x0 + step * static_cast<float>(i), b = a + step;
        if (i == 0) a += std::min(inset, step * 0.25f);
        if (i == slices - 1) b -= std::min(inset, step * 0.25f);
        mb.Box(Vector3((a + b) * 0.5f, (s.lo.y + s.hi.y) * 0.5f, (s.lo.z + s.hi.z) * 0.5f),
               Vector3(b - a, s.hi.y - s.lo.y, s.hi.z - s.lo.z));
    }
    return mb.Build();
}

}  // namespace engine
