/*
 * Holds a grid of heights from 0 to 1 and a grid of four layer weights per cell, and turns them
 * into a triangle mesh and a control texture. A height edit only marks the mesh dirty, and the
 * next call of mesh() rebuilds it; a weight edit is written to the control texture at once. Height
 * queries read the full grid directly, so they are right even before that rebuild. Enabled
 * terrains are listed in a registry that other code can walk.
 */
#include "engine/render/terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/component_registry.h"

namespace engine {

namespace {
// A static inside a function is built at first use, so it does not depend on the order in which
// globals are initialised.
ComponentRegistry<Terrain>& Terrains() {
    static ComponentRegistry<Terrain> r;
    return r;
}
}  // namespace

const std::vector<Terrain*>& AllTerrains() {
    return Terrains().items();
}

Terrain::Terrain()
    : material_(std::make_shared<Material>(Material::Kind::Terrain, Color::White(), "Terrain")),
      mesh_(std::make_shared<Mesh>()) {
    // The control texture must exist before SetResolution, which resizes it and fills it.
    material_->control = std::make_shared<Texture2D>(1, 1, Color(1, 0, 0, 0));
    material_->control->wrapRepeat = false;
    SetResolution(33, 33, 16, 16);
}

// The registry holds bare pointers, so a terrain destroyed while still enabled has to be taken out
// here too.
Terrain::~Terrain() {
    Terrains().Remove(this);
}
void Terrain::OnEnable() {
    Terrains().Add(this);
}
void Terrain::OnDisable() {
    Terrains().Remove(this);
}

// Throws away all heights and weights: the ground becomes flat and fully covered by the first
// layer. At least 2 height lines per axis are kept, because a cell needs two and later code
// divides by the count less one.
void Terrain::SetResolution(int heightmapWidth, int heightmapLength, int alphamapWidth,
                            int alphamapLength) {
    hw_ = std::max(2, heightmapWidth);
    hl_ = std::max(2, heightmapLength);
    aw_ = std::max(1, alphamapWidth);
    al_ = std::max(1, alphamapLength);
    heights_.assign(static_cast<size_t>(hw_) * static_cast<size_t>(hl_), 0.0f);
    alpha_.assign(static_cast<size_t>(aw_) * static_cast<size_t>(al_) * 4, 0.0f);
    for (size_t i = 0; i < alpha_.size(); i += 4)
        alpha_[i] = 1;
    material_->control->Resize(aw_, al_);
    UploadControl();
    meshDirty_ = true;
}

// Rows run along x. An array that is too short is ignored whole, while a patch hanging over the
// edge loses only the samples outside: with xBase -1, the sample at x = 0 is dropped and x = 1
// lands in column 0.
void Terrain::SetHeights(int xBase, int zBase, int width, int length,
                         const std::vector<float>& heights) {
    if (width <= 0 || length <= 0 ||
        heights.size() < static_cast<size_t>(width) * static_cast<size_t>(length))
        return;
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) {
            const int gx = xBase + x, gz = zBase + z;
            if (gx < 0 || gz < 0 || gx >= hw_ || gz >= hl_) continue;
            heights_[static_cast<size_t>(gz) * static_cast<size_t>(hw_) + static_cast<size_t>(gx)] =
                Clamp01(heights[static_cast<size_t>(z) * static_cast<size_t>(width) +
                                static_cast<size_t>(x)]);
        }
    meshDirty_ = true;
}

// Unlike SetHeights, samples outside the grid are not skipped but repeat the nearest edge, so the
// result has width * length values.
std::vector<float> Terrain::GetHeights(int xBase, int zBase, int width, int length) const {
    std::vector<float> out;
    if (width <= 0 || length <= 0) return out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(length));
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x)
            out.push_back(H(xBase + x, zBase + z));
    return out;
}

// Weights are stored clamped but not normalised, so GetAlphamaps returns them as they were set;
// only the texture gets the normalised ones.
void Terrain::SetAlphamaps(int xBase, int zBase, int width, int length,
                           const std::vector<float>& weights) {
    if (width <= 0 || length <= 0 ||
        weights.size() < static_cast<size_t>(width) * static_cast<size_t>(length) * 4)
        return;
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) {
            const int gx = xBase + x, gz = zBase + z;
            if (gx < 0 || gz < 0 || gx >= aw_ || gz >= al_) continue;
            const size_t src =
                (static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            const size_t dst =
                (static_cast<size_t>(gz) * static_cast<size_t>(aw_) + static_cast<size_t>(gx)) * 4;
            for (int l = 0; l < 4; ++l)
                alpha_[dst + static_cast<size_t>(l)] =
                    Clamp01(weights[src + static_cast<size_t>(l)]);
        }
    UploadControl();
}

std::vector<float> Terrain::GetAlphamaps(int xBase, int zBase, int width, int length) const {
    std::vector<float> out;
    if (width <= 0 || length <= 0) return out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(length) * 4);
    for (int z = 0; z < length; ++z)
        for (int x = 0; x < width; ++x) {
            const int gx = std::clamp(xBase + x, 0, aw_ - 1);
            const int gz = std::clamp(zBase + z, 0, al_ - 1);
            const size_t i =
                (static_cast<size_t>(gz) * static_cast<size_t>(aw_) + static_cast<size_t>(gx)) * 4;
            out.insert(out.end(), alpha_.begin() + static_cast<std::ptrdiff_t>(i),
                       alpha_.begin() + static_cast<std::ptrdiff_t>(i + 4));
        }
    return out;
}

float Terrain::H(int x, int z) const {
    x = std::clamp(x, 0, hw_ - 1);
    z = std::clamp(z, 0, hl_ - 1);
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(hw_) + static_cast<size_t>(x)];
}

// Only the terrain's position is taken into account, not rotation or scale. Points beyond the
// border get the border's height, and the result is measured from the terrain's own origin, not
// from world zero.
float Terrain::SampleHeight(const Vector3& worldPos) const {
    const Vector3 local = worldPos - transform()->position();
    const float gx =
        std::clamp(local.x / std::max(size.x, 1e-6f), 0.0f, 1.0f) * static_cast<float>(hw_ - 1);
    const float gz =
        std::clamp(local.z / std::max(size.z, 1e-6f), 0.0f, 1.0f) * static_cast<float>(hl_ - 1);
    // Capped so that x0 + 1 is still a line: with 33 lines, the far edge gives gx = 32, x0 = 31
    // and fx = 1.
    const int x0 = std::min(static_cast<int>(gx), hw_ - 2);
    const int z0 = std::min(static_cast<int>(gz), hl_ - 2);
    const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    // The same two triangles per cell as the mesh, split from (x0, z0) to (x0 + 1, z0 + 1).
    const float ha = H(x0, z0), hb = H(x0 + 1, z0), hc = H(x0, z0 + 1), hd = H(x0 + 1, z0 + 1);
    // With ha 0, hb 0.2, hc 0.4, hd 1, fx 0.25 and fz 0.75, the first form gives 0.25 * 0.6 + 0.75
    // * 0.4 = 0.45. On the diagonal both forms agree, so there is no step.
    const float h =
        fz > fx ? ha + fx * (hd - hc) + fz * (hc - ha) : ha + fx * (hb - ha) + fz * (hd - hb);
    return h * size.y;
}

void Terrain::UploadControl() {
    Texture2D& c = *material_->control;
    std::vector<uint8_t>& px = c.mutableRgba();
    px.resize(alpha_.size());
    for (size_t i = 0; i < alpha_.size(); i += 4) {
        // Weights are normalised so that the layers always add up to the whole colour.
        float sum = alpha_[i] + alpha_[i + 1] + alpha_[i + 2] + alpha_[i + 3];
        // Weights 0.5, 0.25, 0, 0 give k = 1.333 and the bytes 170, 85, 0, 0.
        float k = sum > 1e-6f ? 1.0f / sum : 0.0f;
        for (size_t l = 0; l < 4; ++l)
            px[i + l] = static_cast<uint8_t>(std::lround(alpha_[i + l] * k * 255.0f));
        // A cell without any weight shows the first layer in full.
        if (sum <= 1e-6f) px[i] = 255;
    }
    c.Apply();
}

// The size is compared as well, since a change of it does not set meshDirty_. The same Mesh object
// is refilled each time, so its contents change under anyone who kept the reference.
const Mesh& Terrain::mesh() {
    if (meshDirty_ || meshSize_ != size) RebuildMesh();
    return *mesh_;
}

namespace {

// The grid lines kept along one axis of n lines: from each kept line, the next is the farthest
// (at most maxSpan lines on) for which every left-out line's height, on every line across,
// lies within tol of the straight line between the two. h(along, across).
template <class H>
std::vector<int> KeptLines(int n, int across, float tol, int maxSpan, H h) {
    // The first and last lines are always kept. For one row of heights 0, 0, 0, 0.5, 1 with tol
    // 0.01 and maxSpan 4, the result is 0, 2, 4.
    std::vector<int> kept{0};
    for (int a = 0; a < n - 1;) {
        int b = a + 1;
        // With maxSpan 1 this loop never runs and every line is kept.
        for (int c = a + 2; c <= std::min(n - 1, a + maxSpan); ++c) {
            bool fits = true;
            for (int k = 0; k < across && fits; ++k) {
                const float ha = h(a, k), hc = h(c, k);
                for (int m = a + 1; m < c && fits; ++m) {
                    const float t = static_cast<float>(m - a) / static_cast<float>(c - a);
                    fits = std::fabs(ha + (hc - ha) * t - h(m, k)) <= tol;
                }
            }
            // Stops at the first span that fails; a longer one is not tried.
            if (!fits) break;
            b = c;
        }
        kept.push_back(b);
        a = b;
    }
    return kept;
}

}  // namespace

void Terrain::RebuildMesh() {
    // Only the grid lines the shape needs: a flat meadow sampled finely for the mountains
    // beside it is drawn with few, long triangles.
    const float sx = size.x / static_cast<float>(hw_ - 1);
    const float sz = size.z / static_cast<float>(hl_ - 1);
    // Heights are stored as a share of size.y, so the tolerance is brought to the same scale.
    const float tol = kMeshTolerance / std::max(size.y, 1e-6f);
    const int spanX = std::max(1, static_cast<int>(kMaxTriangleSide / std::max(sx, 1e-6f)));
    const int spanZ = std::max(1, static_cast<int>(kMaxTriangleSide / std::max(sz, 1e-6f)));
    // A kept line crosses the whole terrain, so one rough spot keeps its lines everywhere.
    const std::vector<int> xs =
        KeptLines(hw_, hl_, tol, spanX, [this](int x, int z) { return H(x, z); });
    const std::vector<int> zs =
        KeptLines(hl_, hw_, tol, spanZ, [this](int z, int x) { return H(x, z); });

    Mesh& m = *mesh_;
    const size_t cols = xs.size(), rows = zs.size();
    m.vertices.resize(cols * rows);
    m.normals.resize(cols * rows);
    m.uv.resize(cols * rows);
    m.colors.clear();
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            const int x = xs[c], z = zs[r];
            const size_t i = r * cols + c;
            m.vertices[i] = {static_cast<float>(x) * sx, H(x, z) * size.y,
                             static_cast<float>(z) * sz};
            // Central differences; the terrain shader shades each face flat anyway, these
            // serve anyone who reads the mesh.
            const float dx = (H(x + 1, z) - H(x - 1, z)) * size.y / (2 * sx);
            const float dz = (H(x, z + 1) - H(x, z - 1)) * size.y / (2 * sz);
            // The normal of a height field: a slope of 1 along x gives about (-0.71, 0.71, 0),
            // flat ground (0, 1, 0).
            m.normals[i] = glm::normalize(Vector3(-dx, 1, -dz));
            // Taken from the original line number, so textures stay in place whichever lines are
            // left out.
            m.uv[i] = {static_cast<float>(x) / static_cast<float>(hw_ - 1),
                       static_cast<float>(z) / static_cast<float>(hl_ - 1)};
        }
    m.indices.clear();
    m.indices.reserve((cols - 1) * (rows - 1) * 6);
    const auto stride = static_cast<uint32_t>(cols);
    for (size_t r = 0; r + 1 < rows; ++r)
        for (size_t c = 0; c + 1 < cols; ++c) {
            const uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t b = a + 1, cc = a + stride, d = cc + 1;
            // Wound counter-clockwise seen from above, and cut from a to d as SampleHeight
            // expects. With 3 columns, row 1 and column 0 give 3, 6, 7 and 3, 7, 4.
            for (uint32_t i : {a, cc, d, a, d, b})
                m.indices.push_back(i);
        }
    m.subMeshes.clear();
    m.RecalculateBounds();
    m.MarkChanged();
    // Both conditions that mesh() tests are settled here; otherwise every call would rebuild.
    meshDirty_ = false;
    meshSize_ = size;
}

}  // namespace engine
