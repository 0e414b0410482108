/*
 * Appends primitives to one growing mesh, then copies it out as a finished Mesh. Each shape works
 * in its own untransformed space and goes through AddVertex, which applies the current transform
 * and colour, and AddFacing, which picks the winding from an outward direction. Line, arc and
 * torus sweeps are reduced to a list of rings that Extrude joins up, and the box rows are repeated
 * calls of Box. Colour, transform and sub-mesh are state that affects only what is added later, so
 * they must be set before the shape. Shapes note the vertex count before they start, because their
 * indices are relative to it.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

Vector3 Radial(float deg) {
    return {std::sin(deg * kDeg2Rad), 0, std::cos(deg * kDeg2Rad)};
}
}  // namespace

Vector3 MeshBuilder::ArcPoint(const Vector3& center, float radius, float angleDeg) {
    return center + radius * Radial(angleDeg);
}

// The derivative of the radial direction by angle: at 0 degrees it is +X, at 90 degrees it is -Z.
Vector3 MeshBuilder::ArcTangent(float angleDeg) {
    return {std::cos(angleDeg * kDeg2Rad), 0, -std::sin(angleDeg * kDeg2Rad)};
}

MeshBuilder& MeshBuilder::SetTransform(const Matrix4& m) {
    transform_ = m;
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale (2,
    // 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface
    // direction (1, -1, 0), which becomes (2, -1, 0). The 3x3 part of m must therefore be
    // invertible.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
    return *this;
}

MeshBuilder& MeshBuilder::NextSubMesh() {
    // Closes the range from subMeshStart_ to the current end. After one box of 36 indices it
    // stores {0, 36} and the next range starts at 36. Calling it again with nothing added stores
    // an empty range, which still takes up a sub-mesh number.
    const auto end = static_cast<uint32_t>(mesh_.indices.size());
    closed_.push_back({subMeshStart_, end - subMeshStart_});
    subMeshStart_ = end;
    return *this;
}

// Pushes to all four vertex arrays at once, which keeps them the same length. Equal vertices are
// not merged here. The normal is scaled back to unit length after the transform, and one that is
// too short becomes +Y.
uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.vertices.push_back(Vector3(transform_ * Vector4(p, 1.0f)));
    Vector3 tn = normalMatrix_ * n;
    float len = glm::length(tn);
    mesh_.normals.push_back(len > 1e-12f ? tn / len : Vector3(0, 1, 0));
    mesh_.colors.push_back(color_);
    mesh_.uv.push_back(uv);
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.push_back(a);
    mesh_.indices.push_back(b);
    mesh_.indices.push_back(c);
}

// Winds the triangle so that it faces `outward` (given before the transform; a mirroring
// transform is taken care of by comparing transformed positions with the transformed normal).
void MeshBuilder::AddFacing(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    // Both sides of the comparison are in transformed space: v already holds transformed
    // positions, and outward goes through the normal matrix here. Only the sign matters, so
    // neither is normalised. Callers must add the three vertices first, and may pass them in
    // either winding.
    const auto& v = mesh_.vertices;
    Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(n, normalMatrix_ * outward) < 0)
        AddTriangle(a, c, b);
    else
        AddTriangle(a, b, c);
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    // The normal comes from a, b and c alone, so d should lie in their plane. It is taken before
    // the transform because AddVertex and AddFacing apply the normal matrix themselves.
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    uint32_t i0 = AddVertex(a, n, {0, 0});
    uint32_t i1 = AddVertex(b, n, {1, 0});
    uint32_t i2 = AddVertex(c, n, {1, 1});
    uint32_t i3 = AddVertex(d, n, {0, 1});
    // A mirroring transform turns the winding; keep the face towards its normal.
    AddFacing(i0, i1, i2, n);
    // Both triangles share the diagonal from a to c, so four vertices are enough for the face.
    AddFacing(i0, i2, i3, n);
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    uint32_t i0 = AddVertex(a, n, {0, 0});
    uint32_t i1 = AddVertex(b, n, {1, 0});
    uint32_t i2 = AddVertex(c, n, {0, 1});
    AddFacing(i0, i1, i2, n);
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    // The three half-edges are rotated once, and every corner is center plus or minus each of
    // them.
    const Vector3 h = size * 0.5f;
    const Vector3 ax[3] = {rotation * Vector3(h.x, 0, 0), rotation * Vector3(0, h.y, 0),
                           rotation * Vector3(0, 0, h.z)};
    // For each face: its normal axis and two tangents u, v with cross(u, v) along the normal;
    // the corners -u-v, +u-v, +u+v, -u+v are then clockwise seen from outside.
    struct Face {
        int n, u, v;
        float sign;
    };
    // Each row is chosen so that cross(u, v) gives sign times the normal axis: {0, 1, 2, 1} has Y
    // x Z = +X, and {0, 2, 1, -1} has Z x Y = -X. Swapping u and v without changing the sign would
    // turn that face inwards.
    const Face faces[6] = {{0, 1, 2, 1},  {0, 2, 1, -1}, {1, 2, 0, 1},
                           {1, 0, 2, -1}, {2, 0, 1, 1},  {2, 1, 0, -1}};
    for (const Face& f : faces) {
        Vector3 c = center + ax[f.n] * f.sign, u = ax[f.u], v = ax[f.v];
        // Quad finds its normal as cross(2u, 2u + 2v), which is 4 cross(u, v), so it points out of
        // the box.
        Quad(c - u - v, c + u - v, c + u + v, c - u + v);
    }
}

void MeshBuilder::Cylinder(const Vector3& baseCenter, float radius, float height, int segments,
                           bool caps, float topRadius) {
    segments = std::max(3, segments);
    // A negative topRadius, the default, means a straight cylinder; 0 is kept and makes a tip.
    if (topRadius < 0) topRadius = radius;
    const Vector3 top = baseCenter + Vector3(0, height, 0);
    // The slant of the side, for its smooth normals.
    const float slope = height > 1e-6f ? (radius - topRadius) / height : 0.0f;
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // Runs one step past the last segment: the seam column has the same position as column 0 but u
    // = 1 instead of 0, so the texture doesn't run backwards across the last segment.
    for (int i = 0; i <= segments; ++i) {
        float a = 360.0f * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 r = Radial(a);
        // The normal tilts up as the side narrows. From radius 1 to 0.5 over height 2 the slope is
        // 0.25, so the normal is (r.x, 0.25, r.z) before normalising.
        Vector3 n = glm::normalize(r + Vector3(0, slope, 0));
        float u = static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(baseCenter + r * radius, n, {u, 0});
        AddVertex(top + r * topRadius, n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom and top, so segment i uses base + 2i up to base + 2i + 3.
        const uint32_t b0 = base + static_cast<uint32_t>(i) * 2, t0 = b0 + 1, b1 = b0 + 2,
                       t1 = b0 + 3;
        Vector3 mid =
            Radial(360.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments));
        // Where one end has no radius its ring collapses to a point, and the second triangle of
        // the segment would have no area, so only one is added.
        if (topRadius <= 0) {
            AddFacing(b0, t0, b1, mid);  // a cone: one triangle up to the tip
        } else if (radius <= 0) {
            AddFacing(b0, t0, t1, mid);
        } else {
            AddFacing(b0, t0, t1, mid);
            AddFacing(b0, t1, b1, mid);
        }
    }
    if (!caps) return;
    // A flat polygon: a fan from its first corner, two triangles fewer than from a centre.
    auto cap = [&](const Vector3& c, float r, const Vector3& n) {
        // A cap has its own ring of vertices because its normal is vertical while the side's is
        // not. An end without radius gets no cap. With 8 segments the fan has 6 triangles.
        if (r <= 0) return;
        const auto ring = static_cast<uint32_t>(mesh_.vertices.size());
        for (int i = 0; i < segments; ++i) {
            Vector3 d = Radial(360.0f * static_cast<float>(i) / static_cast<float>(segments));
            AddVertex(c + d * r, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int i = 1; i + 1 < segments; ++i)
            AddFacing(ring, ring + static_cast<uint32_t>(i), ring + static_cast<uint32_t>(i + 1),
                      n);
    };
    cap(baseCenter, radius, {0, -1, 0});
    cap(top, topRadius, {0, 1, 0});
}

void MeshBuilder::Cone(const Vector3& baseCenter, float radius, float height, int segments) {
    Cylinder(baseCenter, radius, height, segments, true, 0.0f);
}

void MeshBuilder::Sphere(const Vector3& center, float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const int cols = segments + 1;
    // Lays out (rings + 1) rows of (segments + 1) vertices, 63 for the default 8 by 6, with the
    // last column repeating the first for the uv seam. The poles are full rows of coinciding
    // vertices, each with its own u.
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float a = 360.0f * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n = Radial(a) * std::sin(phi) + Vector3(0, std::cos(phi), 0);
            AddVertex(center + n * radius, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b lie on the upper row, c and d straight below them.
            const uint32_t a = base + static_cast<uint32_t>(r * cols + s), b = a + 1,
                           c = a + static_cast<uint32_t>(cols), d = c + 1;
            const float phi = kPi * (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
            const float am = 360.0f * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            // The direction through the middle of the cell serves both triangles as the outward
            // side.
            const Vector3 out = Radial(am) * std::sin(phi) + Vector3(0, std::cos(phi), 0);
            // The pole rows have one degenerate triangle each; leave it out.
            if (r != 0) AddFacing(a, b, d, out);
            if (r != rings - 1) AddFacing(a, d, c, out);
        }
    }
}

void MeshBuilder::Extrude(const std::vector<Vector2>& profile, const std::vector<Ring>& rings,
                          bool closed, bool caps) {
    const size_t n = profile.size();
    // A sweep needs at least one edge and two rings; with less nothing is added. A closed profile
    // of two points has no inside, so it is treated as open.
    if (n < 2 || rings.size() < 2) return;
    closed = closed && n >= 3;
    // Edge normals in the profile's plane. Counter-clockwise closed profiles face out; a
    // clockwise one is turned round so that it faces out too.
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = profile[i];
        const Vector2& b = profile[(i + 1) % n];
        // Sums up twice the signed area, positive for counter-clockwise: the unit square gives 2.
        area += a.x * b.y - b.x * a.y;
    }
    const float orient = (closed && area < 0) ? -1.0f : 1.0f;
    const size_t edges = closed ? n : n - 1;
    std::vector<Vector2> edgeN(edges);
    for (size_t i = 0; i < edges; ++i) {
        Vector2 e = profile[(i + 1) % n] - profile[i];
        // Turns the edge to its right-hand side. The bottom edge (1, 0) of a counter-clockwise
        // square gives (0, -1), which is outwards. For a clockwise closed profile orient flips it.
        Vector2 nn(e.y, -e.x);
        float len = glm::length(nn);
        edgeN[i] = len > 1e-12f ? nn / len * orient : Vector2(0, 1);
    }
    std::vector<Vector2> vertN(n);
    for (size_t i = 0; i < n; ++i) {
        Vector2 acc(0);
        // Adds the edge that starts at this point and then the one that ends there. The two end
        // points of an open profile have only one edge each, and the modulo wraps round for closed
        // profiles.
        if (closed || i < edges) acc += edgeN[i % edges];
        if (closed || i > 0) acc += edgeN[(i + edges - 1) % edges];
        float len = glm::length(acc);
        vertN[i] = len > 1e-12f ? acc / len : Vector2(0, 1);
    }
    float perimeter = 0;
    for (size_t i = 0; i < edges; ++i)
        perimeter += glm::length(profile[(i + 1) % n] - profile[i]);
    // Keeps the division for the uv finite when all profile points coincide.
    perimeter = std::max(perimeter, 1e-6f);

    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const uint32_t cols = static_cast<uint32_t>(n);
    for (const Ring& r : rings) {
        float v = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vector2& p = profile[i];
            // The ring's across and up axes carry the profile's x and y into space, for the
            // position and the normal alike.
            Vector3 pos = r.origin + r.across * p.x + r.up * p.y;
            Vector3 nrm = r.across * vertN[i].x + r.up * vertN[i].y;
            // The first uv coordinate is the distance travelled in world units, the second the
            // share of the perimeter covered so far, from 0.
            AddVertex(pos, nrm, {r.along, v / perimeter});
            if (i < edges) v += glm::length(profile[(i + 1) % n] - profile[i]);
        }
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const Ring& r0 = rings[k];
        for (size_t i = 0; i < edges; ++i) {
            // a and b are neighbours on ring k, with d and c at the same profile points on ring k
            // + 1. For a closed profile the last b wraps to point 0.
            const uint32_t a = base + static_cast<uint32_t>(k) * cols + static_cast<uint32_t>(i);
            const uint32_t b =
                base + static_cast<uint32_t>(k) * cols + static_cast<uint32_t>((i + 1) % n);
            const uint32_t c = b + cols, d = a + cols;
            const Vector3 out = r0.across * edgeN[i].x + r0.up * edgeN[i].y;
            AddFacing(a, b, c, out);
            AddFacing(a, c, d, out);
        }
    }
    // Only a closed profile encloses an area to fill. The fan from the first point covers it
    // correctly only if the profile is convex.
    if (!caps || !closed) return;
    auto cap = [&](const Ring& r, const Vector3& outward) {
        const auto first = static_cast<uint32_t>(mesh_.vertices.size());
        for (size_t i = 0; i < n; ++i)
            AddVertex(r.origin + r.across * profile[i].x + r.up * profile[i].y, outward,
                      {profile[i].x, profile[i].y});
        for (uint32_t i = 1; i + 1 < cols; ++i)
            AddFacing(first, first + i, first + i + 1, outward);
    };
    const Ring& s = rings.front();
    const Ring& e = rings.back();
    // cross(across, up) is the normal of the ring's plane but may point either way along the
    // sweep. It is flipped to point away from the second ring here, and away from the last but one
    // ring for the end cap.
    cap(s,
        glm::normalize(glm::cross(s.across, s.up)) *
            (glm::dot(glm::cross(s.across, s.up), rings[1].origin - s.origin) > 0 ? -1.0f : 1.0f));
    const Ring& pe = rings[rings.size() - 2];
    cap(e, glm::normalize(glm::cross(e.across, e.up)) *
               (glm::dot(glm::cross(e.across, e.up), e.origin - pe.origin) > 0 ? 1.0f : -1.0f));
}

void MeshBuilder::ExtrudeAlongLine(const std::vector<Vector2>& profile, const Vector3& from,
                                   const Vector3& to, bool closed, bool caps) {
    Vector3 dir = to - from;
    float len = glm::length(dir);
    // Too short a line has no usable direction, so nothing is added.
    if (len < 1e-6f) return;
    dir /= len;
    // Right of travel, kept horizontal; a vertical line uses +X.
    Vector3 across = glm::cross(Vector3(0, 1, 0), dir);
    if (glm::length(across) < 1e-4f) across = Vector3(1, 0, 0);
    across = glm::normalize(across);
    Vector3 up = glm::normalize(glm::cross(dir, across));
    std::vector<Ring> rings = {{from, across, up, 0.0f}, {to, across, up, len}};
    Extrude(profile, rings, closed, caps);
}

void MeshBuilder::ExtrudeAlongArc(const std::vector<Vector2>& profile, const Vector3& center,
                                  float radius, float startDeg, float sweepDeg, int segments,
                                  bool closed, bool caps) {
    segments = std::max(1, segments);
    std::vector<Ring> rings;
    rings.reserve(static_cast<size_t>(segments) + 1);
    // Measured at the given radius, whatever the profile's offset: 90 degrees at radius 10 is
    // about 15.7. The absolute value keeps the uv distance growing when the sweep is negative.
    const float arcLen = std::fabs(sweepDeg) * kDeg2Rad * radius;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = startDeg + sweepDeg * t;
        rings.push_back({ArcPoint(center, radius, a), Radial(a), Vector3(0, 1, 0), arcLen * t});
    }
    Extrude(profile, rings, closed, caps);
}

void MeshBuilder::TorusSegment(const Vector3& center, float majorRadius, float minorRadius,
                               float startDeg, float sweepDeg, int segments, int sides) {
    sides = std::max(3, sides);
    std::vector<Vector2> circle;
    for (int i = 0; i < sides; ++i) {
        float b = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        circle.emplace_back(std::cos(b) * minorRadius, std::sin(b) * minorRadius);
    }
    // The circle runs counter-clockwise around the tube's centre line. A full turn brings the last
    // ring back onto the first, so caps would only be hidden inside the tube and are left out.
    ExtrudeAlongArc(circle, center, majorRadius, startDeg, sweepDeg, segments, true,
                    std::fabs(sweepDeg) < 359.9f);
}

void MeshBuilder::BoxesAlongArc(const Vector3& center, float radius, float startDeg, float sweepDeg,
                                float spacing, const Vector3& size) {
    const float arcLen = std::fabs(sweepDeg) * kDeg2Rad * radius;
    // Spacing is a wish: the count is rounded and the boxes then share the arc evenly. 90 degrees
    // at radius 10 with spacing 4 gives 15.7 / 4, so 4 boxes, at 11.25, 33.75, 56.25 and 78.75
    // degrees from the start. The lower limit on spacing avoids a division by zero.
    const int count = std::max(1, static_cast<int>(std::lround(arcLen / std::max(spacing, 1e-3f))));
    for (int i = 0; i < count; ++i) {
        float a = startDeg + sweepDeg * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The box's +Z follows the track: a yaw of a + 90 turns +Z onto the tangent.
        Box(ArcPoint(center, radius, a), size, Euler(0, a + 90.0f, 0));
    }
}

void MeshBuilder::BoxesAlongLine(const Vector3& from, const Vector3& to, float spacing,
                                 const Vector3& size) {
    Vector3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-6f) return;
    // The same rounding as along an arc: length 10 with spacing 3 gives 3 boxes, centred at 1.67,
    // 5 and 8.33.
    const int count = std::max(1, static_cast<int>(std::lround(len / std::max(spacing, 1e-3f))));
    const Quaternion rot = LookRotation(d / len);
    for (int i = 0; i < count; ++i)
        Box(from + d * ((static_cast<float>(i) + 0.5f) / static_cast<float>(count)), size, rot);
}

void MeshBuilder::GridPlane(const Vector3& center, float sizeX, float sizeZ, int cellsX,
                            int cellsZ) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // Cells share their corner vertices, stored row by row along x: 2 by 1 cells need 6 vertices.
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cellsX);
            float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            AddVertex(center + Vector3((u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ), {0, 1, 0},
                      {u, v});
        }
    const auto cols = static_cast<uint32_t>(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            const uint32_t a = base + static_cast<uint32_t>(z) * cols + static_cast<uint32_t>(x);
            const uint32_t b = a + 1, c = a + cols, d = c + 1;
            AddFacing(a, c, d, {0, 1, 0});
            AddFacing(a, d, b, {0, 1, 0});
        }
}

std::shared_ptr<Mesh> MeshBuilder::Build(Shading shading) const {
    // Works on a copy, so the builder stays as it was and can be added to and built again.
    auto m = std::make_shared<Mesh>(mesh_);
    const auto end = static_cast<uint32_t>(mesh_.indices.size());
    // Without a NextSubMesh() call the list stays empty, which Mesh reads as one sub-mesh of every
    // index. Otherwise the range still open is added last, even if it is empty.
    if (!closed_.empty()) {
        m->subMeshes = closed_;
        m->subMeshes.push_back({subMeshStart_, end - subMeshStart_});
    }
    // Flat shading replaces the primitives' normals and renumbers vertices but keeps the order of
    // the indices, so the ranges set above still hold.
    if (shading == Shading::Flat) m->RecalculateNormals(false);
    m->RecalculateBounds();
    return m;
}

}  // namespace engine
