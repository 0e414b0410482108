#include "engine/render/shadow_proxy.h"

#include <algorithm>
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
    for (const Mesh* m : meshes)
        for (const Vector3& v : m->vertices) {
            const int i = std::clamp(static_cast<int>((v.x - x0) / step), 0, slices - 1);
            Span& s = spans[static_cast<size_t>(i)];
            s.lo = glm::min(s.lo, v);
            s.hi = glm::max(s.hi, v);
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
